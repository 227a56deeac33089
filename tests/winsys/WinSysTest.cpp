#include "platform/winsys/WinMessages.h"
#include "platform/winsys/WinSys.h"
#include "platform/winsys/qt/QtWindowSystem.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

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

    void Proc(TMessage& message)
    {
        Log->push_back(Name + " " + std::to_string(message.Msg));
        if (message.Msg == Throw)
            throw std::runtime_error("from " + Name);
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
    WindowSystem().DestroyWindow(Form);
    Form = nullptr;
    EXPECT_EQ(Log, (std::vector<std::string>{Msg("form", WM_DESTROY), Msg("group", WM_DESTROY)}));
}

struct TTextCase {
    TWindowKind Kind;
    const char* Text;
};

class WindowTextTest : public WinSysTest, public testing::WithParamInterface<TTextCase> {};

TEST_P(WindowTextTest, IsSetAndReadAsUtf8)
{
    Form = Create(TWindowKind::Form, nullptr, FormProc);
    HWND window = GetParam().Kind == TWindowKind::Form ? Form : Create(GetParam().Kind, Form, ChildProc);
    WindowSystem().SetWindowText(window, GetParam().Text);
    EXPECT_EQ(WindowSystem().GetWindowText(window), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WindowTextTest,
    testing::Values(TTextCase{TWindowKind::Form, "Form1"}, TTextCase{TWindowKind::Edit, "1,5"},
                    TTextCase{TWindowKind::RadioButton, "SUM"}, TTextCase{TWindowKind::GroupBox, "Operaci\xC3\xB3n "},
                    TTextCase{TWindowKind::Label, "Resultado :"}));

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
