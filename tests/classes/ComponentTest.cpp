/*
 * Tests ownership, naming, destruction notices and state flags of components. Components made with
 * new are handed to an owner, often one on the stack, which frees those it still has when it goes.
 * TListener turns notices and destructions into log lines, so that one comparison checks both what
 * happened and in which order. The log is declared before the owners, because listeners still
 * write to it while their owner is being destroyed. Tests clear it after the setup, whose own
 * notices are not what they check.
 */
#include "platform/classes/Component.h"
#include "tests/support/Raises.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes every notice it is told, and its own destruction, into a shared log.
class TListener : public TComponent {
public:
    // The base constructor takes the owner before the body sets the name, so a notice sent on that
    // insertion could only carry an empty name.
    TListener(TComponent* owner, std::string name, std::vector<std::string>& log) : TComponent(owner), FLog(log)
    {
        SetName(name);
    }
    ~TListener() override
    {
        // Runs before the base destructor, while the name can still be read.
        FLog.push_back("~" + Name());
    }

    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        // Reads the other component's name during the notice, so that component must still be
        // intact. When C is inserted beside A, the line is "A insert C".
        FLog.push_back(Name() + (operation == TOperation::opInsert ? " insert " : " remove ") + component->Name());
    }

private:
    std::vector<std::string>& FLog;
};

TEST(ComponentOwnership, OwnedComponentsAreKeptInInsertionOrder)
{
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    ASSERT_EQ(owner.ComponentCount(), 2);
    EXPECT_EQ(owner.Components(0), a);
    EXPECT_EQ(owner.Components(1), b);
    EXPECT_EQ(b->Owner(), &owner);
    EXPECT_EQ(b->ComponentIndex(), 1);
    // A component without an owner has no position and reports -1.
    EXPECT_EQ(owner.ComponentIndex(), -1);
}

TEST(ComponentOwnership, IndexErrorsNameTheIndex)
{
    TComponent owner(nullptr);
    new TComponent(&owner);
    for (int index : {1, -1}) {
        EXPECT_TRUE(Raises<EListError>([&] { owner.Components(index); },
                                       "List index out of bounds (" + std::to_string(index) + ")"));
    }
}

TEST(ComponentOwnership, InsertionNoticeReachesEveryOwnedComponentNewestFirst)
{
    std::vector<std::string> log;
    TComponent owner(nullptr);
    new TListener(&owner, "A", log);
    new TListener(&owner, "B", log);
    log.clear();
    auto* c = new TComponent(nullptr);
    // C gets its name before it is inserted, so the notices can show it. C is a plain component
    // and writes no line about itself.
    c->SetName("C");
    owner.InsertComponent(c);
    EXPECT_EQ(log, (std::vector<std::string>{"B insert C", "A insert C"}));
}

TEST(ComponentOwnership, RemovalNoticeComesBeforeTheRemovalWhileTheNameStands)
{
    std::vector<std::string> log;
    TComponent owner(nullptr);
    auto* a = new TListener(&owner, "A", log);
    new TListener(&owner, "B", log);
    log.clear();
    owner.RemoveComponent(a);
    // A still owned when told: it hears of its own removal too.
    EXPECT_EQ(log, (std::vector<std::string>{"B remove A", "A remove A"}));
    EXPECT_EQ(a->Owner(), nullptr);
    EXPECT_EQ(owner.ComponentCount(), 1);
    // Removal hands the component back to the caller, as the owner no longer frees it.
    delete a;
}

TEST(ComponentOwnership, OwnerDestroysWhatItOwnsLastOwnedFirst)
{
    std::vector<std::string> log;
    {
        TComponent owner(nullptr);
        new TListener(&owner, "A", log);
        new TListener(&owner, "B", log);
        new TListener(&owner, "C", log);
        log.clear();
    }
    // The log holds destructions only: an owner that is going does not tell the remaining
    // components of each removal, unlike a component deleted alone.
    EXPECT_EQ(log, (std::vector<std::string>{"~C", "~B", "~A"}));
}

TEST(ComponentOwnership, AComponentDestroyedAloneLeavesItsOwnerWithANotice)
{
    std::vector<std::string> log;
    TComponent owner(nullptr);
    new TListener(&owner, "A", log);
    auto* b = new TComponent(&owner);
    b->SetName("B");
    log.clear();
    // The destructor takes B out of its owner, which keeps the owner from freeing it again.
    delete b;
    EXPECT_EQ(log, (std::vector<std::string>{"A remove B"}));
    EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST(ComponentOwnership, InsertingMovesAComponentFromItsOldOwner)
{
    TComponent first(nullptr);
    TComponent second(nullptr);
    auto* c = new TComponent(&first);
    // The component leaves its first owner as part of the insertion, so just one of the two owners
    // frees it.
    second.InsertComponent(c);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.Components(0), c);
}

TEST(ComponentNames, RulesForNames)
{
    struct TCase {
        const char* Name;
        bool Valid;
    };
    // An empty name is allowed and means unnamed. A digit may not come first, and spaces, hyphens
    // and letters outside ASCII are refused: the last case is "Edït" in UTF-8.
    for (const TCase& c : {TCase{"Edit1", true}, TCase{"_x", true}, TCase{"", true}, TCase{"1Edit", false},
                           TCase{"Edit 1", false}, TCase{"Edit-1", false}, TCase{"Ed\xC3\xAFt", false}}) {
        TComponent component(nullptr);
        if (c.Valid) {
            EXPECT_NO_THROW(component.SetName(c.Name)) << c.Name;
            EXPECT_EQ(component.Name(), c.Name);
        } else {
            EXPECT_TRUE(Raises<EComponentError>([&] { component.SetName(c.Name); },
                                                std::string("'") + c.Name + "' is not a valid component name"));
        }
    }
}

TEST(ComponentNames, UniqueAmongTheOwnersComponentsIgnoringCase)
{
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName("Edit1");
    auto* b = new TComponent(&owner);
    EXPECT_TRUE(Raises<EComponentError>([&] { b->SetName("EDIT1"); }, "A component named EDIT1 already exists"));
    // The refused name is not stored, so b stays unnamed.
    EXPECT_EQ(b->Name(), "");
    // A component does not clash with itself, so it may change just the case of its own name.
    a->SetName("EDIT1");
    EXPECT_EQ(a->Name(), "EDIT1");
    new TComponent(&owner);
    EXPECT_EQ(owner.FindComponent("edit1"), a);
    // Two unnamed components are owned here, but an empty name finds neither.
    EXPECT_EQ(owner.FindComponent(""), nullptr);

    TComponent stranger(nullptr);
    stranger.SetName("Edit1");
    auto* loose = new TComponent(nullptr);
    loose->SetName("edit1");
    // The clash is found before ownership changes, so loose stays without an owner and the test
    // has to delete it. The stranger's equal name did not matter, as names are compared within one
    // owner.
    EXPECT_THROW(owner.InsertComponent(loose), EComponentError);
    EXPECT_EQ(loose->Owner(), nullptr);
    delete loose;
}

TEST(FreeNotification, AComponentOfAnotherOwnerIsToldOfTheDestruction)
{
    std::vector<std::string> log;
    TComponent ownerA(nullptr);
    TComponent ownerB(nullptr);
    auto* watcher = new TListener(&ownerA, "W", log);
    auto* watched = new TComponent(&ownerB);
    watched->SetName("X");
    // The two have different owners, so W would not hear of X's end through its own owner; this
    // request makes X tell it directly.
    watcher->FreeNotification(watched);
    log.clear();
    delete watched;
    EXPECT_EQ(log, (std::vector<std::string>{"W remove X"}));
}

// Both watchers are gone when the watched component is deleted. A request still registered for one
// of them would lead to a call on a destroyed object.
TEST(FreeNotification, CanBeWithdrawnAndIsDroppedWhenTheWatcherGoes)
{
    std::vector<std::string> log;
    auto* watched = new TComponent(nullptr);
    watched->SetName("X");
    {
        TListener watcher(nullptr, "W", log);
        watcher.FreeNotification(watched);
        watcher.RemoveFreeNotification(watched);
        // The watcher's own "~W" is written after this, at the end of the block, and goes with the
        // clear in the next block.
        log.clear();
    }
    {
        auto* watcher = new TListener(nullptr, "V", log);
        watcher->FreeNotification(watched);
        // The request is not withdrawn first, so the watcher's destructor has to drop it.
        delete watcher;
        log.clear();
    }
    delete watched;
    EXPECT_TRUE(log.empty());
}

TEST(FreeNotification, ComponentsOfOneOwnerHearThroughTheOwnerOnly)
{
    std::vector<std::string> log;
    TComponent owner(nullptr);
    auto* watcher = new TListener(&owner, "W", log);
    auto* sibling = new TComponent(&owner);
    sibling->SetName("S");
    // W already hears of S through their common owner. Asking again must not bring a second
    // notice, so the log has exactly one line.
    watcher->FreeNotification(sibling);
    log.clear();
    delete sibling;
    EXPECT_EQ(log, (std::vector<std::string>{"W remove S"}));
}

TEST(ComponentState, DesigningReachesEverythingOwnedAndWhatIsInsertedLater)
{
    TComponent owner(nullptr);
    auto* child = new TComponent(&owner);
    owner.SetDesigning(true);
    EXPECT_TRUE(child->ComponentState().Contains(TComponentStateItem::csDesigning));
    // The flag is taken over from the owner on joining it, without another call to SetDesigning.
    auto* later = new TComponent(&owner);
    EXPECT_TRUE(later->ComponentState().Contains(TComponentStateItem::csDesigning));
    owner.SetDesigning(false);
    EXPECT_FALSE(child->ComponentState().Contains(TComponentStateItem::csDesigning));
}

TEST(ComponentState, EveryOwnedComponentIsMarkedDestroyingBeforeAnyGoes)
{
    std::vector<bool> seen;
    class TProbe : public TComponent {
    public:
        TProbe(TComponent* owner, std::vector<bool>& seen) : TComponent(owner), FSeen(seen) {}
        ~TProbe() override
        {
            // This body runs before the destructor of TComponent, so the flag cannot come from the
            // component's own teardown; the owner must have set it beforehand.
            FSeen.push_back(ComponentState().Contains(TComponentStateItem::csDestroying));
        }

    private:
        std::vector<bool>& FSeen;
    };
    {
        TComponent owner(nullptr);
        new TProbe(&owner, seen);
        new TProbe(&owner, seen);
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

TEST(ComponentState, DesignPositionIsKeptWithTheComponent)
{
    TComponent component(nullptr);
    component.SetDesignPosition(8, 16);
    EXPECT_EQ(component.DesignLeft(), 8);
    EXPECT_EQ(component.DesignTop(), 16);
}

TEST(ComponentPaths, NamePathIsTheName)
{
    TComponent component(nullptr);
    component.SetName("Tallywatch1");
    EXPECT_EQ(component.GetNamePath(), "Tallywatch1");
    EXPECT_EQ(component.GetOwner(), nullptr);
}

}
