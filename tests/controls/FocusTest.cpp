/*
 * Checks where the keyboard focus goes and which notices its moves cause, whether the move comes
 * from a key, a click, code or a change of window. The fixture's form logs each announced change
 * as "focus" and the control's name; Notices() reads that log and TakeNotices() also empties it.
 * Setup discards the notice of the first activation, so tests on the fixture start with Edit1
 * focused and an empty log. Where the order inside a move matters, a spy on a window procedure
 * looks at the messages themselves.
 */
#include "ShownFormFixture.h"

#include "platform/classes/Exceptions.h"
#include "tests/support/Raises.h"
#include "tests/support/WindowProcSpy.h"

using TNotices = std::vector<std::string>;

class FocusTest : public ShownFormFixture {
protected:
    void SetUp() override
    {
        ShownFormFixture::SetUp();
        TakeNotices();
    }
};

TEST_F(FocusTest, FirstActivationFocusesTheFirstTabStopWithItsTextSelected)
{
    EXPECT_EQ(FocusName(), "Edit1");
    EXPECT_TRUE(Edit1->Focused());
    EXPECT_EQ(Form1->ActiveControl(), Edit1);
    // The text is the single character "0", so a length of 1 means all of it, and the key typed
    // next replaces it.
    EXPECT_EQ(Edit1->SelLength(), 1);
    Type("5");
    EXPECT_EQ(Edit1->Text(), "5");
}

TEST(FirstActivation, NotifiesTheFirstTabStopOnce)
{
    // A form of its own, because the fixture's form has been activated before a test could put a
    // spy on it. It has no owner, so the test deletes it.
    auto* form = new TForm(nullptr);
    auto* edit = new TEdit(form);
    edit->SetName("Edit1");
    edit->SetParent(form);
    // A list rather than a flag, so that a second notice would be noticed too.
    std::vector<LPARAM> focused;
    {
        const TWindowProcSpy spy(form, [&](TMessage& message, const TWndMethod& next) {
            next(message);
            if (message.Msg == CM_FOCUSCHANGED)
                focused.push_back(message.LParam);
        });
        form->Show();
    }
    EXPECT_EQ(focused, (std::vector<LPARAM>{reinterpret_cast<LPARAM>(edit)}));
    delete form;
}

TEST(FirstActivation, NamesTheFormWhenNoControlCanTakeTheFocus)
{
    auto* form = new TForm(nullptr);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    // The form's only control is now unable to take the focus, which leaves the form itself as the
    // target.
    edit->SetEnabled(false);
    LPARAM focused = 0;
    {
        const TWindowProcSpy spy(form, [&](TMessage& message, const TWndMethod& next) {
            next(message);
            if (message.Msg == CM_FOCUSCHANGED)
                focused = message.LParam;
        });
        form->Show();
    }
    EXPECT_EQ(focused, reinterpret_cast<LPARAM>(form));
    EXPECT_TRUE(form->Focused());
    delete form;
}

struct TKeyCase {
    const char* Name;
    WPARAM Key;
    LPARAM Modifiers;
    // The control expected to have the focus after each press; its length is also the number of
    // presses.
    std::vector<std::string> Path;
};

void PrintTo(const TKeyCase& c, std::ostream* out)
{
    *out << c.Name;
}

class TabTest : public FocusTest, public testing::WithParamInterface<TKeyCase> {};

// Each key press of the case, from Edit1, and the control focused after it.
TEST_P(TabTest, MovesThroughTheTabListWithOneNotificationPerStep)
{
    const TKeyCase& c = GetParam();
    TNotices expected;
    for (const std::string& name : c.Path) {
        Key(c.Key, c.Modifiers);
        EXPECT_EQ(FocusName(), name);
        expected.push_back("focus " + name);
    }
    EXPECT_EQ(Notices(), expected);
}

// There are five stops and six presses, so both directions wrap round. The radio group counts as
// one stop, reached through its checked item ItemSUM.
INSTANTIATE_TEST_SUITE_P(Keys, TabTest,
    testing::Values(
        TKeyCase{"Tab", VK_TAB, 0, {"Edit2", "Edit3", "Edit4", "ItemSUM", "Edit1", "Edit2"}},
        TKeyCase{"ShiftTab", VK_TAB, KEY_SHIFT, {"ItemSUM", "Edit4", "Edit3", "Edit2", "Edit1", "ItemSUM"}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TStillCase {
    const char* Name;
    WPARAM Key;
    LPARAM Modifiers;
};

void PrintTo(const TStillCase& c, std::ostream* out)
{
    *out << c.Name;
}

class KeyLeavesFocusTest : public FocusTest, public testing::WithParamInterface<TStillCase> {};

TEST_P(KeyLeavesFocusTest, InAnEdit)
{
    // These keys either belong to the edit itself or carry a modifier that keeps Tab from moving
    // the focus.
    Key(GetParam().Key, GetParam().Modifiers);
    EXPECT_EQ(FocusName(), "Edit1");
    EXPECT_EQ(Notices(), TNotices{});
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyLeavesFocusTest,
    testing::Values(TStillCase{"CtrlTab", VK_TAB, KEY_CTRL}, TStillCase{"AltTab", VK_TAB, KEY_ALT},
                    TStillCase{"Left", VK_LEFT, 0}, TStillCase{"Right", VK_RIGHT, 0},
                    TStillCase{"Up", VK_UP, 0}, TStillCase{"Down", VK_DOWN, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// The platform's radio button that the keyboard focuses reports a click: each arrow
// selects the item it reaches, whose click takes the focus to Edit1.
TEST_F(FocusTest, ArrowKeysOnAnItemSelectTheItemTheyReachWrapping)
{
    // Starting from item 0, the steps reach 1 and 2, wrap forward to 0, wrap back to 2 and end at
    // 1. Down and Right go forward, Up and Left go back.
    const std::pair<WPARAM, int> steps[] = {
        {VK_DOWN, 1}, {VK_RIGHT, 2}, {VK_DOWN, 0}, {VK_UP, 2}, {VK_LEFT, 1},
    };
    for (auto [key, index] : steps) {
        // Each step ends with the focus in Edit1, so Shift+Tab is needed to return to the checked
        // item. Its own notice is then dropped.
        Key(VK_TAB, KEY_SHIFT);
        TakeNotices();
        Key(key);
        const std::string name = Item(index)->Name();
        EXPECT_EQ(TakeNotices(), (TNotices{"focus " + name, "changed " + name, "changed RadioGroup1",
                                           "click " + std::to_string(index), "focus Edit1"}));
        EXPECT_EQ(RadioGroup1->ItemIndex(), index);
        // The tab stop moves along with the selection, which is why the next Shift+Tab lands on
        // this item.
        EXPECT_TRUE(Item(index)->TabStop());
        EXPECT_EQ(FocusName(), "Edit1");
    }
}

TEST_F(FocusTest, ExitNoticesGoUpFromTheOldControlAndEnterNoticesDownBeforeTheNotification)
{
    // Tracing adds the enter and exit notices of these four controls to the form's log, so their
    // order relative to "focus" can be compared.
    for (TWinControl* control : std::initializer_list<TWinControl*>{Edit1, Edit4, RadioGroup1, Item(0)})
        Trace(control);
    Key(VK_TAB, KEY_SHIFT);
    // Edit1 is outside the group, so both the group and its item are entered, the outer one first.
    // On the way back the item is left before the group.
    EXPECT_EQ(TakeNotices(), (TNotices{"exit Edit1", "enter RadioGroup1", "enter ItemSUM", "focus ItemSUM"}));
    Key(VK_TAB, KEY_SHIFT);
    EXPECT_EQ(TakeNotices(), (TNotices{"exit ItemSUM", "exit RadioGroup1", "enter Edit4", "focus Edit4"}));
}

// An enter notice that sends the focus on: only the control that ends up with the focus is
// announced, once.
TEST_F(FocusTest, AFocusMovedOnFromAnEnterNoticeIsAnnouncedOnlyForItsLastTarget)
{
    {
        bool done = false;
        const TWindowProcSpy sendOn(Edit2, [&](TMessage& message, const TWndMethod& next) {
            next(message);
            // The exchange lets only the first enter notice move the focus on, so entering Edit2
            // again would not redirect it a second time.
            if (message.Msg == CM_ENTER && !std::exchange(done, true))
                Edit3->SetFocus();
        });
        Key(VK_TAB);
    }
    EXPECT_EQ(Notices(), TNotices{"focus Edit3"});
    EXPECT_TRUE(Edit3->Focused());
    EXPECT_EQ(Form1->ActiveControl(), Edit3);
}

TEST_F(FocusTest, ByTheTimeOfTheNotificationTheNewControlIsActiveAndHoldsTheFocus)
{
    // Starts as true and would stay so if no notice came at all, which is why the notices are
    // counted as well.
    bool consistent = true;
    int count = 0;
    {
        const TWindowProcSpy check(Form1, [&](TMessage& message, const TWndMethod& next) {
            next(message);
            if (message.Msg != CM_FOCUSCHANGED)
                return;
            ++count;
            auto* control = reinterpret_cast<TWinControl*>(message.LParam);
            consistent = consistent && Form1->ActiveControl() == control && control->Focused();
        });
        // Four moves by three routes: Tab to Edit2, a click on Edit4, Tab to the radio item and a
        // request from code for Edit3.
        Key(VK_TAB);
        Click(Edit4);
        Key(VK_TAB);
        Edit3->SetFocus();
    }
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(consistent);
}

// The form taking the focus itself is a change of the focused control like any other.
TEST_F(FocusTest, AFocusRequestForTheFormGivesItTheFocusWithoutAnActiveControl)
{
    Key(VK_TAB);
    TakeNotices();
    Form1->SetFocus();
    EXPECT_EQ(Notices(), TNotices{"focus Form1"});
    EXPECT_TRUE(Form1->Focused());
    EXPECT_EQ(Form1->ActiveControl(), nullptr);
    // With no active control, Tab starts at the first stop rather than going on from Edit2, which
    // had the focus before.
    Key(VK_TAB);
    EXPECT_EQ(FocusName(), "Edit1");
    EXPECT_TRUE(Raises<EInvalidOperation>([&] { Form1->SetActiveControl(Form1); },
                                          "Cannot focus a disabled or invisible window"));
    // The refused request leaves the active control as it was.
    EXPECT_EQ(Form1->ActiveControl(), Edit1);
}

TEST_F(FocusTest, AClickIntoAnEditFocusesItWithoutSelectingItsText)
{
    Click(Edit3);
    EXPECT_EQ(Notices(), TNotices{"focus Edit3"});
    EXPECT_TRUE(Edit3->Focused());
    // Entering by Tab or from code selects the text; a click only places the caret.
    EXPECT_EQ(Edit3->SelLength(), 0);
}

TEST_F(FocusTest, ARightClickFocusesAnEditThatLacksTheFocus)
{
    Click(Edit2, TMouseButton::Right);
    EXPECT_EQ(Notices(), TNotices{"focus Edit2"});
    EXPECT_TRUE(Edit2->Focused());
}

TEST_F(FocusTest, AFocusRequestFromCodeSelectsTheWholeText)
{
    Edit3->SetText("123");
    TakeNotices();
    Edit3->SetFocus();
    EXPECT_EQ(Notices(), TNotices{"focus Edit3"});
    EXPECT_EQ(Edit3->SelStart(), 0);
    EXPECT_EQ(Edit3->SelLength(), 3);
    Edit3->SetFocus();
    // Still the one entry from the first request: asking for a focus the control already has
    // announces nothing.
    EXPECT_EQ(Notices(), TNotices{"focus Edit3"});
}

TEST_F(FocusTest, ClicksOnLabelsTheGroupFrameAndTheWindowMoveNoFocus)
{
    // The labels are clicked through the form's window, at points inside their bounds. The other
    // clicks go to the empty part of the form, to the group's frame and to its inside.
    MouseClick(Form1->Handle(), Label4->Left() + 5, Label4->Top() + 5);
    MouseClick(Form1->Handle(), Label1->Left() + 1, Label1->Top() + 5);
    MouseClick(Form1->Handle(), 500, 400);
    MouseClick(RadioGroup1->Handle(), 3, 3);
    MouseClick(RadioGroup1->Handle(), 80, 90);
    EXPECT_EQ(FocusName(), "Edit1");
    EXPECT_EQ(Notices(), TNotices{});
}

TEST_F(FocusTest, SwitchingToAnotherWindowAndBackGivesTheFocusBackWithoutANotification)
{
    Key(VK_TAB);
    Type("7");
    // Clears the notices of the Tab and of the typed character, so the list stays empty only if
    // neither switch is announced.
    TakeNotices();
    auto* other = new TForm(nullptr);
    other->Show();
    EXPECT_FALSE(Edit2->Focused());
    EXPECT_FALSE(Form1->Active());
    // Activating the form is enough: it remembers Edit2 and gives it the focus without being
    // asked.
    WindowSystem().SetActiveWindow(Form1->Handle());
    EXPECT_TRUE(Edit2->Focused());
    EXPECT_EQ(Notices(), TNotices{});
    delete other;
}

TEST_F(FocusTest, MinimisingAndRestoringGivesTheFocusBackWithoutANotification)
{
    Click(Edit3);
    TakeNotices();
    Form1->SetWindowState(TWindowState::wsMinimized);
    EXPECT_EQ(Form1->WindowState(), TWindowState::wsMinimized);
    EXPECT_FALSE(Edit3->Focused());
    Form1->SetWindowState(TWindowState::wsNormal);
    EXPECT_EQ(Form1->WindowState(), TWindowState::wsNormal);
    EXPECT_TRUE(Edit3->Focused());
    EXPECT_EQ(Notices(), TNotices{});
}

TEST_F(FocusTest, TabActsWhenPressedAndItsReleaseMovesNothing)
{
    // Press and release are sent apart here, to show that the press alone moves the focus and that
    // the release does not move it on to Edit3.
    KeyDown(VK_TAB);
    EXPECT_EQ(FocusName(), "Edit2");
    KeyUp(VK_TAB);
    EXPECT_EQ(FocusName(), "Edit2");
    EXPECT_EQ(Notices(), TNotices{"focus Edit2"});
}

TEST_F(FocusTest, SwitchingToAnotherProgramAndBackGivesTheFocusBackWithoutANotification)
{
    Key(VK_TAB);
    TakeNotices();
    ActivateOtherWindow();
    EXPECT_FALSE(Form1->Active());
    EXPECT_FALSE(Edit2->Focused());
    ActivateWindow(Form1->Handle());
    EXPECT_TRUE(Form1->Active());
    EXPECT_TRUE(Edit2->Focused());
    // The form's active control outlasts the loss of the system focus and decides who gets it
    // back.
    EXPECT_EQ(Form1->ActiveControl(), Edit2);
    EXPECT_EQ(Notices(), TNotices{});
}

TEST_F(FocusTest, MinimisingAndRestoringFromTheFrameGivesTheFocusBackWithoutANotification)
{
    Click(Edit3);
    TakeNotices();
    // Takes the route of the window frame, where the similar test above sets the state from code;
    // both must restore the focus silently.
    Minimise(Form1->Handle());
    EXPECT_EQ(Form1->WindowState(), TWindowState::wsMinimized);
    EXPECT_FALSE(Edit3->Focused());
    Restore(Form1->Handle());
    EXPECT_EQ(Form1->WindowState(), TWindowState::wsNormal);
    EXPECT_TRUE(Edit3->Focused());
    EXPECT_EQ(Notices(), TNotices{});
}

TEST_F(FocusTest, DisabledAndHiddenControlsAreSkippedAndRefuseTheFocus)
{
    Edit2->SetEnabled(false);
    Edit3->SetVisible(false);
    // From Edit1, Tab passes over the disabled Edit2 and the hidden Edit3.
    Key(VK_TAB);
    EXPECT_EQ(FocusName(), "Edit4");
    for (TEdit* edit : {Edit2, Edit3}) {
        EXPECT_FALSE(edit->CanFocus());
        EXPECT_TRUE(Raises<EInvalidOperation>([&] { edit->SetFocus(); }, "Cannot focus a disabled or invisible window"))
            << edit->Name();
    }
    // The two refused requests have left the focus where it was.
    EXPECT_EQ(FocusName(), "Edit4");
}
