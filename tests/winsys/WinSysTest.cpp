#include "platform/winsys/WinMessages.h"
#include "platform/winsys/WinSys.h"
#include "platform/winsys/qt/QtWindowSystem.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A window procedure that records what reaches it and decides what goes on to the
// backend's own processing.
struct TRecorder {
    std::string Name;
    std::vector<std::string>* Log = nullptr;
    HWND Window = nullptr;
    bool Default = true;
    bool TakeDialogKeys = false;
    std::uint32_t Throw = 0;
    // On this message the window procedure destroys Doomed, and records how its widget
    // looks right after: "hidden", "shown" or "deleted".
    std::uint32_t DestroyOn = 0;
    HWND Doomed = nullptr;

    void Proc(TMessage& message)
    {
        Log->push_back(Name + " " + std::to_string(message.Msg));
        if (message.Msg == Throw)
            throw std::runtime_error("from " + Name);
        if (message.Msg == DestroyOn && DestroyOn != 0) {
            const QPointer<QWidget> widget = WidgetOf(Doomed);
            WindowSystem().DestroyWindow(Doomed);
            Log->push_back(Name + (widget == nullptr ? " deleted" : widget->isVisible() ? " shown" : " hidden"));
        }
        if (message.Msg == CN_KEYDOWN) {
            message.Result = TakeDialogKeys ? 1 : 0;
            return;
        }
        if (Default && Window != nullptr)
            WindowSystem().DefWindowProc(Window, message);
    }
};

std::string Msg(const char* name, std::uint32_t msg)
{
    return std::string(name) + " " + std::to_string(msg);
}

class WinSysTest : public testing::Test {
protected:
    HWND Create(TWindowKind kind, HWND parent, TRecorder& recorder)
    {
        recorder.Log = &Log;
        HWND window = WindowSystem().CreateWindow(kind, parent, Method<&TRecorder::Proc>(&recorder));
        recorder.Window = window;
        return window;
    }
    void TearDown() override
    {
        if (Form != nullptr)
            WindowSystem().DestroyWindow(Form);
    }
    // A shown, active form with one edit in it.
    void MakeForm()
    {
        Form = Create(TWindowKind::Form, nullptr, FormProc);
        Edit = Create(TWindowKind::Edit, Form, EditProc);
        WindowSystem().MoveWindow(Edit, 10, 10, 100, 20);
        WindowSystem().ShowWindow(Edit, SW_SHOWNOACTIVATE);
        WindowSystem().ShowWindow(Form, SW_SHOWNORMAL);
        Log.clear();
    }

    std::vector<std::string> Log;
    TRecorder FormProc{"form"};
    TRecorder EditProc{"edit"};
    TRecorder ChildProc{"child"};
    HWND Form = nullptr;
    HWND Edit = nullptr;
};

}

TEST_F(WinSysTest, AWindowHearsOfItsCreationFirstAndOfItsDestructionBeforeItsChildren)
{
    TRecorder groupProc{"group"};
    Form = Create(TWindowKind::Form, nullptr, FormProc);
    HWND group = Create(TWindowKind::GroupBox, Form, groupProc);
    EXPECT_EQ(Log, (std::vector<std::string>{Msg("form", WM_CREATE), Msg("group", WM_CREATE)}));
    EXPECT_EQ(WidgetOf(group)->parentWidget(), WidgetOf(Form));
    EXPECT_EQ(HandleOf(WidgetOf(group)), group);
    Log.clear();
    const QPointer<QWidget> groupWidget = WidgetOf(group);
    WindowSystem().DestroyWindow(Form);
    Form = nullptr;
    EXPECT_EQ(Log, (std::vector<std::string>{Msg("form", WM_DESTROY), Msg("group", WM_DESTROY)}));
    // Nobody was delivering to them: the widgets go at once.
    EXPECT_EQ(groupWidget, nullptr);
}

struct TTextCase {
    const char* KindName;
    TWindowKind Kind;
    const char* Text;
};

void PrintTo(const TTextCase& c, std::ostream* out)
{
    *out << '"' << c.Text << "\" in a window of kind " << c.KindName;
}

class WindowTextTest : public WinSysTest, public testing::WithParamInterface<TTextCase> {};

TEST_P(WindowTextTest, IsSetAndReadAsUtf8)
{
    Form = Create(TWindowKind::Form, nullptr, FormProc);
    HWND window = GetParam().Kind == TWindowKind::Form ? Form : Create(GetParam().Kind, Form, ChildProc);
    WindowSystem().SetWindowText(window, GetParam().Text);
    EXPECT_EQ(WindowSystem().GetWindowText(window), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WindowTextTest,
    testing::Values(TTextCase{"Form", TWindowKind::Form, "Form1"}, TTextCase{"Edit", TWindowKind::Edit, "1,5"},
                    TTextCase{"RadioButton", TWindowKind::RadioButton, "SUM"},
                    TTextCase{"GroupBox", TWindowKind::GroupBox, "Operaci\xC3\xB3n "},
                    TTextCase{"Label", TWindowKind::Label, "Resultado :"}));

TEST_F(WinSysTest, AnEditReportsEveryChangeOfItsTextAndNoneForAnEqualOne)
{
    MakeForm();
    WindowSystem().SetWindowText(Edit, "12");
    WindowSystem().SetWindowText(Edit, "12");
    EXPECT_EQ(Log, std::vector<std::string>{Msg("edit", CN_COMMAND)});
}

TEST_F(WinSysTest, KeysGoThroughTheDialogKeyStepThenToTheBackendOnlyByDefaultHandling)
{
    MakeForm();
    WindowSystem().SetFocus(Edit);
    ASSERT_EQ(WindowSystem().GetFocus(), Edit);
    Log.clear();
    QTest::keyClick(WidgetOf(Edit), Qt::Key_5);
    EXPECT_EQ(Log, (std::vector<std::string>{Msg("edit", CN_KEYDOWN), Msg("edit", WM_KEYDOWN), Msg("edit", CN_COMMAND),
                                             Msg("edit", WM_KEYUP)}));
    EXPECT_EQ(WindowSystem().GetWindowText(Edit), "5");

    EditProc.Default = false;
    QTest::keyClick(WidgetOf(Edit), Qt::Key_6);
    EXPECT_EQ(WindowSystem().GetWindowText(Edit), "5");

    EditProc.Default = true;
    EditProc.TakeDialogKeys = true;
    Log.clear();
    QTest::keyClick(WidgetOf(Edit), Qt::Key_7);
    EXPECT_EQ(WindowSystem().GetWindowText(Edit), "5");
    EXPECT_EQ(Log, (std::vector<std::string>{Msg("edit", CN_KEYDOWN), Msg("edit", WM_KEYUP)}));
}

TEST_F(WinSysTest, TheDialogKeyStepSeesTheKeyAndTheModifiersHeld)
{
    struct TKeys {
        std::vector<std::pair<WPARAM, LPARAM>> Seen;
        void Proc(TMessage& message)
        {
            const bool modifier = message.WParam == VK_SHIFT || message.WParam == VK_CONTROL || message.WParam == VK_MENU;
            if (message.Msg == CN_KEYDOWN && !modifier) {
                Seen.emplace_back(message.WParam, message.LParam);
                message.Result = 1;
            }
        }
    } keys;
    Form = Create(TWindowKind::Form, nullptr, FormProc);
    HWND edit = WindowSystem().CreateWindow(TWindowKind::Edit, Form, Method<&TKeys::Proc>(&keys));
    WindowSystem().ShowWindow(Form, SW_SHOWNORMAL);
    WindowSystem().SetFocus(edit);
    QTest::keyClick(WidgetOf(edit), Qt::Key_Tab);
    QTest::keyClick(WidgetOf(edit), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(WidgetOf(edit), Qt::Key_Backtab);
    QTest::keyClick(WidgetOf(edit), Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(WidgetOf(edit), Qt::Key_A);
    EXPECT_EQ(keys.Seen, (std::vector<std::pair<WPARAM, LPARAM>>{
                             {VK_TAB, 0}, {VK_TAB, KEY_SHIFT}, {VK_TAB, KEY_SHIFT}, {VK_DOWN, KEY_CTRL | KEY_ALT}, {'A', 0}}));
}

TEST_F(WinSysTest, AltF4ReachingAFieldAsksItsFormToCloseAndLeavesTheDecisionToIt)
{
    MakeForm();
    WindowSystem().SetFocus(Edit);
    const auto closes = [&](Qt::KeyboardModifiers modifiers) {
        Log.clear();
        QTest::keyClick(WidgetOf(Edit), Qt::Key_F4, modifiers);
        return std::ranges::count(Log, Msg("form", WM_CLOSE));
    };
    EXPECT_EQ(closes(Qt::AltModifier), 1);
    // The F4 press went its whole way first: the dialog-key step, then WM_KEYDOWN.
    const auto close = std::ranges::find(Log, Msg("form", WM_CLOSE));
    ASSERT_GE(close - Log.begin(), 2);
    EXPECT_EQ(std::vector<std::string>(close - 2, close),
              (std::vector<std::string>{Msg("edit", CN_KEYDOWN), Msg("edit", WM_KEYDOWN)}));
    // The form's window procedure did not close it: the window stays.
    EXPECT_TRUE(WindowSystem().IsWindowVisible(Form));
    EXPECT_EQ(closes(Qt::NoModifier), 0);
    EXPECT_EQ(closes(Qt::ShiftModifier), 0);
    // Without the edit's default handling the key never reaches the backend's own.
    EditProc.Default = false;
    EXPECT_EQ(closes(Qt::AltModifier), 0);
}

TEST_F(WinSysTest, FocusMovesAreDeliveredAsSetFocusAndKillFocus)
{
    MakeForm();
    HWND other = Create(TWindowKind::Edit, Form, ChildProc);
    WindowSystem().ShowWindow(other, SW_SHOWNOACTIVATE);
    WindowSystem().SetFocus(Edit);
    Log.clear();
    WindowSystem().SetFocus(other);
    EXPECT_EQ(WindowSystem().GetFocus(), other);
    EXPECT_EQ(Log, (std::vector<std::string>{Msg("edit", WM_KILLFOCUS), Msg("child", WM_SETFOCUS)}));
}

TEST_F(WinSysTest, AnErrorEscapingAWindowProcedureGoesToTheExceptionHandler)
{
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
    QTest::mouseClick(WidgetOf(Edit), Qt::LeftButton);
    WindowSystem().SetExceptionHandler(TMethod<void()>());
    EXPECT_EQ(handler.Seen, std::vector<std::string>{"from edit"});
    // Without a handler the error is dropped, and the toolkit goes on.
    EditProc.Throw = WM_KEYDOWN;
    QTest::keyClick(WidgetOf(Edit), Qt::Key_1);
    EXPECT_EQ(WindowSystem().GetFocus(), Edit);
}

TEST_F(WinSysTest, AMissingFaceIsReplacedByAnInstalledSansSerifAtTheStoredHeight)
{
    MakeForm();
    WindowSystem().SetWindowFont(Form, "MS Sans Serif", -11, false, false);
    const QFontInfo info(WidgetOf(Edit)->font());
    EXPECT_NE(info.family(), QString("MS Sans Serif"));
    EXPECT_TRUE(QFontDatabase::hasFamily(info.family()));
    EXPECT_EQ(info.pixelSize(), 11);
    WindowSystem().SetWindowFont(Form, "DejaVu Sans", -13, true, false);
    EXPECT_EQ(QFontInfo(WidgetOf(Edit)->font()).family(), QString("DejaVu Sans"));
    EXPECT_TRUE(WidgetOf(Edit)->font().bold());
}

// What a reader sees of a widget's font.
struct TSeenFont {
    QString Family;
    int PixelSize = 0;
    bool operator==(const TSeenFont&) const = default;
};

void PrintTo(const TSeenFont& font, std::ostream* out)
{
    *out << font.Family.toStdString() << " " << font.PixelSize << "px";
}

TSeenFont SeenFont(HWND window)
{
    const QFontInfo info(WidgetOf(window)->font());
    return {info.family(), info.pixelSize()};
}

// The desktop's default font is far bigger than the form's.
class FormFontTest : public WinSysTest {
protected:
    void SetUp() override
    {
        FDesktopFont = QApplication::font();
        QFont big = FDesktopFont;
        big.setPointSize(18);
        QApplication::setFont(big);
    }
    void TearDown() override
    {
        WinSysTest::TearDown();
        QApplication::setFont(FDesktopFont);
    }

private:
    QFont FDesktopFont;
};

TEST_F(FormFontTest, EveryChildIsInTheFormsFontWhateverTheDesktopFont)
{
    TRecorder groupProc{"group"};
    TRecorder itemProc{"item"};
    // A form's font is set as its window is made, before its children's, and may change later.
    Form = Create(TWindowKind::Form, nullptr, FormProc);
    WindowSystem().SetWindowFont(Form, "MS Sans Serif", -11, false, false);
    HWND edit = Create(TWindowKind::Edit, Form, EditProc);
    HWND group = Create(TWindowKind::GroupBox, Form, groupProc);
    HWND item = Create(TWindowKind::RadioButton, group, itemProc);
    HWND label = WindowSystem().CreateWindow(TWindowKind::Label, Form, TWndMethod());
    WindowSystem().ShowWindow(Form, SW_SHOWNORMAL);
    for (int height : {11, 15}) {
        WindowSystem().SetWindowFont(Form, "MS Sans Serif", -height, false, false);
        EXPECT_EQ(SeenFont(edit).PixelSize, height);
        for (HWND child : {group, item, label})
            EXPECT_EQ(SeenFont(child), SeenFont(edit)) << height;
    }
    WindowSystem().DestroyWindow(Form);
    Form = nullptr;
}

TEST_F(WinSysTest, ARadioButtonReportsClicksAndKeepsTheCheckTheFrameworkGave)
{
    MakeForm();
    HWND button = Create(TWindowKind::RadioButton, Form, ChildProc);
    WindowSystem().MoveWindow(button, 10, 40, 79, 26);
    WindowSystem().ShowWindow(button, SW_SHOWNOACTIVATE);
    WindowSystem().CheckButton(button, true);
    Log.clear();
    QTest::mouseClick(WidgetOf(button), Qt::LeftButton, Qt::NoModifier, QPoint(60, 13));
    EXPECT_TRUE(static_cast<QRadioButton*>(WidgetOf(button))->isChecked());
    EXPECT_EQ(Log, (std::vector<std::string>{Msg("child", WM_LBUTTONDOWN), Msg("child", WM_SETFOCUS),
                                             Msg("child", WM_LBUTTONUP), Msg("child", CN_COMMAND)}));
}

TEST_F(WinSysTest, AMessageBoxHookAnswersInsteadOfTheBox)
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
    WindowSystem().SetMessageBoxHook(TMessageBoxMethod());
    EXPECT_EQ(hook.Seen, "Caption|Text.|16");
}

TEST_F(WinSysTest, ShowCommandsMinimiseMaximiseRestoreAndActivate)
{
    MakeForm();
    EXPECT_EQ(WindowSystem().GetActiveWindow(), Form);
    WindowSystem().ShowWindow(Form, SW_MINIMIZE);
    EXPECT_TRUE(WindowSystem().IsIconic(Form));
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

// How a message reaches the edit: the focus given to it or taken from it by code, a key
// typed into it, a click on it.
enum class TDelivery { FocusIn, FocusOut, Key, Click };

struct TDestroyCase {
    std::uint32_t Msg;
    TDelivery Delivery;
};

void PrintTo(const TDestroyCase& sample, std::ostream* out)
{
    *out << "message " << sample.Msg << " delivery " << static_cast<int>(sample.Delivery);
}

class DestroyedInDeliveryTest : public WinSysTest, public testing::WithParamInterface<TDestroyCase> {
protected:
    void SetUp() override
    {
        MakeForm();
        Other = Create(TWindowKind::Edit, Form, ChildProc);
        WindowSystem().MoveWindow(Other, 10, 40, 100, 20);
        WindowSystem().ShowWindow(Other, SW_SHOWNOACTIVATE);
        const TDelivery delivery = GetParam().Delivery;
        WindowSystem().SetFocus(delivery == TDelivery::FocusIn || delivery == TDelivery::Click ? Other : Edit);
        Log.clear();
    }
    void Deliver(TDelivery delivery)
    {
        switch (delivery) {
        case TDelivery::FocusIn:
            WindowSystem().SetFocus(Edit);
            break;
        case TDelivery::FocusOut:
            WindowSystem().SetFocus(Other);
            break;
        case TDelivery::Key:
            QTest::keyClick(WidgetOf(Edit), Qt::Key_5);
            break;
        case TDelivery::Click:
            QTest::mouseClick(WidgetOf(Edit), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            break;
        }
    }

    HWND Other = nullptr;
};

TEST_P(DestroyedInDeliveryTest, HearsOfItAtOnceAndItsWidgetGoesOnlyAfterTheDelivery)
{
    EditProc.DestroyOn = GetParam().Msg;
    EditProc.Doomed = Edit;
    const QPointer<QWidget> widget = WidgetOf(Edit);
    Deliver(GetParam().Delivery);

    const std::vector<std::string> destroyed{Msg("edit", GetParam().Msg), Msg("edit", WM_DESTROY), "edit hidden"};
    const auto found = std::search(Log.begin(), Log.end(), destroyed.begin(), destroyed.end());
    ASSERT_NE(found, Log.end()) << testing::PrintToString(Log);
    // Nothing reaches the window procedure after its window is gone.
    EXPECT_EQ(std::count_if(found + 3, Log.end(), [](const std::string& entry) { return entry.starts_with("edit"); }), 0);
    EXPECT_EQ(WidgetOf(Edit), nullptr);
    EXPECT_EQ(WindowSystem().GetWindowText(Edit), "");
    EXPECT_NE(WindowSystem().GetFocus(), Edit);

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(widget, nullptr);
    // The rest of the form goes on.
    WindowSystem().SetFocus(Other);
    QTest::keyClick(WidgetOf(Other), Qt::Key_7);
    EXPECT_EQ(WindowSystem().GetWindowText(Other), "7");
}

INSTANTIATE_TEST_SUITE_P(Deliveries, DestroyedInDeliveryTest,
    testing::Values(TDestroyCase{WM_SETFOCUS, TDelivery::FocusIn}, TDestroyCase{WM_KILLFOCUS, TDelivery::FocusOut},
                    TDestroyCase{CN_KEYDOWN, TDelivery::Key}, TDestroyCase{WM_KEYDOWN, TDelivery::Key},
                    TDestroyCase{CN_COMMAND, TDelivery::Key}, TDestroyCase{WM_KEYUP, TDelivery::Key},
                    TDestroyCase{WM_LBUTTONDOWN, TDelivery::Click}, TDestroyCase{WM_SETFOCUS, TDelivery::Click},
                    TDestroyCase{WM_LBUTTONUP, TDelivery::Click}));

TEST_F(WinSysTest, AFormDestroyedFromItsChildsDeliveryWaitsForThatDelivery)
{
    MakeForm();
    EditProc.DestroyOn = WM_SETFOCUS;
    EditProc.Doomed = Form;
    const QPointer<QWidget> form = WidgetOf(Form);
    const QPointer<QWidget> edit = WidgetOf(Edit);
    QTest::mouseClick(WidgetOf(Edit), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(Log, (std::vector<std::string>{Msg("edit", WM_LBUTTONDOWN), Msg("edit", WM_SETFOCUS),
                                             Msg("form", WM_DESTROY), Msg("edit", WM_DESTROY), "edit hidden"}));
    EXPECT_EQ(WidgetOf(Form), nullptr);
    EXPECT_EQ(WidgetOf(Edit), nullptr);
    Form = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(edit, nullptr);
}

// A handle of a window destroyed before, or one the backend never gave out.
class RefusedHandleTest : public WinSysTest, public testing::WithParamInterface<bool> {
protected:
    HWND RefusedHandle()
    {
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
    HWND refused = RefusedHandle();
    Log.clear();
    TWindowSystem& system = WindowSystem();

    EXPECT_EQ(system.SendMessage(refused, WM_CLOSE, 1, 2), 0);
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
    system.DestroyWindow(refused);
    EXPECT_FALSE(system.IsWindowVisible(refused));
    EXPECT_FALSE(system.IsIconic(refused));
    EXPECT_FALSE(system.IsZoomed(refused));
    EXPECT_EQ(system.GetWindowText(refused), "");
    EXPECT_EQ(system.TextExtent(refused, "abc"), TSize{});
    EXPECT_EQ(system.SelectionStart(refused), 0);
    EXPECT_EQ(system.SelectionLength(refused), 0);
    EXPECT_EQ(system.CreateWindow(TWindowKind::Edit, refused, Method<&TRecorder::Proc>(&ChildProc)), nullptr);
    EXPECT_EQ(WidgetOf(refused), nullptr);

    // The live windows are as they were, and nothing reached them.
    EXPECT_EQ(Log, std::vector<std::string>{});
    EXPECT_EQ(system.GetWindowText(Edit), "12");
    EXPECT_EQ(system.GetFocus(), Edit);
    EXPECT_EQ(system.GetActiveWindow(), Form);
    EXPECT_TRUE(system.IsWindowVisible(Form));
}

INSTANTIATE_TEST_SUITE_P(StaleOrForeign, RefusedHandleTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Stale" : "Foreign"; });

TEST_F(WinSysTest, AHandleIsNeverGivenTwiceSoAStaleOneNamesNoNewerWindow)
{
    MakeForm();
    HWND stale = Create(TWindowKind::Edit, Form, ChildProc);
    WindowSystem().DestroyWindow(stale);
    HWND later = Create(TWindowKind::Edit, Form, ChildProc);
    EXPECT_NE(later, stale);
    WindowSystem().SetWindowText(stale, "x");
    EXPECT_EQ(WindowSystem().GetWindowText(later), "");
}

TEST_F(WinSysTest, NoWindowIsMadeOfAnUnknownKind)
{
    MakeForm();
    EXPECT_EQ(WindowSystem().CreateWindow(static_cast<TWindowKind>(99), Form, Method<&TRecorder::Proc>(&ChildProc)), nullptr);
    EXPECT_EQ(Log, std::vector<std::string>{});
}

TEST_F(WinSysTest, CallsMeantForAnotherKindOfWindowDoNothing)
{
    MakeForm();
    HWND button = Create(TWindowKind::RadioButton, Form, ChildProc);
    WindowSystem().SetWindowText(button, "SUM");
    WindowSystem().SetWindowText(Edit, "12");
    WindowSystem().SetSelection(button, 0, 2);
    WindowSystem().SetReadOnly(button, true);
    EXPECT_EQ(WindowSystem().SelectionStart(button), 0);
    EXPECT_EQ(WindowSystem().SelectionLength(button), 0);
    WindowSystem().CheckButton(Edit, true);
    EXPECT_EQ(WindowSystem().GetWindowText(button), "SUM");
    EXPECT_EQ(WindowSystem().GetWindowText(Edit), "12");
}
