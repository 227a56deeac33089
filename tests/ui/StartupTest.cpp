/*
 * Runs the application's real message loop, from the show command through the close to the
 * destruction of the form. RunWith sets the command, queues the test's steps and enters the loop,
 * which the close after the steps ends. The remaining tests use it to watch the order of the
 * teardown and the handling of errors raised inside the loop.
 */
#include "CalculatorFixture.h"

#include <functional>

namespace {

using TLog = std::vector<std::string>;

class Startup : public CalculatorFixture {
protected:
    // Runs Application->Run() with the show command given, does steps inside the loop,
    // then closes the window as a user would.
    void RunWith(int showCommand, const std::function<void()>& steps)
    {
        WindowSystem().SetStartupShowCommand(showCommand);
        // Queued before Run, which does not return until the window is closed.
        RunFromLoop([&] {
            WaitIdle();
            steps();
            Form1->Perform(WM_CLOSE, 0, 0);
        });
        Application->Run();
        // The command is kept outside the fixture, so it is put back for the tests that follow.
        WindowSystem().SetStartupShowCommand(SW_SHOWDEFAULT);
    }
};

TEST_F(Startup, NormalShowCommandsShowTheStoredPlaceAndSize)
{
    // SW_SHOWMINIMIZED belongs here too: the window still comes up in state wsNormal.
    for (int showCommand : {SW_SHOWDEFAULT, SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWNOACTIVATE}) {
        SCOPED_TRACE(showCommand);
        // SetUp has already built an application for this test, and each command needs a fresh
        // one.
        TearDown();
        SetUp();
        RunWith(showCommand, [&] {
            EXPECT_EQ(Form1->WindowState(), TWindowState::wsNormal);
            EXPECT_TRUE(Form1->Showing());
            EXPECT_EQ(Form1->Left(), 192);
            EXPECT_EQ(Form1->Top(), 107);
            EXPECT_EQ(Form1->Width(), 783);
            EXPECT_EQ(Form1->Height(), 540);
            EXPECT_EQ(ClientSize(Form1->Handle()), (TSize{775, 513})) << "the client area inside the standard frame";
            EXPECT_TRUE(HasIcon(Form1->Handle())) << "the program's MAINICON";
            EXPECT_EQ(Take(), (TLog{"focus Edit1", "event"}));
        });
        EXPECT_TRUE(Application->Terminated());
    }
}

TEST_F(Startup, ShowCommand3ShowsTheWindowMaximised)
{
    RunWith(SW_SHOWMAXIMIZED, [&] {
        EXPECT_EQ(Form1->WindowState(), TWindowState::wsMaximized);
        EXPECT_EQ(FocusName(), "Edit1");
    });
}

TEST_F(Startup, ShowCommand7StartsMinimisedAndTheFirstEventWaitsForTheRestore)
{
    RunWith(SW_SHOWMINNOACTIVE, [&] {
        EXPECT_EQ(Form1->WindowState(), TWindowState::wsMinimized);
        // No control gets the focus while the window is minimised, so the log stays empty until it
        // is restored and active.
        EXPECT_EQ(Take(), TLog{});
        Form1->SetWindowState(TWindowState::wsNormal);
        WindowSystem().SetActiveWindow(Form1->Handle());
        WaitIdle();
        EXPECT_EQ(Take(), (TLog{"focus Edit1", "event"}));
        EXPECT_EQ(FocusName(), "Edit1");
    });
}

// Writes, while the window is torn down, which components leave it and how many entries
// Tallywatch1's list still holds when each notice arrives.
class TTeardownSpy : public TComponent {
public:
    // Keeps the window as the control it still is while TForm1's own part is gone.
    TTeardownSpy(TForm1* form, TLog& log) : TComponent(form), FForm(form), FWatch(form->Tallywatch1), FLog(log) {}
    ~TTeardownSpy() override { FLog.push_back("spy destroyed"); }

    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation != TOperation::opRemove || component == this)
            return;
        // Checked at the first removal only, to show whether the system window went before the
        // components.
        if (!FHandleChecked) {
            FHandleChecked = true;
            FLog.push_back(FForm->HandleAllocated() ? "system window alive" : "system window gone");
        }
        FLog.push_back(component->Name() + " " + std::to_string(FWatch->Controls()->Count()));
    }

private:
    TWinControl* FForm;
    TTallywatch* FWatch;
    TLog& FLog;
    bool FHandleChecked = false;
};

// RadioGroup1 and Edit4 are not watched, so the count is still 3 when Edit3 leaves; each watched
// edit then lowers it by one for the next notice.
TEST_F(Startup, TeardownRemovesTheControlsLastFirstAndTheWatchDropsItsEntries)
{
    TLog log;
    // The form owns the spy and deletes it. The spy keeps a reference to log, so the form must be
    // destroyed before this function ends, which the explicit TearDown does.
    new TTeardownSpy(Form1, log);
    RunWith(SW_SHOWDEFAULT, [] {});
    TearDown();
    // The spy hears each removal before Tallywatch1 (it is owned later), so the count is
    // the one before the watch drops the entry.
    EXPECT_EQ(log, (TLog{"system window gone", "RadioGroup1 3", "Edit4 3", "Edit3 3", "Edit2 2", "Edit1 1",
                         "Label4 0", "Label1 0", "spy destroyed"}));
}

TEST_F(Startup, ErrorsWhileRunningAreShownAndTheProgramGoesOn)
{
    struct TCase {
        std::string Message;
        const char* Shown;
    };
    RunWith(SW_SHOWDEFAULT, [&] {
        // A message without a closing mark gets a full stop; an empty one and one ending in "!"
        // stay as they are.
        for (const TCase& c : {TCase{"Cannot focus a disabled or invisible window",
                                     "Cannot focus a disabled or invisible window."},
                               TCase{"", ""}, TCase{"Stop!", "Stop!"}}) {
            try {
                throw EInvalidOperation(c.Message);
            } catch (...) {
                // Called inside the catch block, while the exception is still the current one.
                Application->HandleException(Form1);
            }
        }
        try {
            // EAbort ends quietly: the list below has no fourth box.
            throw EAbort("silent");
        } catch (...) {
            Application->HandleException(Form1);
        }
    });
    std::string title = Application->Title();
    EXPECT_EQ(Boxes.Shown, (TLog{title + "|Cannot focus a disabled or invisible window.", title + "|", title + "|Stop!"}));
}

}
