/*
 * Checks which messages make TTallywatch call its OnCatchEvent handler and what the handler gets
 * to see. The component sits in front of the form's window procedure, lets the procedure behind it
 * handle the message, and then judges CM_FOCUSCHANGED and CM_CHANGED by the component they name.
 * It also remembers whether the focus was last inside the watched set, since leaving the set fires
 * too. Some tests move the focus, press keys or set texts; others send the notifications by hand,
 * which changes what the component remembers without moving the real focus.
 */
#include "tests/watch/WatchedForm.h"

#include "platform/controls/Messages.h"
#include "tests/support/InputDriver.h"
#include "tests/support/WindowProcSpy.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Holds no method, so assigning it takes the handler away.
TOnTallywatch NoHandler;

class Firing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the form is shown, so the first focus, which goes to Edit1, is caught as
        // well. Tests therefore start with the focus inside, and clear the list before they count.
        W.Tallywatch1->SetOnCatchEvent(C.Handler());
        W.ShowAndActivate();
    }

    // Fires at most once: the catch, or nullptr.
    const TCatches::TCatch* PerformOnce(std::uint32_t msg, LPARAM lParam)
    {
        C.List.clear();
        W.Form1->Perform(msg, 0, lParam);
        EXPECT_LE(C.List.size(), 1u);
        // Points into the list, so it can be read until the next call clears that list.
        return C.List.empty() ? nullptr : &C.List.front();
    }

    // The component fires on a move to an unwatched control exactly when the focus was inside.
    bool FocusInside()
    {
        // Asking changes the answer: the component now takes the focus to be on Edit4, so a second
        // call would give false.
        return PerformOnce(CM_FOCUSCHANGED, ParamOf(W.Edit4)) != nullptr;
    }

    void SetFocusInside(bool inside)
    {
        // Sends just the notification. The control that really has the focus keeps it, which lets
        // a test combine either state with any focused control.
        W.Form1->Perform(CM_FOCUSCHANGED, 0, ParamOf(inside ? static_cast<TControl*>(W.Edit1) : W.Edit4));
    }

    TWatchedForm W;
    TCatches C;
};

TEST_F(Firing, FocusMovesFireWhenTheyEnterMoveWithinOrLeaveTheWatchedSet)
{
    W.Edit1->SetFocus();
    struct TStep {
        TWinControl* To;
        bool Fires;
    };
    // The steps run on from one another, starting at Edit1. Edit4 to RadioGroup1 stays outside the
    // set and is silent; Edit3 to Edit3 is no move at all.
    for (const TStep& step : {
             TStep{W.Edit2, true},
             TStep{W.Edit4, true},
             TStep{W.RadioGroup1, false},
             TStep{W.Edit3, true},
             TStep{W.Edit3, false},
             TStep{W.Edit1, true},
         }) {
        C.List.clear();
        TWinControl* activeDuring = nullptr;
        bool focusedDuring = false;
        // Looks at the form from inside the handler: by then the form's own handling is done, so
        // the new control is already active and focused.
        C.During = [&](const TMessage&) {
            activeDuring = W.Form1->ActiveControl();
            focusedDuring = step.To->Focused();
        };
        step.To->SetFocus();
        const std::string to = step.To->Name();
        ASSERT_EQ(C.List.size(), step.Fires ? 1u : 0u) << to;
        if (!step.Fires)
            continue;
        const TCatches::TCatch& caught = C.List.front();
        EXPECT_EQ(caught.Sender, W.Tallywatch1) << to;
        EXPECT_EQ(caught.Msg.Msg, CM_FOCUSCHANGED) << to;
        EXPECT_EQ(caught.Msg.WParam, 0u) << to;
        EXPECT_EQ(caught.Msg.LParam, ParamOf(step.To)) << to;
        EXPECT_EQ(activeDuring, step.To) << to;
        EXPECT_TRUE(focusedDuring) << to;
    }
}

TEST_F(Firing, TabFiresAtTheWatchedSetAndTypingInTheFocusedEditDoesNot)
{
    ASSERT_TRUE(W.Edit1->Focused());
    struct TKey {
        LPARAM Modifiers;
        TWinControl* To;
        bool Fires;
    };
    // Plain Tab goes once around the form, from Edit1 back to Edit1; with Shift it then goes
    // backwards and ends in Edit3, where the typing below lands.
    for (const TKey& key : {
             TKey{0, W.Edit2, true},
             TKey{0, W.Edit3, true},
             TKey{0, W.Edit4, true},
             TKey{0, W.RadioGroup1, false},
             TKey{0, W.Edit1, true},
             TKey{KEY_SHIFT, W.RadioGroup1, true},
             TKey{KEY_SHIFT, W.Edit4, false},
             TKey{KEY_SHIFT, W.Edit3, true},
         }) {
        C.List.clear();
        KeyClick(VK_TAB, key.Modifiers);
        const std::string to = key.To->Name();
        // The radio group hands the focus on to its selected button.
        TWinControl* active = W.Form1->ActiveControl();
        ASSERT_TRUE(active == key.To || active->Parent() == key.To) << to;
        ASSERT_EQ(C.List.size(), key.Fires ? 1u : 0u) << to;
        if (key.Fires) {
            EXPECT_EQ(C.List.front().Msg.LParam, ParamOf(active)) << to;
        }
    }

    C.List.clear();
    TypeText("12");
    EXPECT_EQ(W.Edit3->Text(), "12") << "entered by Tab, the whole text was selected";
    // Typing changes a watched edit, but that edit has the focus, and such changes do not fire.
    EXPECT_TRUE(C.List.empty());
}

TEST_F(Firing, NotificationsFireByTheirSenderAndWhetherTheFocusWasInside)
{
    // Edit3 really has the focus for the whole table, so Edit1 and Edit2 stand for watched
    // controls without it and Edit3 for the one that holds it.
    W.Edit3->SetFocus();
    TForm elsewhere(nullptr);
    // These three bear watched names but belong to another form. They show that an entry is
    // matched by name and not by address, and how much the kind of component matters.
    TEdit* namesake = NewEdit(&elsewhere, &elsewhere, "Edit2", 0);
    auto* windowless = new TLabel(&elsewhere);
    windowless->SetName("Edit1");
    auto* plain = new TComponent(&elsewhere);
    plain->SetName("Edit3");
    struct TCase {
        std::string_view What;
        bool InsideBefore;
        std::uint32_t Msg;
        LPARAM Param;
        bool Fires;
        bool InsideAfter;
    };
    // A focus notification fires when it names a watched component or when the focus was inside
    // before, and it updates that state. A change fires when it names a watched windowed control
    // without the focus, and leaves the state alone. So the label called Edit1 fires when the
    // focus goes to it but not when it changes.
    for (const TCase& c : {
             TCase{"focus enters a watched control", false, CM_FOCUSCHANGED, ParamOf(W.Edit1), true, true},
             TCase{"focus goes to an unwatched control", false, CM_FOCUSCHANGED, ParamOf(W.Edit4), false, false},
             TCase{"focus goes to the window itself", false, CM_FOCUSCHANGED, ParamOf(W.Form1), false, false},
             TCase{"focus goes to a control bearing a watched name", false, CM_FOCUSCHANGED, ParamOf(namesake), true, true},
             TCase{"focus goes to a component without a window bearing a watched name", false, CM_FOCUSCHANGED, ParamOf(windowless), true, true},
             TCase{"focus goes to a component that is no control, bearing a watched name", false, CM_FOCUSCHANGED, ParamOf(plain), true, true},
             TCase{"focus moves within the watched set", true, CM_FOCUSCHANGED, ParamOf(W.Edit2), true, true},
             TCase{"focus leaves for an unwatched control", true, CM_FOCUSCHANGED, ParamOf(W.RadioGroup1), true, false},
             TCase{"focus leaves for the window itself", true, CM_FOCUSCHANGED, ParamOf(W.Form1), true, false},
             TCase{"focus leaves for a control without a window", true, CM_FOCUSCHANGED, ParamOf(W.Label4), true, false},
             TCase{"a watched control without the focus changes", false, CM_CHANGED, ParamOf(W.Edit1), true, false},
             TCase{"a watched control without the focus changes, inside", true, CM_CHANGED, ParamOf(W.Edit2), true, true},
             TCase{"the watched control holding the focus changes", false, CM_CHANGED, ParamOf(W.Edit3), false, false},
             TCase{"an unwatched control changes", true, CM_CHANGED, ParamOf(W.Edit4), false, true},
             TCase{"a control without a window bearing a watched name changes", false, CM_CHANGED, ParamOf(windowless), false, false},
             TCase{"a component that is no control, bearing a watched name", true, CM_CHANGED, ParamOf(plain), false, true},
             TCase{"a change naming nothing", false, CM_CHANGED, 0, false, false},
             TCase{"another message naming a watched control", false, WM_USER, ParamOf(W.Edit1), false, false},
             TCase{"a neighbour of the notifications naming a watched control", true, CM_CHANGED + 1, ParamOf(W.Edit1), false, true},
         }) {
        SetFocusInside(c.InsideBefore);
        const TCatches::TCatch* caught = PerformOnce(c.Msg, c.Param);
        EXPECT_EQ(caught != nullptr, c.Fires) << c.What;
        if (caught != nullptr) {
            EXPECT_EQ(caught->Sender, W.Tallywatch1) << c.What;
            EXPECT_EQ(caught->Msg.Msg, c.Msg) << c.What;
            EXPECT_EQ(caught->Msg.WParam, 0u) << c.What;
            EXPECT_EQ(caught->Msg.LParam, c.Param) << c.What;
        }
        // Comes last, because the probe clears the list that caught points into and moves the
        // remembered focus outside.
        EXPECT_EQ(FocusInside(), c.InsideAfter) << c.What;
    }
}

TEST(FirstFocus, IntoAnUnwatchedControlDoesNotFire)
{
    TWatchedForm w;
    TCatches catches;
    w.Tallywatch1->SetOnCatchEvent(catches.Handler());
    // Makes Edit4 first in the tab order, so it takes the focus when the form is shown.
    w.Edit4->SetTabOrder(0);
    w.ShowAndActivate();
    EXPECT_TRUE(w.Edit4->Focused());
    EXPECT_TRUE(catches.List.empty());
    w.Edit1->SetFocus();
    EXPECT_EQ(catches.List.size(), 1u);
}

TEST(FirstFocus, IntoAWatchedControlFires)
{
    TWatchedForm w;
    TCatches catches;
    w.Tallywatch1->SetOnCatchEvent(catches.Handler());
    w.ShowAndActivate();
    EXPECT_TRUE(w.Edit1->Focused());
    // Nothing had the focus before, so the first focus counts as entering the set.
    ASSERT_EQ(catches.List.size(), 1u);
    EXPECT_EQ(catches.List[0].Msg.LParam, ParamOf(w.Edit1));
}

TEST_F(Firing, ProgramChangesFireOnlyForWatchedEditsWithoutTheFocus)
{
    W.Edit1->SetFocus();
    std::string shownDuring;
    // The parameter holds the sender's address as a TObject, so it is turned back into that type
    // before the cast to TControl. The text read here shows that the change is complete when the
    // handler runs.
    C.During = [&](const TMessage& msg) { shownDuring = dynamic_cast<TControl*>(reinterpret_cast<TObject*>(msg.LParam))->Text(); };
    struct TChange {
        std::string_view What;
        TControl* Control;
        std::string Text;
        bool Fires;
    };
    // The second "7" is silent because the text stays the same. Edit4 changes without having the
    // focus, but it is not watched.
    for (const TChange& change : {
             TChange{"the focused watched edit", W.Edit1, "5", false},
             TChange{"a watched edit without the focus", W.Edit2, "7", true},
             TChange{"the same text again", W.Edit2, "7", false},
             TChange{"an unwatched edit", W.Edit4, "12", false},
         }) {
        C.List.clear();
        change.Control->SetText(change.Text);
        ASSERT_EQ(C.List.size(), change.Fires ? 1u : 0u) << change.What;
        if (change.Fires) {
            EXPECT_EQ(C.List.front().Msg.Msg, CM_CHANGED);
            EXPECT_EQ(C.List.front().Msg.LParam, ParamOf(change.Control));
            EXPECT_EQ(shownDuring, change.Text);
        }
    }
    C.List.clear();
    // The group is not in the list, so its change is silent although it lacks the focus.
    W.RadioGroup1->SetItemIndex(2);
    EXPECT_TRUE(C.List.empty());
}

TEST_F(Firing, TheHandlerWritesIntoItsOwnCopy)
{
    // A procedure under the component's that answers, as a window's own handling may.
    TWindowProcSpy answering(W.Form1, [](TMessage& message, const TWndMethod& next) {
        next(message);
        message.Result = 7;
    });
    // Built after the spy and so in front of it: the spy's answer of 7 is there before this watch
    // fires.
    auto* watch = new TTallywatch(W.Form1);
    Watch(*watch, {W.Edit1});
    struct TWriting {
        void Caught(TObject*, TMessage msg)
        {
            Seen = msg;
            // If the handler were given the sender's message itself, this 99 would replace the 7
            // that Perform is expected to return below.
            msg.Result = 99;
            msg.LParam = 0;
        }
        TMessage Seen;
    } writing;
    watch->SetOnCatchEvent(Method<&TWriting::Caught>(&writing));
    // Moves the real focus away from Edit1, since the CM_CHANGED sent below would not fire for the
    // control that holds it.
    W.Edit4->SetFocus();

    EXPECT_EQ(W.Form1->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit1)), 7);
    EXPECT_EQ(writing.Seen.Msg, CM_FOCUSCHANGED);
    EXPECT_EQ(writing.Seen.Result, 7);
    EXPECT_EQ(writing.Seen.LParam, ParamOf(W.Edit1));
    EXPECT_EQ(W.Form1->Perform(CM_CHANGED, 0, ParamOf(W.Edit1)), 7);
    EXPECT_EQ(writing.Seen.Msg, CM_CHANGED);
    delete watch;
    // The watch puts back the procedure it found, which is the spy's and not the form's own.
    EXPECT_EQ(W.Form1->WindowProc(), answering.Procedure());
}

// The remembered state has to follow the focus even with no handler to call; otherwise one
// assigned later would have the next move judged by an outdated state.
TEST_F(Firing, WithoutAHandlerFocusInsideStillFollowsTheFocus)
{
    W.Tallywatch1->SetOnCatchEvent(NoHandler);
    W.Edit2->SetFocus();
    W.Tallywatch1->SetOnCatchEvent(C.Handler());
    EXPECT_TRUE(FocusInside());

    W.Tallywatch1->SetOnCatchEvent(NoHandler);
    W.Edit2->SetFocus();
    W.Edit4->SetFocus();
    W.Tallywatch1->SetOnCatchEvent(C.Handler());
    EXPECT_FALSE(FocusInside());
}

TEST_F(Firing, ANestedNotificationSeesTheNewFocusInside)
{
    SetFocusInside(false);
    int depth = 0;
    std::vector<int> depths;
    C.During = [&](const TMessage&) {
        depths.push_back(depth);
        // Sent from the outermost call alone. Edit4 is unwatched, so this fires just because the
        // state was already set to inside before the handler was called.
        if (depth++ == 0)
            W.Form1->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit4));
        --depth;
    };
    W.Form1->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit1));
    // Had the state been updated after the handler, the nested move would have gone unnoticed and
    // the result would be {0}.
    EXPECT_EQ(depths, (std::vector<int>{0, 1}));
}

TEST_F(Firing, AnErrorFromTheHandlerReachesTheSenderAfterFocusInsideMoved)
{
    SetFocusInside(false);
    C.During = [](const TMessage&) { throw EInvalidOperation("from the handler"); };
    EXPECT_THROW(W.Form1->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit1)), EInvalidOperation);
    // The probe below fires the handler once more, which would throw again.
    C.During = nullptr;
    EXPECT_TRUE(FocusInside());
}

TEST_F(Firing, AnErrorFromThePreviousProcedurePassesThroughAndNothingMoves)
{
    bool fail = false;
    // Hooked in before the watch is built, so it is the procedure the watch calls first. It lets
    // everything through until fail is set.
    const TWindowProcSpy failing(W.Form1, [&fail](TMessage& message, const TWndMethod& next) {
        if (fail)
            throw EInvalidOperation("from the window");
        next(message);
    });
    auto watch = std::unique_ptr<TTallywatch>(new TTallywatch(W.Form1));
    Watch(*watch, {W.Edit1});
    TCatches catches;
    watch->SetOnCatchEvent(catches.Handler());

    fail = true;
    // The error arrives before the watch has judged the message, so there is no catch and the
    // remembered state stays as it was.
    EXPECT_THROW(W.Form1->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit1)), EInvalidOperation);
    EXPECT_THROW(W.Form1->Perform(CM_CHANGED, 0, ParamOf(W.Edit1)), EInvalidOperation);
    fail = false;
    EXPECT_TRUE(catches.List.empty());
    // Would fire if the failed move to Edit1 had been remembered. A new watch starts outside, even
    // though Edit1 had the focus when it was built.
    W.Form1->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit4));
    EXPECT_TRUE(catches.List.empty()) << "FocusInside stayed false";
    // Destroyed here while its handler's target still stands; catches is declared later and would
    // otherwise go first.
    watch.reset();
}

TEST_F(Firing, AWatchedEditRemovedWhileTheFormLivesIsNeverReferredToAgain)
{
    W.Edit1->SetFocus();
    delete W.Edit2;
    // The edit's entry leaves the list together with the edit.
    EXPECT_EQ(W.Tallywatch1->Controls()->Count(), 2);
    C.List.clear();
    // Three catches follow: a move from Edit1 to Edit3 within the set, the move out to Edit4, and
    // a change of Edit1, which no longer has the focus.
    W.Edit3->SetFocus();
    W.Edit4->SetFocus();
    W.Edit1->SetText("3");
    ASSERT_EQ(C.List.size(), 3u);
    EXPECT_EQ(C.List[0].Msg.LParam, ParamOf(W.Edit3));
    EXPECT_EQ(C.List[1].Msg.LParam, ParamOf(W.Edit4));
    EXPECT_EQ(C.List[2].Msg.LParam, ParamOf(W.Edit1));

    // Bears the removed edit's name. As the entry is gone, the name no longer matches, and moving
    // here from Edit4 is silent.
    TEdit* successor = NewEdit(W.Form1, W.Form1, "Edit2", 32);
    C.List.clear();
    successor->SetFocus();
    EXPECT_TRUE(C.List.empty());
}

}
