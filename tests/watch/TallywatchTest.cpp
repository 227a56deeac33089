#include "tests/watch/WatchedForm.h"

#include "platform/controls/Messages.h"
#include "tests/support/InputDriver.h"
#include "tests/support/WindowProcSpy.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

TOnTallywatch NoHandler;

class Firing : public ::testing::Test {
protected:
    void SetUp() override
    {
        W.Tallywatch1->SetOnCatchEvent(C.Handler());
        W.ShowAndActivate();
    }

    // Fires at most once: the catch, or nullptr.
    const TCatches::TCatch* PerformOnce(std::uint32_t msg, LPARAM lParam)
    {
        C.List.clear();
        W.Form->Perform(msg, 0, lParam);
        EXPECT_LE(C.List.size(), 1u);
        return C.List.empty() ? nullptr : &C.List.front();
    }

    // The component fires on a move to an unwatched control exactly when the focus was inside.
    bool FocusInside()
    {
        return PerformOnce(CM_FOCUSCHANGED, ParamOf(W.Edit4)) != nullptr;
    }

    void SetFocusInside(bool inside)
    {
        W.Form->Perform(CM_FOCUSCHANGED, 0, ParamOf(inside ? static_cast<TControl*>(W.Edit1) : W.Edit4));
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
        C.During = [&](const TMessage&) {
            activeDuring = W.Form->ActiveControl();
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
        TWinControl* active = W.Form->ActiveControl();
        ASSERT_TRUE(active == key.To || active->Parent() == key.To) << to;
        ASSERT_EQ(C.List.size(), key.Fires ? 1u : 0u) << to;
        if (key.Fires) {
            EXPECT_EQ(C.List.front().Msg.LParam, ParamOf(active)) << to;
        }
    }

    C.List.clear();
    TypeText("12");
    EXPECT_EQ(W.Edit3->Text(), "12") << "entered by Tab, the whole text was selected";
    EXPECT_TRUE(C.List.empty());
}

TEST_F(Firing, NotificationsFireByTheirSenderAndWhetherTheFocusWasInside)
{
    W.Edit3->SetFocus();
    TForm elsewhere(nullptr);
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
    for (const TCase& c : {
             TCase{"focus enters a watched control", false, CM_FOCUSCHANGED, ParamOf(W.Edit1), true, true},
             TCase{"focus goes to an unwatched control", false, CM_FOCUSCHANGED, ParamOf(W.Edit4), false, false},
             TCase{"focus goes to the window itself", false, CM_FOCUSCHANGED, ParamOf(W.Form), false, false},
             TCase{"focus goes to a control bearing a watched name", false, CM_FOCUSCHANGED, ParamOf(namesake), true, true},
             TCase{"focus goes to a component without a window bearing a watched name", false, CM_FOCUSCHANGED, ParamOf(windowless), true, true},
             TCase{"focus goes to a component that is no control, bearing a watched name", false, CM_FOCUSCHANGED, ParamOf(plain), true, true},
             TCase{"focus moves within the watched set", true, CM_FOCUSCHANGED, ParamOf(W.Edit2), true, true},
             TCase{"focus leaves for an unwatched control", true, CM_FOCUSCHANGED, ParamOf(W.RadioGroup1), true, false},
             TCase{"focus leaves for the window itself", true, CM_FOCUSCHANGED, ParamOf(W.Form), true, false},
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
        EXPECT_EQ(FocusInside(), c.InsideAfter) << c.What;
    }
}

TEST(FirstFocus, IntoAnUnwatchedControlDoesNotFire)
{
    TWatchedForm w;
    TCatches catches;
    w.Tallywatch1->SetOnCatchEvent(catches.Handler());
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
    ASSERT_EQ(catches.List.size(), 1u);
    EXPECT_EQ(catches.List[0].Msg.LParam, ParamOf(w.Edit1));
}

TEST_F(Firing, ProgramChangesFireOnlyForWatchedEditsWithoutTheFocus)
{
    W.Edit1->SetFocus();
    std::string shownDuring;
    C.During = [&](const TMessage& msg) { shownDuring = dynamic_cast<TControl*>(reinterpret_cast<TObject*>(msg.LParam))->Text(); };
    struct TChange {
        std::string_view What;
        TControl* Control;
        std::string Text;
        bool Fires;
    };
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
    W.RadioGroup1->SetItemIndex(2);
    EXPECT_TRUE(C.List.empty());
}

TEST_F(Firing, TheHandlerWritesIntoItsOwnCopy)
{
    // A procedure under the component's that answers, as a window's own handling may.
    TWindowProcSpy answering(W.Form, [](TMessage& message, const TWndMethod& next) {
        next(message);
        message.Result = 7;
    });
    auto* watch = new TTallywatch(W.Form);
    Watch(*watch, {W.Edit1});
    struct TWriting {
        void Caught(TObject*, TMessage msg)
        {
            Seen = msg;
            msg.Result = 99;
            msg.LParam = 0;
        }
        TMessage Seen;
    } writing;
    watch->SetOnCatchEvent(Method<&TWriting::Caught>(&writing));
    W.Edit4->SetFocus();

    EXPECT_EQ(W.Form->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit1)), 7);
    EXPECT_EQ(writing.Seen.Msg, CM_FOCUSCHANGED);
    EXPECT_EQ(writing.Seen.Result, 7);
    EXPECT_EQ(writing.Seen.LParam, ParamOf(W.Edit1));
    EXPECT_EQ(W.Form->Perform(CM_CHANGED, 0, ParamOf(W.Edit1)), 7);
    EXPECT_EQ(writing.Seen.Msg, CM_CHANGED);
    delete watch;
    EXPECT_EQ(W.Form->WindowProc(), answering.Procedure());
}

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
        if (depth++ == 0)
            W.Form->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit4));
        --depth;
    };
    W.Form->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit1));
    EXPECT_EQ(depths, (std::vector<int>{0, 1}));
}

TEST_F(Firing, AnErrorFromTheHandlerReachesTheSenderAfterFocusInsideMoved)
{
    SetFocusInside(false);
    C.During = [](const TMessage&) { throw EInvalidOperation("from the handler"); };
    EXPECT_THROW(W.Form->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit1)), EInvalidOperation);
    C.During = nullptr;
    EXPECT_TRUE(FocusInside());
}

TEST_F(Firing, AnErrorFromThePreviousProcedurePassesThroughAndNothingMoves)
{
    bool fail = false;
    const TWindowProcSpy failing(W.Form, [&fail](TMessage& message, const TWndMethod& next) {
        if (fail)
            throw EInvalidOperation("from the window");
        next(message);
    });
    auto watch = std::unique_ptr<TTallywatch>(new TTallywatch(W.Form));
    Watch(*watch, {W.Edit1});
    TCatches catches;
    watch->SetOnCatchEvent(catches.Handler());

    fail = true;
    EXPECT_THROW(W.Form->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit1)), EInvalidOperation);
    EXPECT_THROW(W.Form->Perform(CM_CHANGED, 0, ParamOf(W.Edit1)), EInvalidOperation);
    fail = false;
    EXPECT_TRUE(catches.List.empty());
    W.Form->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit4));
    EXPECT_TRUE(catches.List.empty()) << "FocusInside stayed false";
    watch.reset();
}

TEST_F(Firing, AWatchedEditRemovedWhileTheFormLivesIsNeverReferredToAgain)
{
    W.Edit1->SetFocus();
    delete W.Edit2;
    EXPECT_EQ(W.Tallywatch1->Controls()->Count(), 2);
    C.List.clear();
    W.Edit3->SetFocus();
    W.Edit4->SetFocus();
    W.Edit1->SetText("3");
    ASSERT_EQ(C.List.size(), 3u);
    EXPECT_EQ(C.List[0].Msg.LParam, ParamOf(W.Edit3));
    EXPECT_EQ(C.List[1].Msg.LParam, ParamOf(W.Edit4));
    EXPECT_EQ(C.List[2].Msg.LParam, ParamOf(W.Edit1));

    TEdit* successor = NewEdit(W.Form, W.Form, "Edit2", 32);
    C.List.clear();
    successor->SetFocus();
    EXPECT_TRUE(C.List.empty());
}

class Chain : public ::testing::Test {
protected:
    TWatchedForm W;
    TWndMethod Own = Method<&TControl::WndProc>(static_cast<TControl*>(W.Form));
};

TEST(Construction, WithoutAnOwnerIsRefused)
{
    EXPECT_THROW(TTallywatch(nullptr), EComponentError);
}

TEST(Construction, AnOwnerThatIsNoScrollingWindowIsAnInvalidCast)
{
    TForm form(nullptr);
    TEdit* edit = NewEdit(&form, &form, "Edit1", 0);
    const TWndMethod own = edit->WindowProc();
    try {
        new TTallywatch(edit);
        ADD_FAILURE() << "constructed";
    } catch (const EInvalidCast& e) {
        EXPECT_EQ(e.Message(), "Invalid class typecast");
    }
    EXPECT_EQ(edit->WindowProc(), own);
    EXPECT_EQ(edit->ComponentCount(), 0);
    EXPECT_EQ(form.ComponentCount(), 1);
}

TEST(Construction, AnOwnerInDesignStateIsNeverIntercepted)
{
    TForm form(nullptr);
    TEdit* edit = NewEdit(&form, &form, "Edit1", 0);
    form.SetDesigning(true);
    const TWndMethod own = form.WindowProc();
    auto* watch = new TTallywatch(&form);
    Watch(*watch, {edit});
    TCatches catches;
    watch->SetOnCatchEvent(catches.Handler());
    EXPECT_EQ(form.WindowProc(), own);
    form.Perform(CM_FOCUSCHANGED, 0, ParamOf(edit));
    form.Perform(CM_CHANGED, 0, ParamOf(edit));
    EXPECT_TRUE(catches.List.empty());
    delete watch;
    EXPECT_EQ(form.WindowProc(), own);
}

TEST_F(Chain, TwoComponentsFireEarliestFirstAndComeApartInReverseOrder)
{
    auto* second = new TTallywatch(W.Form);
    second->SetName("Tallywatch2");
    Watch(*second, {W.Edit1});
    TCatches catches;
    W.Tallywatch1->SetOnCatchEvent(catches.Handler());
    second->SetOnCatchEvent(catches.Handler());
    W.ShowAndActivate();
    W.Edit4->SetFocus();
    catches.List.clear();

    W.Edit1->SetFocus();
    ASSERT_EQ(catches.List.size(), 2u);
    EXPECT_EQ(catches.List[0].Sender, W.Tallywatch1);
    EXPECT_EQ(catches.List[1].Sender, second);

    delete second;
    EXPECT_EQ(W.Form->WindowProc(), Method<&TTallywatch::WatchWindowProc>(W.Tallywatch1));
    delete W.Tallywatch1;
    EXPECT_EQ(W.Form->WindowProc(), Own);
}

TEST_F(Chain, DestroyedOutOfOrderTheChainStaysWhole)
{
    std::vector<TTallywatch*> watches{W.Tallywatch1};
    for (std::string_view name : {"Tallywatch2", "Tallywatch3"}) {
        auto* watch = new TTallywatch(W.Form);
        watch->SetName(name);
        Watch(*watch, {W.Edit1});
        watches.push_back(watch);
    }
    TCatches catches;
    for (TTallywatch* watch : watches)
        watch->SetOnCatchEvent(catches.Handler());
    W.ShowAndActivate();
    W.Edit4->SetFocus();

    delete watches[1];
    catches.List.clear();
    W.Edit1->SetFocus();
    ASSERT_EQ(catches.List.size(), 2u);
    EXPECT_EQ(catches.List[0].Sender, watches[0]);
    EXPECT_EQ(catches.List[1].Sender, watches[2]);
    EXPECT_EQ(W.Form->ActiveControl(), W.Edit1);

    delete watches[0];
    catches.List.clear();
    W.Edit4->SetFocus();
    ASSERT_EQ(catches.List.size(), 1u);
    EXPECT_EQ(catches.List[0].Sender, watches[2]);
    EXPECT_EQ(W.Form->WindowProc(), Method<&TTallywatch::WatchWindowProc>(watches[2]));

    delete watches[2];
    EXPECT_EQ(W.Form->WindowProc(), Own);
}

TEST_F(Chain, AProcedureOfUnknownOriginInFrontIsDroppedAsTheWindowsOwnComesBack)
{
    struct TForeign {
        void Proc(TMessage& message) { Saved(message); }
        TWndMethod Saved;
    } foreign{W.Form->WindowProc()};
    W.Form->SetWindowProc(Method<&TForeign::Proc>(&foreign));
    delete W.Tallywatch1;
    EXPECT_EQ(W.Form->WindowProc(), Own);
}

// Dropping the foreign procedure drops the later component with it; that component
// must not put the foreign procedure, which still calls the destroyed one, back later.
TEST_F(Chain, AProcedureOfUnknownOriginBetweenTwoComponentsIsNeverPutBack)
{
    struct TForeign {
        void Proc(TMessage& message)
        {
            ++Calls;
            Saved(message);
        }
        TWndMethod Saved;
        int Calls = 0;
    } foreign{W.Form->WindowProc()};
    W.Form->SetWindowProc(Method<&TForeign::Proc>(&foreign));
    auto* second = new TTallywatch(W.Form);
    Watch(*second, {W.Edit1});
    TCatches catches;
    second->SetOnCatchEvent(catches.Handler());

    delete W.Tallywatch1;
    EXPECT_EQ(W.Form->WindowProc(), Own);
    W.Form->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit1));
    EXPECT_TRUE(catches.List.empty()) << "the later component left the window with the foreign procedure";
    delete second;
    EXPECT_EQ(W.Form->WindowProc(), Own);
    W.Form->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit1));
    EXPECT_EQ(foreign.Calls, 0);
}

// Two chained watches, Tallywatch1 hooked first and Tallywatch2 in front of it, taken
// through removals from the window's components and destructions in every order.
struct TChainStep {
    enum TAction { Leave, TakeOver, Return, Destroy, DestroyWindow };
    TAction Action;
    int Watch;
    // The watches that fire, in order, when the focus then enters a watched control.
    std::vector<int> Firing;
};

struct TChainOrder {
    const char* What;
    std::vector<TChainStep> Steps;
};

void PrintTo(const TChainOrder& order, std::ostream* out)
{
    *out << order.What;
}

class ChainOrder : public Chain, public testing::WithParamInterface<TChainOrder> {};

TEST_P(ChainOrder, NoDestroyedWatchIsCalledAndTheLiveOnesGoOnFiring)
{
    auto* second = new TTallywatch(W.Form);
    second->SetName("Tallywatch2");
    Watch(*second, {W.Edit1});
    std::vector<TTallywatch*> watches{W.Tallywatch1, second};
    // Senders are compared as addresses, so that a destroyed watch that fired is seen
    // without being read.
    const std::vector<std::uintptr_t> addresses{reinterpret_cast<std::uintptr_t>(watches[0]),
                                                reinterpret_cast<std::uintptr_t>(watches[1])};
    TCatches catches;
    for (TTallywatch* watch : watches)
        watch->SetOnCatchEvent(catches.Handler());
    TForm elsewhere(nullptr);

    for (const TChainStep& step : GetParam().Steps) {
        TTallywatch*& watch = watches[static_cast<std::size_t>(step.Watch - 1)];
        switch (step.Action) {
        case TChainStep::Leave:
            W.Form->RemoveComponent(watch);
            break;
        case TChainStep::TakeOver:
            elsewhere.InsertComponent(watch);
            break;
        case TChainStep::Return:
            W.Form->InsertComponent(watch);
            break;
        case TChainStep::Destroy:
            delete watch;
            watch = nullptr;
            break;
        case TChainStep::DestroyWindow:
            for (TTallywatch*& owned : watches)
                if (owned != nullptr && owned->Owner() == W.Form)
                    owned = nullptr;
            delete W.Form;
            W.Form = nullptr;
            break;
        }
        if (W.Form == nullptr)
            continue;
        catches.List.clear();
        W.Form->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit1));
        std::vector<int> fired;
        for (const TCatches::TCatch& caught : catches.List) {
            const auto sender = reinterpret_cast<std::uintptr_t>(caught.Sender);
            fired.push_back(sender == addresses[0] ? 1 : sender == addresses[1] ? 2 : 0);
        }
        EXPECT_EQ(fired, step.Firing) << "after step " << (&step - GetParam().Steps.data()) + 1;
    }

    if (W.Form != nullptr) {
        EXPECT_EQ(W.Form->WindowProc(), Own);
        return;
    }
    // A watch that outlived its window keeps its entries, but none refers to a control.
    for (TTallywatch* watch : watches) {
        if (watch == nullptr)
            continue;
        for (int i = 0; i < watch->Controls()->Count(); ++i)
            EXPECT_EQ(watch->Controls()->Items(i)->Control(), nullptr);
        EXPECT_EQ(watch->Sum(), 0.0);
    }
}

using enum TChainStep::TAction;

INSTANTIATE_TEST_SUITE_P(Orders, ChainOrder,
    testing::Values(
        TChainOrder{"TheLaterLeavesThenTheFirstGoesThenTheLater", {{Leave, 2, {1, 2}}, {Destroy, 1, {2}}, {Destroy, 2, {}}}},
        TChainOrder{"TheLaterIsTakenOverThenTheFirstGoesThenTheLater", {{TakeOver, 2, {1, 2}}, {Destroy, 1, {2}}, {Destroy, 2, {}}}},
        TChainOrder{"TheLaterLeavesAndGoesFirst", {{Leave, 2, {1, 2}}, {Destroy, 2, {1}}, {Destroy, 1, {}}}},
        TChainOrder{"TheFirstLeavesThenTheFirstGoesThenTheLater", {{Leave, 1, {1, 2}}, {Destroy, 1, {2}}, {Destroy, 2, {}}}},
        TChainOrder{"TheFirstIsTakenOverThenTheLaterGoesThenTheFirst", {{TakeOver, 1, {1, 2}}, {Destroy, 2, {1}}, {Destroy, 1, {}}}},
        TChainOrder{"BothLeaveThenGoFirstToLast", {{Leave, 1, {1, 2}}, {TakeOver, 2, {1, 2}}, {Destroy, 1, {2}}, {Destroy, 2, {}}}},
        TChainOrder{"TheLaterLeavesThenIsTakenOverThenTheFirstGoes", {{Leave, 2, {1, 2}}, {TakeOver, 2, {1, 2}}, {Destroy, 1, {2}}, {Destroy, 2, {}}}},
        TChainOrder{"TheLaterLeavesAndComesBackThenTheFirstGoesThenTheWindow", {{Leave, 2, {1, 2}}, {Return, 2, {1, 2}}, {Destroy, 1, {2}}, {DestroyWindow, 0, {}}}},
        TChainOrder{"TheFirstLeavesAndComesBackThenTheWindowGoes", {{Leave, 1, {1, 2}}, {Return, 1, {1, 2}}, {DestroyWindow, 0, {}}}},
        TChainOrder{"TheLaterLeavesThenTheWindowGoesBeforeIt", {{Leave, 2, {1, 2}}, {DestroyWindow, 0, {}}, {Destroy, 2, {}}}},
        TChainOrder{"TheLaterIsTakenOverThenTheWindowGoesAndTheNewOwnerDestroysIt", {{TakeOver, 2, {1, 2}}, {DestroyWindow, 0, {}}}},
        TChainOrder{"TheFirstLeavesThenTheWindowGoesBeforeIt", {{Leave, 1, {1, 2}}, {DestroyWindow, 0, {}}, {Destroy, 1, {}}}}),
    [](const testing::TestParamInfo<TChainOrder>& info) { return std::string(info.param.What); });

// Hears the owner's removal notice about the watch after the watch's own Notification,
// since it was owned before the watch.
struct TRemovalSpy : TComponent {
    using TComponent::TComponent;
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation != TOperation::opRemove || component != Watch)
            return;
        ProcDuring = Window->WindowProc();
        CountDuring = Watch->Controls() != nullptr ? Watch->Controls()->Count() : -1;
        DestroyingDuring = Watch->ComponentState().Contains(TComponentStateItem::csDestroying);
    }
    TControl* Window = nullptr;
    TTallywatch* Watch = nullptr;
    TWndMethod ProcDuring;
    int CountDuring = -2;
    bool DestroyingDuring = false;
};

TEST_F(Chain, DestructionGivesTheProcedureBackThenLeavesTheOwnerThenReleasesTheList)
{
    auto* spy = new TRemovalSpy(W.Form);
    TEdit* unnamed = NewEdit(W.Form, W.Form, "", 130);
    // Unnamed, so that the owner's notice about the watch itself matches the unnamed entry.
    auto* watch = new TTallywatch(W.Form);
    Watch(*watch, {W.Edit1, unnamed, W.Edit2});
    spy->Window = W.Form;
    spy->Watch = watch;

    delete watch;
    EXPECT_EQ(spy->ProcDuring, Method<&TTallywatch::WatchWindowProc>(W.Tallywatch1));
    EXPECT_EQ(spy->CountDuring, 2) << "the watch's own Notification walked the list once more";
    EXPECT_TRUE(spy->DestroyingDuring) << "the owner's notice tells of a component being destroyed";
}

// Under the sanitizers, any read of a destroyed control during the teardown is an error.
TEST_F(Chain, TheWindowsTeardownNeverReadsADestroyedControl)
{
    Watch(*W.Tallywatch1, {W.Edit2});
    TCatches catches;
    TTallywatch* watch = W.Tallywatch1;
    std::vector<int> counts;
    catches.During = [&](const TMessage&) {
        counts.push_back(watch->Controls()->Count());
        watch->Sum();
    };
    watch->SetOnCatchEvent(catches.Handler());
    W.ShowAndActivate();
    W.Edit2->SetFocus();
    catches.List.clear();
    delete W.Form;
    W.Form = nullptr;
    // The system window goes first, while every control still stands and is listed.
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts, std::vector<int>(counts.size(), 4));
}

}
