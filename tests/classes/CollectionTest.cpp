/*
 * Tests how a collection creates, numbers and frees its items, how name paths come from the
 * owner's published property, and when a string list reports a change. TEntries hands the
 * collection a factory for TEntry, so Add makes TEntry items, and THolder publishes such a
 * collection as a property of a component. TEntry counts its destructions in a static that the
 * tests share, so a test that checks the count sets it to zero first.
 */
#include "platform/classes/Collection.h"
#include "platform/classes/Strings.h"
#include "platform/classes/TypInfo.h"
#include "tests/support/Raises.h"

#include <gtest/gtest.h>

namespace {

class TEntry : public TCollectionItem {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }
    using TCollectionItem::TCollectionItem;
    ~TEntry() override { ++Destroyed; }

    static inline int Destroyed = 0;
};

const TClass TEntry::Class{{.Name = "TEntry", .Parent = &TCollectionItem::Class}};

class TEntries : public TCollection {
public:
    // The base keeps the factory for Add. The owner is only pointed to, not owned, and may be
    // null.
    explicit TEntries(TPersistent* owner) : TCollection(ConstructItem<TEntry>), FOwner(owner) {}
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
};

class THolder : public TComponent {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }
    explicit THolder(TComponent* owner) : TComponent(owner) {}

    TEntries* Entries() const { return FEntries.get(); }

private:
    std::unique_ptr<TEntries> FEntries = std::make_unique<TEntries>(this);
};

// The property name given here, not the accessor's, becomes the second part of the collection's
// name path.
const TClass THolder::Class{{
    .Name = "THolder",
    .Parent = &TComponent::Class,
    .Create = Construct<THolder>,
    .Properties = {Published<&THolder::Entries>("Entries")},
}};

TEST(Collection, AddAppendsAndIndexFollowsThePosition)
{
    TEntries entries(nullptr);
    TCollectionItem* first = entries.Add();
    TCollectionItem* second = entries.Add();
    EXPECT_EQ(entries.Count(), 2);
    EXPECT_EQ(entries.Items(0), first);
    EXPECT_EQ(second->Index(), 1);
    EXPECT_EQ(second->Collection(), &entries);
    EXPECT_EQ(second->ClassName(), "TEntry");
}

TEST(Collection, DeleteFreesTheEntryAndMovesTheLaterOnesUp)
{
    TEntry::Destroyed = 0;
    TEntries entries(nullptr);
    entries.Add();
    entries.Add();
    TCollectionItem* third = entries.Add();
    // Of the positions 0, 1 and 2 the middle one goes, so the third entry's index drops from 2 to
    // 1.
    entries.Delete(1);
    EXPECT_EQ(TEntry::Destroyed, 1);
    EXPECT_EQ(entries.Count(), 2);
    EXPECT_EQ(third->Index(), 1);
}

TEST(Collection, AnEntryFreedByItselfLeavesTheCollection)
{
    TEntries entries(nullptr);
    TCollectionItem* first = entries.Add();
    TCollectionItem* second = entries.Add();
    // The entry must take itself out of the collection while it is destroyed, or the collection
    // would free it a second time at the end of the test.
    delete first;
    EXPECT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries.Items(0), second);
}

TEST(Collection, ClearAndReleaseFreeEveryEntry)
{
    TEntry::Destroyed = 0;
    {
        TEntries entries(nullptr);
        entries.Add();
        entries.Add();
        entries.Clear();
        EXPECT_EQ(entries.Count(), 0);
        EXPECT_EQ(TEntry::Destroyed, 2);
        // One entry is left in place, so leaving the block brings the count from 2 to 3.
        entries.Add();
    }
    EXPECT_EQ(TEntry::Destroyed, 3);
}

TEST(Collection, IndexErrors)
{
    TEntries entries(nullptr);
    entries.Add();
    struct TCase {
        int Index;
        const char* Message;
    };
    // With one entry only index 0 is valid: 1 is just past the end and -1 is before the start.
    for (const TCase& c : {TCase{1, "List index out of bounds (1)"}, TCase{-1, "List index out of bounds (-1)"}}) {
        EXPECT_TRUE(Raises<EListError>([&] { entries.Items(c.Index); }, c.Message)) << "Items";
        EXPECT_TRUE(Raises<EListError>([&] { entries.Delete(c.Index); }, c.Message)) << "Delete";
    }
    // A refused Delete leaves the entry where it was.
    EXPECT_EQ(entries.Count(), 1);
}

TEST(Collection, NamePathsComeFromThePublishingProperty)
{
    THolder holder(nullptr);
    holder.SetName("Holder1");
    TCollectionItem* item = holder.Entries()->Add();
    EXPECT_EQ(holder.Entries()->GetNamePath(), "Holder1.Entries");
    EXPECT_EQ(item->GetNamePath(), "Holder1.Entries[0]");
    EXPECT_EQ(item->GetOwner(), holder.Entries());
    EXPECT_EQ(item->GetDisplayName(), "TEntry");

    THolder unnamed(nullptr);
    // Without a name for the holder the path falls back to the class name. That is TCollection,
    // because TEntries does not override ClassType.
    EXPECT_EQ(unnamed.Entries()->GetNamePath(), "TCollection");
    TEntries loose(nullptr);
    EXPECT_EQ(loose.Add()->GetNamePath(), "TCollection[0]");
}

TEST(StringList, LinesAndChangeNotices)
{
    struct TCounter {
        int Changes = 0;
    } counter;
    TStringList lines;
    lines.OnChange = TNotifyEvent(&counter, [](void* data, TObject*) { ++static_cast<TCounter*>(data)->Changes; });
    lines.Add("SUM");
    lines.Add("MUL");
    // Pushes MUL from position 1 to 2, which gives SUM, AVG, MUL, the same lines as the copy
    // assigned below.
    lines.Insert(1, "AVG");
    EXPECT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Strings(1), "AVG");
    EXPECT_EQ(lines.Strings(2), "MUL");
    EXPECT_EQ(counter.Changes, 3);

    TStringList copy{"SUM", "AVG", "MUL"};
    lines.Assign(copy);
    EXPECT_EQ(counter.Changes, 3) << "assigning equal lines changes nothing";
    // Three lines are replaced by one, yet this counts as a single change.
    lines.Assign(TStringList{"X"});
    EXPECT_EQ(counter.Changes, 4);
    EXPECT_EQ(lines.Strings(0), "X");
    EXPECT_THROW(lines.Strings(1), EListError);
    EXPECT_THROW(lines.Insert(3, "Y"), EListError);

    TEntries notLines(nullptr);
    EXPECT_TRUE(Raises<EConvertError>([&] { lines.Assign(notLines); }, "Cannot assign a TCollection to a TStringList"));
}

}
