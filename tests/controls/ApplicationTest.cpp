/*
 * Checks how the application object reports errors, creates and first shows its main form, and
 * ends its message loop. Tests on the fixture use the form it has already shown and read recorded
 * message boxes from Boxes as "title|text". Tests that must act before a first form exists create
 * their own TRunTime instead. Work that has to happen inside Application->Run() is queued
 * beforehand with RunFromLoop, and that queued work also ends the loop, by Terminate or by closing
 * the main form. The startup show command is set before Run and put back afterwards, because
 * another test expects its default.
 */
#include "ShownFormFixture.h"

#include "platform/classes/FormatSettings.h"
#include "platform/os/Module.h"
#include "tests/support/ProgramFileName.h"

#include <filesystem>

using TNotices = std::vector<std::string>;

class ApplicationTest : public ShownFormFixture {};

// Message is the error's raw text; Shown is what must follow the title and the bar in the recorded
// box.
struct TFullStopCase {
    const char* Message;
    const char* Shown;
};

void PrintTo(const TFullStopCase& c, std::ostream* out)
{
    *out << '"' << c.Message << "\" shown as \"" << c.Shown << '"';
}

class FullStopTest : public ApplicationTest, public testing::WithParamInterface<TFullStopCase> {};

TEST_P(FullStopTest, TheErrorIsShownUnderTheTitleWithTheFullStopRule)
{
    // For "Code 7" the recorded entry must be "controls_tests|Code 7.". Comparing the whole list
    // also proves that exactly one box appeared.
    Application->ShowException(Exception(GetParam().Message));
    EXPECT_EQ(Boxes.Shown, TNotices{Application->Title() + "|" + GetParam().Shown});
}

// The cases agree with one rule: a full stop is added when the last character's code is above that
// of '.'. So '7', ':' and '?' gain one, while '!', ')', a blank and '.' itself do not, and an
// empty text stays empty. The last case ends in the byte B3, which is negative in a signed char,
// so a signed comparison would lose its full stop.
INSTANTIATE_TEST_SUITE_P(Messages, FullStopTest,
    testing::Values(TFullStopCase{"Cannot focus a disabled or invisible window", "Cannot focus a disabled or invisible window."},
                    TFullStopCase{"", ""}, TFullStopCase{"Done!", "Done!"}, TFullStopCase{"Why?", "Why?."},
                    TFullStopCase{"Code 7", "Code 7."}, TFullStopCase{"Value:", "Value:."}, TFullStopCase{"(none)", "(none)"},
                    TFullStopCase{"Stop.", "Stop."}, TFullStopCase{"Blank ", "Blank "},
                    TFullStopCase{"Operaci\xC3\xB3n", "Operaci\xC3\xB3n."}));

TEST_F(ApplicationTest, TheTitleIsTheProgramFileName)
{
    // The stem drops the directory and the extension. The literal below ties the title to the name
    // of the built test program, so renaming that program means changing it here too.
    EXPECT_EQ(Application->Title(), std::filesystem::path(ModuleFileName()).stem().string());
    EXPECT_EQ(Application->Title(), "controls_tests");
}

// An error escaping an event handler during a real click is shown, and the window goes
// on with the state of that moment.
TEST_F(ApplicationTest, AnErrorInAClickHandlerIsShownAndTheProgramGoesOn)
{
    struct TThrower {
        void Click(TObject*) { throw EInvalidOperation("Cannot focus a disabled or invisible window"); }
    } thrower;
    // The handler is bound to a local object, which has to live until the click below has been
    // delivered.
    RadioGroup1->SetOnClick(Method<&TThrower::Click>(&thrower));
    Click(Item(2));
    EXPECT_EQ(Boxes.Shown, TNotices{Application->Title() + "|Cannot focus a disabled or invisible window."});
    // The item was selected before its handler threw, and the error does not roll that back. The
    // click on Edit3 then proves that input is still handled.
    EXPECT_EQ(RadioGroup1->ItemIndex(), 2);
    EXPECT_TRUE(Item(2)->Checked());
    Click(Edit3);
    EXPECT_TRUE(Edit3->Focused());
}

TEST_F(ApplicationTest, AnAbortIsSilentAndOtherErrorsGoToOnException)
{
    struct THandler {
        std::vector<std::string> Seen;
        void Handle(TObject*, const Exception& error) { Seen.push_back(std::string(error.ClassName()) + ":" + error.Message()); }
    } handler;
    // The argument type is deduced, so each error is thrown with its own class and not cut down to
    // a base. HandleException receives only a sender and no error, so it has to be called inside
    // the catch block, while the exception is still current.
    auto raise = [](auto error) {
        try {
            throw error;
        } catch (...) {
            Application->HandleException(Application);
        }
    };
    raise(EAbort("quiet"));
    EXPECT_EQ(Boxes.Shown, TNotices{});
    Application->SetOnException(Method<&THandler::Handle>(&handler));
    // The abort is raised again with a handler set: Seen must begin with the EConvertError, so an
    // abort reaches neither the box nor the handler.
    raise(EAbort("quiet"));
    raise(EConvertError("bad"));
    raise(std::runtime_error("std"));
    EXPECT_EQ(handler.Seen, (TNotices{"EConvertError:bad", "Exception:std"}));
    EXPECT_EQ(Boxes.Shown, TNotices{});
}

// Whatever was thrown, the application's handler hears of it when one is set, and the
// box shows it otherwise; an error that is no std::exception carries no message.
struct TCaughtErrorCase {
    const char* What;
    // A plain function pointer lets the table hold captureless lambdas that throw unrelated types,
    // even an int.
    void (*Raise)();
    // Written as class name, colon, message, the form in which the test's handler records an
    // error.
    const char* Handled;
    const char* Shown;
};

void PrintTo(const TCaughtErrorCase& error, std::ostream* out)
{
    *out << error.What;
}

class CaughtErrorTest : public ApplicationTest, public testing::WithParamInterface<TCaughtErrorCase> {
protected:
    // Raises the error of the case and passes it on from within the catch block, where
    // HandleException can still get at it. Both tests share it, so they differ only in whether a
    // handler is set.
    void Catch()
    {
        try {
            GetParam().Raise();
        } catch (...) {
            Application->HandleException(Application);
        }
    }
};

TEST_P(CaughtErrorTest, GoesToOnExceptionWhenSet)
{
    struct THandler {
        TNotices Seen;
        void Handle(TObject*, const Exception& error) { Seen.push_back(std::string(error.ClassName()) + ":" + error.Message()); }
    } handler;
    Application->SetOnException(Method<&THandler::Handle>(&handler));
    Catch();
    // Unset while the local handler still exists, so that no later error is sent to a destroyed
    // object.
    Application->SetOnException(TExceptionEvent());
    EXPECT_EQ(handler.Seen, TNotices{GetParam().Handled});
    EXPECT_EQ(Boxes.Shown, TNotices{});
}

TEST_P(CaughtErrorTest, IsShownInTheBoxOtherwise)
{
    Catch();
    EXPECT_EQ(Boxes.Shown, TNotices{Application->Title() + "|" + GetParam().Shown});
}

// An error from outside the framework arrives under the class name "Exception". The thrown 42 has
// no message, so the handler records "Exception:" and the box holds the title and the bar with
// nothing after them, not even a full stop. What also serves as the test's name, so it may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Errors, CaughtErrorTest,
    testing::Values(TCaughtErrorCase{"FrameworkError", [] { throw EConvertError("bad"); }, "EConvertError:bad", "bad."},
                    TCaughtErrorCase{"StandardError", [] { throw std::runtime_error("std"); }, "Exception:std", "std."},
                    TCaughtErrorCase{"NonStandardError", [] { throw 42; }, "Exception:", ""}),
    [](const testing::TestParamInfo<TCaughtErrorCase>& info) { return std::string(info.param.What); });

TEST_F(ApplicationTest, TheMouseCaptureIsCancelledBeforeTheErrorIsShown)
{
    Press(Item(1));
    // Without a capture to begin with, the check for a null capture further down would prove
    // nothing.
    ASSERT_EQ(WindowSystem().GetCapture(), Item(1)->Handle());
    try {
        throw Exception("late");
    } catch (...) {
        Application->HandleException(Application);
    }
    EXPECT_EQ(WindowSystem().GetCapture(), nullptr);
    // Drops whatever the press and the error left in the log, so that the check below sees only
    // what the release causes.
    TakeNotices();
    // The button comes up over the item that was pressed, but the cancelled capture has ended the
    // click: nothing is announced and the selection stays at 0.
    Release(Item(1), 5, 5);
    EXPECT_EQ(Notices(), TNotices{});
    EXPECT_EQ(RadioGroup1->ItemIndex(), 0);
}

TEST_F(ApplicationTest, ARealModalBoxShowsTheErrorAndClosesWithOk)
{
    // An empty hook takes the recorder out of the way, so the error opens a real box.
    WindowSystem().SetMessageBoxHook(TMessageBoxMethod());
    TShownBox shown;
    // The answer has to be arranged first, because ShowException does not return until the modal
    // box is closed.
    AnswerNextBox(shown);
    Application->ShowException(Exception("Out of range"));
    EXPECT_EQ(shown.Caption, Application->Title());
    EXPECT_EQ(shown.Text, "Out of range.");
    EXPECT_TRUE(shown.ErrorIcon);
    Application->ProcessMessages();
    // The window that was active before gets the focus back, without a notification.
    EXPECT_TRUE(Edit1->Focused());
    // This one notice stems from the form's first activation, which this fixture does not clear. A
    // return of the focus that was announced would add a second entry.
    EXPECT_EQ(Notices(), TNotices{"focus Edit1"});
}

TEST_F(ApplicationTest, ASettingsChangeRereadsTheFormatSettings)
{
    // A copy, since FormatSettings itself is overwritten on the next line.
    const TFormatSettings fromLocale = FormatSettings;
    FormatSettings.DecimalSeparator = '#';
    WindowSystem().SendMessage(Application->Handle(), WM_WININICHANGE, 0, 0);
    EXPECT_EQ(FormatSettings.DecimalSeparator, fromLocale.DecimalSeparator);
    // Spoiled again, or the second check would pass on the strength of the first reread. The first
    // change is sent straight to the application's window, the second comes through
    // ChangeSettings.
    FormatSettings.DecimalSeparator = '#';
    ChangeSettings();
    EXPECT_EQ(FormatSettings.DecimalSeparator, fromLocale.DecimalSeparator);
}

TEST_F(ApplicationTest, ClosingTheMainFormTerminatesTheApplicationWithoutHidingIt)
{
    // Queued before Run, which returns only once the close has ended the loop.
    RunFromLoop([this] { CloseFromFrame(Form1->Handle()); });
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    // The main form is neither hidden nor destroyed by the close: it stays visible and is still
    // the application's one component.
    EXPECT_TRUE(WindowSystem().IsWindowVisible(Form1->Handle()));
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(Application->ComponentCount(), 1);
}

TEST_F(ApplicationTest, ClosingAnotherFormHidesItAndACloseQueryCanRefuse)
{
    TForm* other = nullptr;
    // Form1 is already the main form, so this one is an ordinary form whose closing must not end
    // the application.
    Application->CreateForm(other);
    other->Show();
    struct TRefuse {
        void Query(TObject*, bool& canClose) { canClose = false; }
    } refuse;
    other->SetOnCloseQuery(Method<&TRefuse::Query>(&refuse));
    other->Close();
    EXPECT_TRUE(WindowSystem().IsWindowVisible(other->Handle()));
    // With the query handler gone nothing refuses any more, and the same Close call now hides the
    // form.
    other->SetOnCloseQuery(TCloseQueryEvent());
    other->Close();
    EXPECT_FALSE(WindowSystem().IsWindowVisible(other->Handle()));
    EXPECT_FALSE(Application->Terminated());
}

struct TShowCase {
    const char* Name;
    int Command;
    TWindowState State;
    // Expected both for the form being active and for its edit having the focus.
    bool Active;
};

void PrintTo(const TShowCase& c, std::ostream* out)
{
    *out << c.Name << ": " << EnumInfo(c.State).NameOf(static_cast<int>(c.State)) << (c.Active ? ", active" : ", inactive");
}

// Does not use the shown form: the show command matters only for a main form that has not been
// shown yet.
class ShowCommandTest : public testing::TestWithParam<TShowCase> {};

TEST_P(ShowCommandTest, DecidesHowTheMainFormIsFirstShown)
{
    TRunTime runTime;
    WindowSystem().SetStartupShowCommand(GetParam().Command);
    TForm* form = nullptr;
    Application->CreateForm(form);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    form->SetBounds(192, 107, 783, 540);
    TWindowState state{};
    bool active = false;
    bool focused = false;
    // The state is read from inside the loop, once Run has shown the form, and kept in locals for
    // the checks after the loop has ended.
    RunFromLoop([&] {
        state = form->WindowState();
        active = form->Active();
        focused = edit->Focused();
        Application->Terminate();
    });
    Application->Run();
    // Put back before the checks, so that later tests again find the default.
    WindowSystem().SetStartupShowCommand(SW_SHOWDEFAULT);
    EXPECT_EQ(state, GetParam().State);
    EXPECT_EQ(active, GetParam().Active);
    EXPECT_EQ(focused, GetParam().Active);
}

INSTANTIATE_TEST_SUITE_P(Commands, ShowCommandTest,
    testing::Values(TShowCase{"SW_SHOWDEFAULT", SW_SHOWDEFAULT, TWindowState::wsNormal, true},
                    TShowCase{"SW_SHOWNORMAL", SW_SHOWNORMAL, TWindowState::wsNormal, true},
                    TShowCase{"SW_SHOWMAXIMIZED", SW_SHOWMAXIMIZED, TWindowState::wsMaximized, true},
                    TShowCase{"SW_SHOWMINNOACTIVE", SW_SHOWMINNOACTIVE, TWindowState::wsMinimized, false}));

TEST(StartupShowCommand, IsShowDefaultWhenNoLauncherGaveOne)
{
    EXPECT_EQ(WindowSystem().StartupShowCommand(), SW_SHOWDEFAULT);
    // Pins the constant to the value Windows gives it.
    EXPECT_EQ(SW_SHOWDEFAULT, 10);
}

// A form that checks, while it is built, that the variable already refers to it.
class TProbeForm : public TForm {
public:
    // Static, so that it exists before any form does and the constructor can compare it with this.
    static TProbeForm* Variable;
    static bool SeenDuringConstruction;
    // Keeps its value from test to test, so each test sets it before creating the form.
    static bool Fail;
    std::vector<std::string> Log;

    explicit TProbeForm(TComponent* owner) : TForm(owner)
    {
        SeenDuringConstruction = Variable == this;
        // The child is made before the possible throw, so a failing constructor leaves a form that
        // already has a component to clean up.
        auto* edit = new TEdit(this);
        edit->SetParent(this);
        if (Fail)
            throw EReadError("Error reading Form1.OnCatchEvent: Invalid property value");
        // Assigned as the constructor's last act but one, so "OnCreate" can follow "constructed"
        // in the log only if the event is fired after construction.
        SetOnCreate(Method<&TProbeForm::Created>(this));
        Log.push_back("constructed");
    }
    void Created(TObject*) { Log.push_back("OnCreate"); }
};
TProbeForm* TProbeForm::Variable = nullptr;
bool TProbeForm::SeenDuringConstruction = false;
bool TProbeForm::Fail = false;

TEST(CreateForm, SetsTheVariableBeforeTheConstructorAndRunsOnCreateAfterIt)
{
    TRunTime runTime;
    TProbeForm::Fail = false;
    Application->CreateForm(TProbeForm::Variable);
    EXPECT_TRUE(TProbeForm::SeenDuringConstruction);
    EXPECT_EQ(TProbeForm::Variable->Log, (TNotices{"constructed", "OnCreate"}));
    EXPECT_EQ(Application->MainForm(), TProbeForm::Variable);
    EXPECT_TRUE(TProbeForm::Variable->HandleAllocated());
    // The static outlives this test, so it is cleared and does not keep pointing at this form.
    TProbeForm::Variable = nullptr;
}

TEST(CreateForm, ResetsTheVariableWhenTheConstructorRaises)
{
    TRunTime runTime;
    TProbeForm::Fail = true;
    EXPECT_THROW(Application->CreateForm(TProbeForm::Variable), EReadError);
    TProbeForm::Fail = false;
    // The variable did refer to the form before the error, so the null below is a real reset and
    // not a value that was never set.
    EXPECT_TRUE(TProbeForm::SeenDuringConstruction);
    EXPECT_EQ(TProbeForm::Variable, nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

// The address is written in as many hexadecimal digits as a pointer of the platform has.
std::string AddressText(std::string_view digits)
{
    // With pointers of 8 bytes, "1C3A4" has 5 digits and gets 16 - 5 = 11 zeros in front. The
    // digits must not outnumber those of a pointer, because the subtraction is unsigned.
    return std::string(2 * sizeof(void*) - digits.size(), '0') + std::string(digits);
}

TEST(StartupError, TheBoxNamesTheClassTheModuleAndTheMessage)
{
    EXPECT_EQ(StartupErrorText("EReadError", "tallycalc", reinterpret_cast<const void*>(0x1C3A4), "Invalid property value"),
              "Exception EReadError in module tallycalc at " + AddressText("1C3A4") + ".\nInvalid property value.\n");
    // Here only a closing '.' prevents the added full stop: "Done!" becomes "Done!.", unlike in
    // ShowException. An empty message still gets none.
    const std::string atNull = "Exception Exception in module m at " + AddressText("0") + ".\n";
    EXPECT_EQ(StartupErrorText("Exception", "m", nullptr, "Done!"), atNull + "Done!.\n");
    EXPECT_EQ(StartupErrorText("Exception", "m", nullptr, "Ends."), atNull + "Ends.\n");
    EXPECT_EQ(StartupErrorText("Exception", "m", nullptr, ""), atNull + "\n");
}

TEST(StartupError, IsShownAsApplicationErrorAndAnswersExitCodeOne)
{
    TRunTime runTime;
    int exitCode = 0;
    TMessageBoxRecorder boxes;
    try {
        throw EReadError("Error reading Form1.OnCatchEvent: Invalid property value");
    } catch (...) {
        // Takes no argument, so it must be called while the exception is being handled.
        exitCode = ShowStartupError();
    }
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(boxes.Shown.size(), 1u);
    const std::string& box = boxes.Shown[0];
    EXPECT_EQ(boxes.LastFlags, MB_OK | MB_ICONERROR | MB_TASKMODAL);
    // Searching backwards from position 0 tests for a prefix. The address that follows varies, so
    // only the text before and after it is compared.
    EXPECT_EQ(box.rfind("Application Error|Exception EReadError in module " + ProgramFileName("controls_tests") + " at ", 0), 0u)
        << box;
    EXPECT_TRUE(box.ends_with(".\nError reading Form1.OnCatchEvent: Invalid property value.\n")) << box;
}

// The quit message ends the application also when ProcessMessages is the one that takes it.
TEST(Terminate, AQuitMessageTakenByProcessMessagesMarksTheApplicationTerminated)
{
    TRunTime runTime;
    TForm* form = nullptr;
    Application->CreateForm(form);
    Application->Terminate();
    Application->ProcessMessages();
    EXPECT_TRUE(Application->Terminated());
    bool hung = false;
    // If Run missed the earlier quit message it would wait for ever; this delayed call then ends
    // it and turns the hang into a failed check.
    const TDelayedCall rescue(1000, [&] {
        hung = true;
        WindowSystem().PostQuitMessage(0);
    });
    Application->Run();
    EXPECT_FALSE(hung);
}

TEST(MinimisedStart, TheFirstActivationWaitsForTheRestore)
{
    TRunTime runTime;
    WindowSystem().SetStartupShowCommand(SW_SHOWMINNOACTIVE);
    TForm* form = nullptr;
    Application->CreateForm(form);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    // Both flags start with the value that fails, so the test cannot pass if the queued code never
    // runs.
    bool focusedWhileMinimised = true;
    bool focusedAfterRestore = false;
    RunFromLoop([&] {
        // Gives an activation still waiting in the queue the chance to arrive before the focus is
        // checked.
        Application->ProcessMessages();
        focusedWhileMinimised = edit->Focused() || form->Active();
        form->SetWindowState(TWindowState::wsNormal);
        focusedAfterRestore = edit->Focused();
        Application->Terminate();
    });
    Application->Run();
    WindowSystem().SetStartupShowCommand(SW_SHOWDEFAULT);
    EXPECT_FALSE(focusedWhileMinimised);
    EXPECT_TRUE(focusedAfterRestore);
}
