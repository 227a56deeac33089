/*
 * Checks the order in which window procedures hear of creation, keys, clicks, focus moves and
 * destruction, and what calls answer for handles that name no usable window. The tests give their
 * windows recorder procedures that write what they receive to the shared Log, usually clear it
 * just before the step under test, and then compare it, so both the entries and their order count.
 * Settings on a recorder, such as Default, Throw or DestroyOn, make its procedure decline, fail or
 * destroy a window in the middle of a delivery.
 */
#include "platform/winsys/WinMessages.h"
#include "platform/winsys/WinSys.h"
#include "tests/support/InputDriver.h"
#include "tests/winsys/WindowRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// What every backend keeps of the window system's interface, checked through that
// interface and the user's input alone.
namespace {

using ContractTest = WindowRecorderTest;

// What is left of a destroyed window: nothing shows, and it takes no text.
std::string Refused(HWND window)
{
    TWindowSystem& system = WindowSystem();
    // Writing first gives the empty answer its meaning: a live window that is merely hidden would
    // hand back "x" and be reported as alive.
    system.SetWindowText(window, "x");
    return !system.IsWindowVisible(window) && system.GetWindowText(window).empty() ? "refused" : "alive";
}

}

TEST_F(ContractTest, AWindowHearsOfItsCreationFirstAndOfItsDestructionBeforeItsChildren)
{
    TRecorder groupProc{"group"};
    Form = Create(TWindowKind::Form, nullptr, FormProc);
    HWND group = Create(TWindowKind::GroupBox, Form, groupProc);
    EXPECT_EQ(Log, (std::vector<std::string>{Msg("form", WM_CREATE), Msg("group", WM_CREATE)}));
    Log.clear();
    WindowSystem().DestroyWindow(Form);
    // The handle is dropped here because its window is already destroyed.
    Form = nullptr;
    EXPECT_EQ(Log, (std::vector<std::string>{Msg("form", WM_DESTROY), Msg("group", WM_DESTROY)}));
    // Nobody destroyed the group itself; its handle went dead with its parent.
    EXPECT_EQ(Refused(group), "refused");
}

struct TTextCase {
    const char* KindName;
    TWindowKind Kind;
    const char* Text;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter, where it would otherwise print the raw bytes of the struct.
void PrintTo(const TTextCase& c, std::ostream* out)
{
    *out << '"' << c.Text << "\" in a window of kind " << c.KindName;
}

class WindowTextTest : public ContractTest, public testing::WithParamInterface<TTextCase> {};

TEST_P(WindowTextTest, IsSetAndReadAsUtf8)
{
    Form = Create(TWindowKind::Form, nullptr, FormProc);
    // The form is needed in each case, as the parent of the other kinds; for the Form kind it is
    // itself the window under test.
    HWND window = GetParam().Kind == TWindowKind::Form ? Form : Create(GetParam().Kind, Form, ChildProc);
    WindowSystem().SetWindowText(window, GetParam().Text);
    EXPECT_EQ(WindowSystem().GetWindowText(window), GetParam().Text);
}

// The group box text holds a two-byte UTF-8 letter and a trailing space, and both must come back
// unchanged.
INSTANTIATE_TEST_SUITE_P(Kinds, WindowTextTest,
    testing::Values(TTextCase{"Form", TWindowKind::Form, "Form1"}, TTextCase{"Container", TWindowKind::Container, "Panel1"},
                    TTextCase{"Edit", TWindowKind::Edit, "1,5"},
                    TTextCase{"RadioButton", TWindowKind::RadioButton, "SUM"},
                    TTextCase{"GroupBox", TWindowKind::GroupBox, "Operaci\xC3\xB3n "},
                    TTextCase{"Label", TWindowKind::Label, "Resultado :"}));

TEST_F(ContractTest, AnEditReportsEveryChangeOfItsTextAndNoneForAnEqualOne)
{
    MakeForm();
    WindowSystem().SetWindowText(Edit, "12");
    // The text is already "12", so this call must add nothing: the single CN_COMMAND comes from
    // the call before.
    WindowSystem().SetWindowText(Edit, "12");
    EXPECT_EQ(Log, std::vector<std::string>{Msg("edit", CN_COMMAND)});
}

TEST_F(ContractTest, KeysGoThroughTheDialogKeyStepThenToTheBackendOnlyByDefaultHandling)
{
    MakeForm();
    WindowSystem().SetFocus(Edit);
    ASSERT_EQ(WindowSystem().GetFocus(), Edit);
    Log.clear();
    KeyClick('5');
    // The change notice stands between WM_KEYDOWN and WM_KEYUP because the character is inserted
    // by the default handling of the key press.
    EXPECT_EQ(Log, (std::vector<std::string>{Msg("edit", CN_KEYDOWN), Msg("edit", WM_KEYDOWN), Msg("edit", CN_COMMAND),
                                             Msg("edit", WM_KEYUP)}));
    EXPECT_EQ(WindowSystem().GetWindowText(Edit), "5");

    // The procedure now keeps WM_KEYDOWN from the backend, so '6' is never inserted and the text
    // stays "5".
    EditProc.Default = false;
    KeyClick('6');
    EXPECT_EQ(WindowSystem().GetWindowText(Edit), "5");

    EditProc.Default = true;
    // Taking the key at CN_KEYDOWN ends the press there: no WM_KEYDOWN and no CN_COMMAND follow,
    // while the release still arrives as WM_KEYUP.
    EditProc.TakeDialogKeys = true;
    Log.clear();
    KeyClick('7');
    EXPECT_EQ(WindowSystem().GetWindowText(Edit), "5");
    EXPECT_EQ(Log, (std::vector<std::string>{Msg("edit", CN_KEYDOWN), Msg("edit", WM_KEYUP)}));
}

using DialogKeysTest = DialogKeysFixture;

TEST_F(DialogKeysTest, TheDialogKeyStepSeesTheKeyAndTheModifiersHeld)
{
    KeyClick(VK_TAB);
    KeyClick(VK_TAB, KEY_SHIFT);
    KeyClick(VK_DOWN, KEY_CTRL | KEY_ALT);
    KeyClick(VK_UP, KEY_ALT);
    KeyClick('A');
    // Each press appears once, in order, with its modifiers as bits of the second value: 0 for
    // none, and both bits set when Ctrl and Alt are held together.
    EXPECT_EQ(Seen, (std::vector<std::pair<WPARAM, LPARAM>>{
                        {VK_TAB, 0}, {VK_TAB, KEY_SHIFT}, {VK_DOWN, KEY_CTRL | KEY_ALT}, {VK_UP, KEY_ALT}, {'A', 0}}));
}

TEST_F(ContractTest, AltF4ReachingAFieldAsksItsFormToCloseAndLeavesTheDecisionToIt)
{
    MakeForm();
    WindowSystem().SetFocus(Edit);
    // Clearing the Log on each call makes the count cover this one press only. It also invalidates
    // iterators into the Log, so those taken below must be used before the next call.
    const auto closes = [&](LPARAM modifiers) {
        Log.clear();
        KeyClick(VK_F4, modifiers);
        return std::ranges::count(Log, Msg("form", WM_CLOSE));
    };
    EXPECT_EQ(closes(KEY_ALT), 1);
    // The F4 press went its whole way first: the dialog-key step, then WM_KEYDOWN.
    const auto close = std::ranges::find(Log, Msg("form", WM_CLOSE));
    // Guards the step back by two entries on the next line, which would otherwise run off the
    // front of the Log.
    ASSERT_GE(close - Log.begin(), 2);
    EXPECT_EQ(std::vector<std::string>(close - 2, close),
              (std::vector<std::string>{Msg("edit", CN_KEYDOWN), Msg("edit", WM_KEYDOWN)}));
    // The form's window procedure did not close it: the window stays.
    EXPECT_TRUE(WindowSystem().IsWindowVisible(Form));
    // F4 alone and Shift+F4 must not close the form; the Alt modifier is what counts.
    EXPECT_EQ(closes(0), 0);
    EXPECT_EQ(closes(KEY_SHIFT), 0);
    // Without the edit's default handling the key never reaches the backend's own.
    EditProc.Default = false;
    EXPECT_EQ(closes(KEY_ALT), 0);
}

TEST_F(ContractTest, FocusMovesAreDeliveredAsSetFocusAndKillFocus)
{
    MakeForm();
    HWND other = Create(TWindowKind::Edit, Form, ChildProc);
    WindowSystem().ShowWindow(other, SW_SHOWNOACTIVATE);
    WindowSystem().SetFocus(Edit);
    Log.clear();
    WindowSystem().SetFocus(other);
    EXPECT_EQ(WindowSystem().GetFocus(), other);
    // The window losing the focus hears of it before the one gaining it.
    EXPECT_EQ(Log, (std::vector<std::string>{Msg("edit", WM_KILLFOCUS), Msg("child", WM_SETFOCUS)}));
}

TEST_F(ContractTest, AnErrorEscapingAWindowProcedureGoesToTheExceptionHandler)
{
    // The bare throw in Handle rethrows the error being handled, so the window system has to call
    // it from within a catch block; with no active exception the program would terminate.
    struct THandler {
        std::vector<std::string> Seen;
        void Handle()
        {
            try {
                throw;
            } catch (const std::exception& error) {
                Seen.push_back(error.what());
            }
        }
    } handler;
    MakeForm();
    WindowSystem().SetExceptionHandler(Method<&THandler::Handle>(&handler));
    EditProc.Throw = WM_SETFOCUS;
    WindowSystem().SetFocus(Edit);
    // The edit already has the focus, so the click brings no second WM_SETFOCUS and the handler
    // sees one error in all.
    MouseClick(Edit, 5, 5);
    // Unhooks the local handler, which also sets up the case without one below.
    WindowSystem().SetExceptionHandler(TMethod<void()>());
    EXPECT_EQ(handler.Seen, std::vector<std::string>{"from edit"});
    // Without a handler the error is dropped, and the toolkit goes on.
    EditProc.Throw = WM_KEYDOWN;
    KeyClick('1');
    EXPECT_EQ(WindowSystem().GetFocus(), Edit);
}

TEST_F(ContractTest, ARadioButtonReportsClicksAndKeepsTheCheckTheFrameworkGave)
{
    MakeForm();
    HWND button = Create(TWindowKind::RadioButton, Form, ChildProc);
    WindowSystem().MoveWindow(button, 10, 40, 79, 26);
    WindowSystem().ShowWindow(button, SW_SHOWNOACTIVATE);
    // The check is set before the click, and the click must leave it set: the backend reports the
    // click but does not toggle the button.
    WindowSystem().CheckButton(button, true);
    // Where the focus is before the click is the same on every system.
    WindowSystem().SetFocus(Edit);
    Log.clear();
    // The point is in the button's own coordinates: at 79 by 26, (60, 13) lies inside it at half
    // its height.
    MouseClick(button, 60, 13);
    EXPECT_TRUE(ShowsCheck(button));
    // The focus moves during the press, between button down and button up, and the click is
    // reported only after the release.
    EXPECT_EQ(Log, (std::vector<std::string>{Msg("child", WM_LBUTTONDOWN), Msg("edit", WM_KILLFOCUS),
                                             Msg("child", WM_SETFOCUS), Msg("child", WM_LBUTTONUP),
                                             Msg("child", CN_COMMAND)}));
}

TEST_F(ContractTest, AMessageBoxHookAnswersInsteadOfTheBox)
{
    struct THook {
        std::string Seen;
        int Answer(HWND, std::string_view text, std::string_view caption, unsigned flags)
        {
            Seen = std::string(caption) + "|" + std::string(text) + "|" + std::to_string(flags);
            return IDOK;
        }
    } hook;
    WindowSystem().SetMessageBoxHook(Method<&THook::Answer>(&hook));
    EXPECT_EQ(WindowSystem().MessageBox(nullptr, "Text.", "Caption", MB_OK | MB_ICONSTOP), IDOK);
    // The hook points at a local object, so it is removed before the test ends.
    WindowSystem().SetMessageBoxHook(TMessageBoxMethod());
    // The last field is the flags value in decimal: MB_OK is 0 and MB_ICONSTOP is 16, so the hook
    // received them combined and unaltered.
    EXPECT_EQ(hook.Seen, "Caption|Text.|16");
}

TEST_F(ContractTest, ShowCommandsMinimiseMaximiseRestoreAndActivate)
{
    MakeForm();
    EXPECT_EQ(WindowSystem().GetActiveWindow(), Form);
    WindowSystem().ShowWindow(Form, SW_MINIMIZE);
    EXPECT_TRUE(WindowSystem().IsIconic(Form));
    // A minimised form is not the active window, and no other window takes its place; restoring it
    // below makes it active again.
    EXPECT_EQ(WindowSystem().GetActiveWindow(), nullptr);
    WindowSystem().ShowWindow(Form, SW_RESTORE);
    EXPECT_FALSE(WindowSystem().IsIconic(Form));
    EXPECT_EQ(WindowSystem().GetActiveWindow(), Form);
    WindowSystem().ShowWindow(Form, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(WindowSystem().IsZoomed(Form));
    WindowSystem().ShowWindow(Form, SW_HIDE);
    EXPECT_FALSE(WindowSystem().IsWindowVisible(Form));
    EXPECT_EQ(WindowSystem().StartupShowCommand(), SW_SHOWDEFAULT);
}

using DestroyedInDeliveryTest = DestroyedInDeliveryFixture;

TEST_P(DestroyedInDeliveryTest, HearsOfItAtOnceAndNothingReachesItAfter)
{
    // Look probes the edit's handle once it has been destroyed, and its answer enters the Log as
    // "edit refused".
    EditProc.Look = [this] { return Refused(Edit); };
    Deliver();

    const std::vector<std::string> destroyed{Msg("edit", GetParam().Msg), Msg("edit", WM_DESTROY), "edit refused"};
    // The three entries must be adjacent, but their position is left open because each delivery
    // may log other messages first. The count that follows starts at found + 3, just past them, so
    // they are not counted themselves.
    const auto found = std::search(Log.begin(), Log.end(), destroyed.begin(), destroyed.end());
    ASSERT_NE(found, Log.end()) << testing::PrintToString(Log);
    // Nothing reaches the window procedure after its window is gone.
    EXPECT_EQ(std::count_if(found + 3, Log.end(), [](const std::string& entry) { return entry.starts_with("edit"); }), 0);
    EXPECT_EQ(WindowSystem().GetWindowText(Edit), "");
    EXPECT_NE(WindowSystem().GetFocus(), Edit);

    // Lets pending work run first, so a late delivery to the destroyed edit would have its chance
    // to do harm before the other edit is tried.
    WaitIdle();
    // The rest of the form goes on.
    WindowSystem().SetFocus(Other);
    KeyClick('7');
    EXPECT_EQ(WindowSystem().GetWindowText(Other), "7");
}

INSTANTIATE_TEST_SUITE_P(Deliveries, DestroyedInDeliveryTest, testing::ValuesIn(DestroyCases));

TEST_F(ContractTest, AFormDestroyedFromItsChildsDeliveryWaitsForThatDelivery)
{
    MakeForm();
    // Where the focus is before the click is the same on every system.
    HWND other = Create(TWindowKind::Edit, Form, ChildProc);
    WindowSystem().MoveWindow(other, 10, 40, 100, 20);
    WindowSystem().ShowWindow(other, SW_SHOWNOACTIVATE);
    WindowSystem().SetFocus(other);
    Log.clear();
    EditProc.DestroyOn = WM_SETFOCUS;
    // The edit's procedure destroys its own parent, so the edit vanishes while its WM_SETFOCUS is
    // still being handled.
    EditProc.Doomed = Form;
    EditProc.Look = [this] { return Refused(Form) + " " + Refused(Edit); };
    MouseClick(Edit, 5, 5);
    // The form hears of its destruction first, then its children in the order they were made. The
    // click's release leaves no entry, since the edit is gone by then, and the final entry shows
    // both handles already dead.
    const std::vector<std::string> expected{Msg("edit", WM_LBUTTONDOWN), Msg("child", WM_KILLFOCUS), Msg("edit", WM_SETFOCUS),
                                            Msg("form", WM_DESTROY),     Msg("edit", WM_DESTROY),    Msg("child", WM_DESTROY),
                                            "edit refused refused"};
    EXPECT_EQ(Log, expected);
    Form = nullptr;
    WaitIdle();
    // Comparing again after the idle wait shows that no message was merely postponed.
    EXPECT_EQ(Log, expected);
}

// A handle of a window destroyed before, or one the backend never gave out.
class RefusedHandleTest : public ContractTest, public testing::WithParamInterface<bool> {
protected:
    HWND RefusedHandle()
    {
        // The parameter picks the kind of bad handle: false gives the address of the Log, which no
        // backend handed out, and true gives the handle of an edit created and destroyed here.
        if (!GetParam())
            return reinterpret_cast<HWND>(&Log);
        HWND stale = Create(TWindowKind::Edit, Form, ChildProc);
        WindowSystem().DestroyWindow(stale);
        return stale;
    }
};

TEST_P(RefusedHandleTest, DoesNothingAndAnswersNothing)
{
    MakeForm();
    WindowSystem().SetWindowText(Edit, "12");
    WindowSystem().SetFocus(Edit);
    // Obtained before the Log is cleared, because making the stale handle logs the creation and
    // destruction of its window.
    HWND refused = RefusedHandle();
    Log.clear();
    TWindowSystem& system = WindowSystem();

    EXPECT_EQ(system.SendMessage(refused, WM_CLOSE, 1, 2), 0);
    // The result starts at 7 so that default handling which wrote anything to it, even 0, would
    // show.
    TMessage message{WM_LBUTTONDOWN, 0, 0, 7};
    system.DefWindowProc(refused, message);
    EXPECT_EQ(message.Result, 7);
    system.ShowWindow(refused, SW_HIDE);
    system.MoveWindow(refused, 1, 2, 3, 4);
    system.EnableWindow(refused, false);
    system.SetWindowText(refused, "x");
    system.SetWindowIcon(refused, {});
    system.SetWindowFont(refused, "DejaVu Sans", -20, true, true);
    system.SetFocus(refused);
    system.SetActiveWindow(refused);
    system.SetSelection(refused, 0, 1);
    system.SetReadOnly(refused, true);
    system.CheckButton(refused, true);
    // For the stale handle this is a second destruction, which must do nothing as well.
    system.DestroyWindow(refused);
    EXPECT_FALSE(system.IsWindowVisible(refused));
    EXPECT_FALSE(system.IsIconic(refused));
    EXPECT_FALSE(system.IsZoomed(refused));
    EXPECT_EQ(system.GetWindowText(refused), "");
    EXPECT_EQ(system.TextExtent(refused, "abc"), TSize{});
    EXPECT_EQ(system.SelectionStart(refused), 0);
    EXPECT_EQ(system.SelectionLength(refused), 0);
    // A bad parent must make creation fail; it must not yield a window without a parent.
    EXPECT_EQ(system.CreateWindow(TWindowKind::Edit, refused, Method<&TRecorder::Proc>(&ChildProc)), nullptr);

    // The live windows are as they were, and nothing reached them.
    EXPECT_EQ(Log, std::vector<std::string>{});
    EXPECT_EQ(system.GetWindowText(Edit), "12");
    EXPECT_EQ(system.GetFocus(), Edit);
    EXPECT_EQ(system.GetActiveWindow(), Form);
    EXPECT_TRUE(system.IsWindowVisible(Form));
}

// Bool() supplies false and true, which the naming function turns into the test names Foreign and
// Stale.
INSTANTIATE_TEST_SUITE_P(StaleOrForeign, RefusedHandleTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Stale" : "Foreign"; });

TEST_F(ContractTest, AHandleIsNeverGivenTwiceSoAStaleOneNamesNoNewerWindow)
{
    MakeForm();
    HWND stale = Create(TWindowKind::Edit, Form, ChildProc);
    WindowSystem().DestroyWindow(stale);
    HWND later = Create(TWindowKind::Edit, Form, ChildProc);
    EXPECT_NE(later, stale);
    // If the handle had been reused, this text would land in the later window, whose text must
    // stay empty.
    WindowSystem().SetWindowText(stale, "x");
    EXPECT_EQ(WindowSystem().GetWindowText(later), "");
}

TEST_F(ContractTest, NoWindowIsMadeOfAnUnknownKind)
{
    MakeForm();
    EXPECT_EQ(WindowSystem().CreateWindow(static_cast<TWindowKind>(99), Form, Method<&TRecorder::Proc>(&ChildProc)), nullptr);
    // The empty Log shows that the child's procedure was not even sent WM_CREATE for the rejected
    // kind.
    EXPECT_EQ(Log, std::vector<std::string>{});
}

TEST_F(ContractTest, CallsMeantForAnotherKindOfWindowDoNothing)
{
    MakeForm();
    HWND button = Create(TWindowKind::RadioButton, Form, ChildProc);
    WindowSystem().SetWindowText(button, "SUM");
    WindowSystem().SetWindowText(Edit, "12");
    // An edit with this text would now report a selection of length 2; the radio button must go on
    // answering 0 for both start and length.
    WindowSystem().SetSelection(button, 0, 2);
    WindowSystem().SetReadOnly(button, true);
    EXPECT_EQ(WindowSystem().SelectionStart(button), 0);
    EXPECT_EQ(WindowSystem().SelectionLength(button), 0);
    // The mismatch the other way round: an edit has no check mark, so this call must leave its
    // text alone.
    WindowSystem().CheckButton(Edit, true);
    EXPECT_EQ(WindowSystem().GetWindowText(button), "SUM");
    EXPECT_EQ(WindowSystem().GetWindowText(Edit), "12");
}
