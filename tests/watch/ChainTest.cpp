/*
 * Checks how TTallywatch puts itself in front of its owner's window procedure and takes itself out
 * again. A new watch keeps the procedure it finds and calls it before firing, so several of them
 * form a chain that ends at the form's own procedure. The tests build such chains, destroy or move
 * their members in different orders, then send focus notifications to see which ones still fire.
 * Between steps they compare WindowProc() with the procedure that should be in front.
 */
#include "tests/watch/WatchedForm.h"

#include "platform/controls/Messages.h"
#include "tests/support/Raises.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Chain : public ::testing::Test {
protected:
    TWatchedForm W;
    // The form's procedure with no watch hooked in; finding it in WindowProc() again means that
    // the chain is empty.
    TWndMethod Own = Method<&TControl::WndProc>(static_cast<TControl*>(W.Form1));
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
    EXPECT_TRUE(Raises<EInvalidCast>([&] { new TTallywatch(edit); }, "Invalid class typecast"));
    EXPECT_EQ(edit->WindowProc(), own);
    // The constructor threw, so nothing half-built may stay among the edit's components. The
    // form's one component is the edit itself.
    EXPECT_EQ(edit->ComponentCount(), 0);
    EXPECT_EQ(form.ComponentCount(), 1);
}

TEST(Construction, AnOwnerInDesignStateIsNeverIntercepted)
{
    TForm form(nullptr);
    TEdit* edit = NewEdit(&form, &form, "Edit1", 0);
    // Set before the watch is built, so that its constructor already finds the owner in design
    // state.
    form.SetDesigning(true);
    const TWndMethod own = form.WindowProc();
    auto* watch = new TTallywatch(&form);
    Watch(*watch, {edit});
    TCatches catches;
    watch->SetOnCatchEvent(catches.Handler());
    EXPECT_EQ(form.WindowProc(), own);
    // Outside design state this notification, which names a watched edit, would fire.
    form.Perform(CM_FOCUSCHANGED, 0, ParamOf(edit));
    form.Perform(CM_CHANGED, 0, ParamOf(edit));
    EXPECT_TRUE(catches.List.empty());
    // The destructor has nothing to give back here and must leave the form's procedure alone.
    delete watch;
    EXPECT_EQ(form.WindowProc(), own);
}

TEST_F(Chain, TwoComponentsFireEarliestFirstAndComeApartInReverseOrder)
{
    auto* second = new TTallywatch(W.Form1);
    second->SetName("Tallywatch2");
    Watch(*second, {W.Edit1});
    TCatches catches;
    W.Tallywatch1->SetOnCatchEvent(catches.Handler());
    second->SetOnCatchEvent(catches.Handler());
    W.ShowAndActivate();
    W.Edit4->SetFocus();
    // Showing the form and moving on to Edit4 have already fired; those catches are dropped so
    // that the next move is counted alone.
    catches.List.clear();

    // Tallywatch2 is in front and gets the message first, but it calls Tallywatch1's procedure
    // before it fires itself. That is why the earlier component comes first in the list.
    W.Edit1->SetFocus();
    ASSERT_EQ(catches.List.size(), 2u);
    EXPECT_EQ(catches.List[0].Sender, W.Tallywatch1);
    EXPECT_EQ(catches.List[1].Sender, second);

    delete second;
    EXPECT_EQ(W.Form1->WindowProc(), Method<&TTallywatch::WatchWindowProc>(W.Tallywatch1));
    delete W.Tallywatch1;
    EXPECT_EQ(W.Form1->WindowProc(), Own);
}

TEST_F(Chain, DestroyedOutOfOrderTheChainStaysWhole)
{
    std::vector<TTallywatch*> watches{W.Tallywatch1};
    for (std::string_view name : {"Tallywatch2", "Tallywatch3"}) {
        auto* watch = new TTallywatch(W.Form1);
        watch->SetName(name);
        Watch(*watch, {W.Edit1});
        watches.push_back(watch);
    }
    TCatches catches;
    for (TTallywatch* watch : watches)
        watch->SetOnCatchEvent(catches.Handler());
    W.ShowAndActivate();
    W.Edit4->SetFocus();

    // Tallywatch3 was calling the procedure of the watch destroyed here, so it has to be linked to
    // Tallywatch1 instead. Without that the next message would run into a destroyed object.
    delete watches[1];
    catches.List.clear();
    W.Edit1->SetFocus();
    ASSERT_EQ(catches.List.size(), 2u);
    EXPECT_EQ(catches.List[0].Sender, watches[0]);
    EXPECT_EQ(catches.List[1].Sender, watches[2]);
    // The message also got through to the form's own handling, beyond both remaining watches.
    EXPECT_EQ(W.Form1->ActiveControl(), W.Edit1);

    delete watches[0];
    catches.List.clear();
    // Leaves the watched Edit1, which fires just as entering it does.
    W.Edit4->SetFocus();
    ASSERT_EQ(catches.List.size(), 1u);
    EXPECT_EQ(catches.List[0].Sender, watches[2]);
    // Tallywatch3 stays in front through both removals; what changed is the procedure it calls,
    // now the form's own.
    EXPECT_EQ(W.Form1->WindowProc(), Method<&TTallywatch::WatchWindowProc>(watches[2]));

    delete watches[2];
    EXPECT_EQ(W.Form1->WindowProc(), Own);
}

TEST_F(Chain, AProcedureOfUnknownOriginInFrontIsDroppedAsTheWindowsOwnComesBack)
{
    // Saved holds Tallywatch1's procedure. Left in front after the delete, Proc would go on
    // calling a destroyed component.
    struct TForeign {
        void Proc(TMessage& message) { Saved(message); }
        TWndMethod Saved;
    } foreign{W.Form1->WindowProc()};
    W.Form1->SetWindowProc(Method<&TForeign::Proc>(&foreign));
    delete W.Tallywatch1;
    EXPECT_EQ(W.Form1->WindowProc(), Own);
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
    } foreign{W.Form1->WindowProc()};
    W.Form1->SetWindowProc(Method<&TForeign::Proc>(&foreign));
    // From the front the chain now reads Tallywatch2, foreign, Tallywatch1, the form's own
    // procedure.
    auto* second = new TTallywatch(W.Form1);
    Watch(*second, {W.Edit1});
    TCatches catches;
    second->SetOnCatchEvent(catches.Handler());

    delete W.Tallywatch1;
    EXPECT_EQ(W.Form1->WindowProc(), Own);
    W.Form1->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit1));
    EXPECT_TRUE(catches.List.empty()) << "the later component left the window with the foreign procedure";
    // By now this component is out of the chain. Putting back the procedure it once found would
    // bring the foreign one in again, so its destructor must leave the window as it is.
    delete second;
    EXPECT_EQ(W.Form1->WindowProc(), Own);
    W.Form1->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit1));
    EXPECT_EQ(foreign.Calls, 0);
}

// Two chained watches, Tallywatch1 hooked first and Tallywatch2 in front of it, taken
// through removals from the window's components and destructions in every order.
struct TChainStep {
    // Leave takes the watch out of the form's components without destroying it, and TakeOver hands
    // it to another form. Neither ends its place in the form's chain, so it goes on firing until
    // it is destroyed.
    enum TAction { Leave, TakeOver, Return, Destroy, DestroyWindow };
    TAction Action;
    int Watch;
    // The watches that fire, in order, when the focus then enters a watched control.
    std::vector<int> Firing;
};

struct TChainOrder {
    // Also serves as the test's name, so it must be unique in the list and hold just letters,
    // digits and underscores, as googletest requires.
    const char* What;
    std::vector<TChainStep> Steps;
};

// Found by googletest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const TChainOrder& order, std::ostream* out)
{
    *out << order.What;
}

class ChainOrder : public Chain, public testing::WithParamInterface<TChainOrder> {};

TEST_P(ChainOrder, NoDestroyedWatchIsCalledAndTheLiveOnesGoOnFiring)
{
    auto* second = new TTallywatch(W.Form1);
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
    // Declared after catches and so destroyed before it: a watch taken over by this form goes
    // while its handler's target still stands.
    TForm elsewhere(nullptr);

    for (const TChainStep& step : GetParam().Steps) {
        TTallywatch*& watch = watches[static_cast<std::size_t>(step.Watch - 1)];
        switch (step.Action) {
        case TChainStep::Leave:
            W.Form1->RemoveComponent(watch);
            break;
        case TChainStep::TakeOver:
            elsewhere.InsertComponent(watch);
            break;
        case TChainStep::Return:
            W.Form1->InsertComponent(watch);
            break;
        case TChainStep::Destroy:
            delete watch;
            watch = nullptr;
            break;
        case TChainStep::DestroyWindow:
            // Deleting the form destroys the watches it still owns, so their pointers are cleared
            // while Owner() can still be asked. A watch that left or was taken over keeps its
            // pointer and outlives the window.
            for (TTallywatch*& owned : watches)
                if (owned != nullptr && owned->Owner() == W.Form1)
                    owned = nullptr;
            delete W.Form1;
            W.Form1 = nullptr;
            break;
        }
        // Without a window there is nothing to send to, so the Firing list of such a step is not
        // compared.
        if (W.Form1 == nullptr)
            continue;
        catches.List.clear();
        // A notification naming a watched control fires whether or not the focus was inside
        // before, so the state left by the previous step does not matter.
        W.Form1->Perform(CM_FOCUSCHANGED, 0, ParamOf(W.Edit1));
        std::vector<int> fired;
        for (const TCatches::TCatch& caught : catches.List) {
            const auto sender = reinterpret_cast<std::uintptr_t>(caught.Sender);
            // 0 marks a sender that is neither of the two watches, which no expected list
            // contains.
            fired.push_back(sender == addresses[0] ? 1 : sender == addresses[1] ? 2 : 0);
        }
        EXPECT_EQ(fired, step.Firing) << "after step " << (&step - GetParam().Steps.data()) + 1;
    }

    if (W.Form1 != nullptr) {
        // The orders that keep the window destroy both watches, so nothing may be left in front of
        // its own procedure.
        EXPECT_EQ(W.Form1->WindowProc(), Own);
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

// In the first order Tallywatch2 leaves the form's components, yet both fire. Destroying
// Tallywatch1 then has to relink Tallywatch2, which a search through the form's components would
// no longer find; {2} shows that it was reached.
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
        // The owner also tells of other components that go; what counts is the state at the notice
        // about the watch.
        if (operation != TOperation::opRemove || component != Watch)
            return;
        ProcDuring = Window->WindowProc();
        // -1 means that the list was already released at the notice, while the initial -2 means
        // that no notice came.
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
    auto* spy = new TRemovalSpy(W.Form1);
    TEdit* unnamed = NewEdit(W.Form1, W.Form1, "", 130);
    // Unnamed, so that the owner's notice about the watch itself matches the unnamed entry.
    auto* watch = new TTallywatch(W.Form1);
    Watch(*watch, {W.Edit1, unnamed, W.Edit2});
    spy->Window = W.Form1;
    spy->Watch = watch;

    delete watch;
    // The notice already finds Tallywatch1's procedure in front, so the watch unhooked itself
    // before leaving its owner.
    EXPECT_EQ(spy->ProcDuring, Method<&TTallywatch::WatchWindowProc>(W.Tallywatch1));
    // Three entries less the unnamed one, whose empty name equals that of the departing watch.
    EXPECT_EQ(spy->CountDuring, 2) << "the watch's own Notification walked the list once more";
    EXPECT_TRUE(spy->DestroyingDuring) << "the owner's notice tells of a component being destroyed";
}

// Under the sanitizers, any read of a destroyed control during the teardown is an error.
TEST_F(Chain, TheWindowsTeardownNeverReadsADestroyedControl)
{
    // Adds a second entry for Edit2 to the three the form starts with, so the list holds four.
    Watch(*W.Tallywatch1, {W.Edit2});
    TCatches catches;
    TTallywatch* watch = W.Tallywatch1;
    std::vector<int> counts;
    // Runs inside the handler and makes the component walk its list and read the texts, which
    // would touch any control already destroyed but still listed.
    catches.During = [&](const TMessage&) {
        counts.push_back(watch->Controls()->Count());
        watch->Sum();
    };
    watch->SetOnCatchEvent(catches.Handler());
    W.ShowAndActivate();
    W.Edit2->SetFocus();
    catches.List.clear();
    delete W.Form1;
    W.Form1 = nullptr;
    // The system window goes first, while every control still stands and is listed.
    ASSERT_FALSE(counts.empty());
    // Every firing, from the first showing of the form to its teardown, must have seen all four
    // entries.
    EXPECT_EQ(counts, std::vector<int>(counts.size(), 4));
}

}
