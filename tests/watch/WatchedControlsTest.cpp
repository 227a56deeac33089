/*
 * Exercises the list of controls that a TTallywatch watches: how a control is matched against the
 * entries, which entries go when a component leaves the form or is destroyed, and how list and
 * items are reached through published properties. The WatchedList tests start from entries for
 * Edit1, Edit2 and Edit3, change the list or the form, and compare the names that remain. The
 * WatchClasses tests do without that fixture and work on the class tables or on a form of their
 * own.
 */
#include "tests/watch/WatchedForm.h"

#include "platform/classes/TypInfo.h"
#include "platform/controls/RadioButton.h"
#include "tests/support/Raises.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An entry whose control is null reads "(none)", which keeps it apart from an entry for an unnamed
// control, which reads as an empty string.
std::vector<std::string> ControlNames(const TControls& controls)
{
    std::vector<std::string> names;
    for (int i = 0; i < controls.Count(); ++i) {
        const TWinControl* control = controls.Items(i)->Control();
        names.push_back(control != nullptr ? control->Name() : "(none)");
    }
    return names;
}

class WatchedList : public ::testing::Test {
protected:
    TWatchedForm W;
    // Must stay declared after W: members are initialised in declaration order, and this reference
    // is taken from W.Tallywatch1.
    TControls& Controls = *W.Tallywatch1->Controls();
};

TEST_F(WatchedList, IsWatchedComparesNamesExactly)
{
    // This fourth entry has no control, so the unnamed case below shows that an empty name does
    // not match it.
    Controls.Add();
    TForm elsewhere(nullptr);
    TEdit* namesake = NewEdit(&elsewhere, &elsewhere, "Edit2", 0);
    TEdit* otherCase = NewEdit(&elsewhere, &elsewhere, "edit1", 0);
    TEdit* unnamed = NewEdit(&elsewhere, &elsewhere, "", 0);
    struct TCase {
        std::string_view What;
        const TComponent* Control;
        bool Watched;
    };
    for (const TCase& c : {
             TCase{"a listed control", W.Edit3, true},
             TCase{"another control bearing a listed name", namesake, true},
             TCase{"a name differing in case", otherCase, false},
             TCase{"an unlisted control", W.Edit4, false},
             TCase{"an unnamed control, against an entry without a control", unnamed, false},
             TCase{"a component without a window", W.Label4, false},
             TCase{"no control", nullptr, false},
         })
        EXPECT_EQ(Controls.IsWatched(c.Control), c.Watched) << c.What;
}

TEST_F(WatchedList, EmptyListWatchesNothingAndRemovesNothing)
{
    Controls.Clear();
    EXPECT_FALSE(Controls.IsWatched(W.Edit1));
    delete W.Edit1;
    EXPECT_EQ(Controls.Count(), 0);
}

TEST_F(WatchedList, RemovingAWatchedControlDeletesItsEntryAndMovesTheLaterOnesUp)
{
    delete W.Edit2;
    EXPECT_EQ(ControlNames(Controls), (std::vector<std::string>{"Edit1", "Edit3"}));
    // Edit3 moved from index 2 to index 1 when the entry before it went.
    EXPECT_EQ(Controls.Items(1)->Control(), W.Edit3);
}

TEST_F(WatchedList, RemovingAComponentNoEntryNamesChangesNothing)
{
    delete W.Label4;
    delete W.Edit4;
    EXPECT_EQ(ControlNames(Controls), (std::vector<std::string>{"Edit1", "Edit2", "Edit3"}));
}

TEST_F(WatchedList, AnUnnamedEntryWatchesEveryUnnamedControlAndGoesWithAnyOfThem)
{
    TEdit* unnamed = NewEdit(W.Form1, W.Form1, "", 130);
    Watch(*W.Tallywatch1, {unnamed});
    ASSERT_GT(W.RadioGroup1->ButtonCount(), 0);
    // The match is by name, so the entry added for the unnamed edit also covers a radio button
    // that nobody listed.
    EXPECT_TRUE(Controls.IsWatched(W.RadioGroup1->Buttons(0)));

    // The label is unnamed too, so its removal takes the unnamed entry along although the listed
    // edit still exists: four entries become three.
    auto* other = new TLabel(W.Form1);
    delete other;
    EXPECT_EQ(ControlNames(Controls), (std::vector<std::string>{"Edit1", "Edit2", "Edit3"}));
}

TEST_F(WatchedList, AnEntryWithoutAControlIsNeverDeletedByTheRemovalRule)
{
    Controls.Add();
    // The label's empty name must not be taken as equal to the missing control of the last entry.
    delete new TLabel(W.Form1);
    EXPECT_EQ(ControlNames(Controls), (std::vector<std::string>{"Edit1", "Edit2", "Edit3", "(none)"}));
}

TEST_F(WatchedList, AControlListedTwiceLosesOnlyItsFirstEntryAndIsNeverReadAgain)
{
    Watch(*W.Tallywatch1, {W.Edit1});
    EXPECT_TRUE(Controls.IsWatched(W.Edit1));

    // The list is Edit1, Edit2, Edit3, Edit1 here. Leaving the form without being destroyed costs
    // the control its first entry only.
    W.Form1->RemoveComponent(W.Edit1);
    EXPECT_EQ(ControlNames(Controls), (std::vector<std::string>{"Edit2", "Edit3", "Edit1"}));

    // The form no longer owns the edit, yet the remaining entry must still learn of its
    // destruction. It keeps its place with a null control, so reading its name touches no freed
    // object.
    delete W.Edit1;
    EXPECT_EQ(ControlNames(Controls), (std::vector<std::string>{"Edit2", "Edit3", "(none)"}));
    EXPECT_EQ(Controls.Items(2)->GetDisplayName(), "TControlItem");
}

TEST_F(WatchedList, AControlListedTwiceAndDestroyedLeavesAnEntryWithoutControl)
{
    Watch(*W.Tallywatch1, {W.Edit2});
    // From Edit1, Edit2, Edit3, Edit2 the first match is deleted and the last entry stays,
    // emptied.
    delete W.Edit2;
    EXPECT_EQ(ControlNames(Controls), (std::vector<std::string>{"Edit1", "Edit3", "(none)"}));
}

TEST_F(WatchedList, AControlOfAnotherOwnerIsForgottenWhenDestroyed)
{
    auto elsewhere = std::make_unique<TForm>(nullptr);
    TEdit* outsider = NewEdit(elsewhere.get(), elsewhere.get(), "Edit4", 0);
    Watch(*W.Tallywatch1, {outsider});
    // The form's own Edit4 counts as watched only because the outsider bears the same name.
    EXPECT_TRUE(Controls.IsWatched(W.Edit4));

    // Destroys the outsider with its form. Its entry is emptied rather than deleted, and the name
    // Edit4 stops matching with it.
    elsewhere.reset();
    EXPECT_EQ(ControlNames(Controls), (std::vector<std::string>{"Edit1", "Edit2", "Edit3", "(none)"}));
    EXPECT_FALSE(Controls.IsWatched(W.Edit4));
}

TEST_F(WatchedList, IndexOutsideTheListIsAListError)
{
    // With three entries the valid indexes are 0 to 2, so 3 is the first one past the end.
    EXPECT_TRUE(Raises<EListError>([&] { Controls.Items(3); }, "List index out of bounds (3)"));
    EXPECT_TRUE(Raises<EListError>([&] { Controls.Items(-1); }, "List index out of bounds (-1)"));
    EXPECT_TRUE(Raises<EListError>([&] { Controls.Delete(3); }, "List index out of bounds (3)"));
    EXPECT_EQ(Controls.Count(), 3);
}

TEST_F(WatchedList, DeleteMovesTheLaterEntriesUp)
{
    Controls.Delete(0);
    EXPECT_EQ(ControlNames(Controls), (std::vector<std::string>{"Edit2", "Edit3"}));
    // An item's index follows its position: this entry stood at 1 before the deletion.
    EXPECT_EQ(Controls.Items(0)->Index(), 0);
}

TEST_F(WatchedList, DisplayAndPathNames)
{
    TControlItem* empty = Controls.Add();
    EXPECT_EQ(Controls.Items(0)->GetDisplayName(), "Edit1");
    EXPECT_EQ(empty->GetDisplayName(), "TControlItem");
    EXPECT_EQ(empty->Control(), nullptr);
    EXPECT_EQ(Controls.GetOwner(), W.Tallywatch1);
    EXPECT_EQ(Controls.GetNamePath(), "Tallywatch1.Controls");
    EXPECT_EQ(Controls.Items(1)->GetNamePath(), "Tallywatch1.Controls[1]");
}

TEST(WatchClasses, PublishTheirPropertiesForStoredForms)
{
    const auto& watchProps = TTallywatch::Class.Properties();
    ASSERT_EQ(watchProps.size(), 2u);
    EXPECT_EQ(watchProps[0].Name, "OnCatchEvent");
    EXPECT_EQ(watchProps[0].Kind, TPropKind::Method);
    EXPECT_EQ(watchProps[0].Signature, &SignatureTag<void(TObject*, TMessage)>);
    EXPECT_EQ(watchProps[1].Name, "Controls");
    EXPECT_EQ(watchProps[1].Kind, TPropKind::Object);
    // Without a setter the collection cannot be replaced through the property; a reader fetches
    // the existing one and adds to it, as the next test does.
    EXPECT_EQ(watchProps[1].SetObject, nullptr);

    const TPropInfo* control = TControlItem::Class.FindProperty("Control");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Kind, TPropKind::Component);
    EXPECT_EQ(control->ObjectClass, &TWinControl::Class);
    // Class lookup ignores case: the lower-case name finds the same class object.
    EXPECT_EQ(&FindClass("ttallywatch"), &TTallywatch::Class);
}

TEST(WatchClasses, AStoredDescriptionCanCreateAndFillOne)
{
    TForm form(nullptr);
    TEdit* edit = NewEdit(&form, &form, "Edit1", 0);
    TComponent* created = FindClass("TTallywatch").Create(&form);
    ASSERT_EQ(created->Owner(), &form);

    const TPropInfo* controlsProp = GetPropInfo(*created, "Controls");
    auto* controls = dynamic_cast<TControls*>(controlsProp->GetObject(*created));
    ASSERT_NE(controls, nullptr);
    TCollectionItem* item = controls->Add();
    const TPropInfo* controlProp = GetPropInfo(*item, "Control");
    controlProp->SetObject(*item, edit);
    EXPECT_TRUE(controls->IsWatched(edit));
    EXPECT_EQ(controlProp->GetObject(*item), edit);

    auto* label = new TLabel(&form);
    // The property takes window controls, and a label is not one, so the assignment throws.
    EXPECT_THROW(controlProp->SetObject(*item, label), EInvalidCast);

    TCatches catches;
    // The handler passes through the untyped method form and must compare equal when read back
    // with its type.
    GetPropInfo(*created, "OnCatchEvent")->SetMethod(*created, ToRawMethod(catches.Handler()));
    EXPECT_EQ(static_cast<TTallywatch*>(created)->OnCatchEvent(), catches.Handler());
}

}
