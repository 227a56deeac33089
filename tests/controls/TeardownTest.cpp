/*
 * Checks the order in which a form comes apart, what its destruction handler can see, and how
 * window procedures stacked in front of the form's own behave. The order test gathers its lines in
 * Log, written by a listener component and by the handler; the others use the fixture's notices or
 * local records. Tests that delete something the fixture points to also set that pointer to null,
 * because TearDown still runs afterwards.
 */
#include "ShownFormFixture.h"

#include "tests/support/WindowProcSpy.h"

using TNotices = std::vector<std::string>;

namespace {

// Stands outside the fixture so that the listener and a handler in a local struct can both write
// to it, even while the form is being destroyed.
std::vector<std::string> Log;

// A non-visual component on the form, standing where the watch component stands: it
// puts its window procedure in front of the form's and hears of every removal.
class TListener : public TComponent {
public:
    explicit TListener(TForm* form) : TComponent(form), FForm(form)
    {
        FSaved = form->WindowProc();
        form->SetWindowProc(Method<&TListener::Proc>(this));
    }
    ~TListener() override
    {
        // The form outlives the components it owns, so it must get its old procedure back before
        // this object is gone.
        FForm->SetWindowProc(FSaved);
        Log.push_back("listener gone");
    }
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == TOperation::opRemove)
            Log.push_back("remove " + component->Name());
    }

private:
    void Proc(TMessage& message)
    {
        // The form handles the message first, so a line in the log means the handling is already
        // done.
        FSaved(message);
        if (message.Msg == WM_DESTROY)
            Log.push_back("destroy window");
        else if (message.Msg == CM_FOCUSCHANGED)
            Log.push_back("focus");
    }
    TForm* FForm;
    TWndMethod FSaved;
};

}

class TeardownTest : public ShownFormFixture {};

TEST_F(TeardownTest, TheWindowGoesFirstThenTheControlsLastFirstThenTheOtherComponents)
{
    // Takes the fixture's recorder out, so the listener saves, and later restores, the form's own
    // procedure.
    Form1->SetWindowProc(SavedWindowProc);
    // The form owns the listener and destroys it, so nothing here deletes it.
    new TListener(Form1);
    struct TDestroyed {
        void Handler(TObject*) { Log.push_back("OnDestroy"); }
    } destroyed;
    Form1->SetOnDestroy(Method<&TDestroyed::Handler>(&destroyed));
    Log.clear();
    delete Application;
    Application = nullptr;
    // TearDown looks at Form1 before touching it, so the pointer must not be left at the destroyed
    // form.
    Form1 = nullptr;
    EXPECT_EQ(Log, (TNotices{"OnDestroy", "destroy window", "remove RadioGroup1", "remove Edit4", "remove Edit3", "remove Edit2",
                             "remove Edit1", "remove Label4", "remove Label1", "listener gone"}));
}

// The destruction handler runs once the form and what it owns are marked as being
// destroyed and the window is hidden, in either creation order.
TEST_F(TeardownTest, OnDestroyRunsAfterTheFormIsMarkedAndHidden)
{
    struct TSeen {
        TForm* Form;
        TEdit* Edit;
        // Lists and not single flags, so that a handler which runs twice or not at all fails the
        // comparison with one element.
        std::vector<bool> Marked;
        std::vector<bool> Visible;
        void Handler(TObject*)
        {
            Marked.push_back(Form->ComponentState().Contains(TComponentStateItem::csDestroying) &&
                             Edit->ComponentState().Contains(TComponentStateItem::csDestroying));
            // A form whose window no longer exists counts as not visible, and its handle is not
            // asked for.
            Visible.push_back(Form->HandleAllocated() && WindowSystem().IsWindowVisible(Form->Handle()));
        }
    };
    for (bool oldCreateOrder : {false, true}) {
        auto* form = new TForm(nullptr);
        auto* edit = new TEdit(form);
        edit->SetParent(form);
        form->Show();
        // Set only after the form is built and shown, so the two rounds differ just in how the
        // form is destroyed.
        form->SetOldCreateOrder(oldCreateOrder);
        TSeen seen{form, edit, {}, {}};
        form->SetOnDestroy(Method<&TSeen::Handler>(&seen));
        delete form;
        EXPECT_EQ(seen.Marked, std::vector<bool>{true}) << oldCreateOrder;
        EXPECT_EQ(seen.Visible, std::vector<bool>{false}) << oldCreateOrder;
    }
}

TEST_F(TeardownTest, DestroyingAFocusedControlLeavesTheFormWithoutIt)
{
    Key(VK_TAB);
    ASSERT_EQ(Form1->ActiveControl(), Edit2);
    delete Edit2;
    Edit2 = nullptr;
    EXPECT_EQ(Form1->ActiveControl(), nullptr);
    // Clears what the Tab key and the deletion logged, so that only the next focus move is
    // compared.
    TakeNotices();
    Edit3->SetFocus();
    EXPECT_EQ(Notices(), TNotices{"focus Edit3"});
    // Going back from Edit3 lands on Edit1, since Edit2 has left the tab order.
    Key(VK_TAB, KEY_SHIFT);
    EXPECT_EQ(FocusName(), "Edit1");
}

// Two procedures chained in front of the form's: every message passes both, the later
// first, and taking them out in reverse order leaves the form with its own.
TEST_F(TeardownTest, ProceduresChainedInFrontSeeEveryMessageAndComeApartCleanly)
{
    std::vector<std::string> trail;
    // The name is copied into the returned procedure, which outlives this call; the trail is
    // shared by reference.
    auto link = [&trail](std::string name) {
        return [&trail, name](TMessage& message, const TWndMethod& next) {
            trail.push_back(name + " " + std::to_string(message.Msg));
            next(message);
        };
    };
    TWndMethod own = SavedWindowProc;
    // Without the recorder in the chain, the check after the block can compare the form's
    // procedure with its own.
    Form1->SetWindowProc(own);
    {
        const TWindowProcSpy first(Form1, link("first"));
        const TWindowProcSpy second(Form1, link("second"));

        EXPECT_EQ(Form1->Perform(WM_USER, 1, 2), 0);
        Key(VK_TAB);
        EXPECT_EQ(FocusName(), "Edit2");
        Edit3->SetText("3");
        const std::string user = std::to_string(WM_USER);
        const std::string focus = std::to_string(CM_FOCUSCHANGED);
        const std::string changed = std::to_string(CM_CHANGED);
        const std::string dialogKey = std::to_string(CM_DIALOGKEY);
        // Four messages pass, each seen by second and then first: the one performed directly, the
        // dialog key and the focus change from Tab, and the change from SetText.
        EXPECT_EQ(trail, (TNotices{"second " + user, "first " + user, "second " + dialogKey, "first " + dialogKey,
                                   "second " + focus, "first " + focus, "second " + changed, "first " + changed}));
    }
    EXPECT_EQ(Form1->WindowProc(), own);
    trail.clear();
    // This Tab moves the focus as before, but both spies are gone and the trail stays empty.
    Key(VK_TAB);
    EXPECT_EQ(FocusName(), "Edit3");
    EXPECT_EQ(trail, TNotices{});
}

TEST_F(TeardownTest, PerformReturnsWhatTheWindowProcedureLeavesInTheResult)
{
    const TWindowProcSpy answer(Form1, [](TMessage& message, const TWndMethod& next) {
        // The result is written after the form's handling, which could otherwise overwrite it.
        next(message);
        if (message.Msg == WM_USER + 1)
            message.Result = static_cast<LRESULT>(message.WParam + static_cast<WPARAM>(message.LParam));
    });
    // The spy adds both parameters, 40 + 2 = 42; the next message number is not its own, so the
    // result stays 0.
    EXPECT_EQ(Form1->Perform(WM_USER + 1, 40, 2), 42);
    EXPECT_EQ(Form1->Perform(WM_USER + 2, 40, 2), 0);
}
