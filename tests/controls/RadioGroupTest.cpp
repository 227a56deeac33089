/*
 * Pins how a radio group answers the mouse, the keyboard and calls from code, above all the order
 * of its notifications. The tests act on the fixture's form and compare the log through
 * TakeNotices, which also empties it, so each comparison covers only what happened since the last
 * one. A selection logs the item's change, the group's change and the click; the fixture's click
 * handler then moves the focus to Edit1, which adds a focus notice if Edit1 did not have it.
 */
#include "ShownFormFixture.h"

#include "tests/support/WindowProcSpy.h"

using TNotices = std::vector<std::string>;

class RadioGroupTest : public ShownFormFixture {
protected:
    void SetUp() override
    {
        ShownFormFixture::SetUp();
        // Drops what showing the form logged, so each test starts with an empty log.
        TakeNotices();
    }
    // An item is 79 wide and 26 high, so the point 5,5 lies inside it and 200,200 well outside.
    void ReleaseInside(TWinControl* control) { Release(control, 5, 5); }
    void ReleaseOutside(TWinControl* control) { Release(control, 200, 200); }
};

TEST_F(RadioGroupTest, ItemsStandInOneColumnAndOnlyTheSelectedOneIsATabStop)
{
    ASSERT_EQ(RadioGroup1->ButtonCount(), 3);
    for (int i = 0; i < 3; ++i) {
        TRadioButton* item = Item(i);
        EXPECT_EQ(item->Caption(), RadioGroup1->Items()->Strings(i));
        EXPECT_EQ(item->Left(), 8);
        // The tops come out as 14, 40 and 66: each item starts where the one before it ends.
        EXPECT_EQ(item->Top(), 14 + 26 * i);
        EXPECT_EQ(item->Width(), 79);
        EXPECT_EQ(item->Height(), 26);
        EXPECT_EQ(item->Checked(), i == 0);
        EXPECT_EQ(item->TabStop(), i == 0);
    }
    EXPECT_FALSE(RadioGroup1->TabStop());
}

// The press only takes the focus; the release selects the item, then its click runs.
TEST_F(RadioGroupTest, APressOnAnUnselectedItemReleasedOverItSelectsItInOrder)
{
    // Puts the focus on an edit first, so that the press below has a real focus move to report.
    Click(Edit2);
    TakeNotices();
    Press(Item(1));
    EXPECT_EQ(TakeNotices(), TNotices{"focus ItemAVG"});
    EXPECT_EQ(RadioGroup1->ItemIndex(), 0);
    ReleaseInside(Item(1));
    EXPECT_EQ(TakeNotices(), (TNotices{"changed ItemAVG", "changed RadioGroup1", "click 1", "focus Edit1"}));
    EXPECT_EQ(RadioGroup1->ItemIndex(), 1);
    EXPECT_TRUE(Item(1)->Checked());
    EXPECT_FALSE(Item(0)->Checked());
    EXPECT_TRUE(Item(1)->TabStop());
    EXPECT_FALSE(Item(0)->TabStop());
    EXPECT_TRUE(Edit1->Focused());
    EXPECT_EQ(Edit1->SelLength(), 1);
}

TEST_F(RadioGroupTest, APressOnTheFocusedItemSendsNoFocusNotification)
{
    // A press released outside leaves the item focused but not selected, which is the state this
    // test needs.
    Press(Item(1));
    ReleaseOutside(Item(1));
    TakeNotices();
    Press(Item(1));
    EXPECT_EQ(TakeNotices(), TNotices{});
    ReleaseInside(Item(1));
    EXPECT_EQ(TakeNotices(), (TNotices{"changed ItemAVG", "changed RadioGroup1", "click 1", "focus Edit1"}));
}

TEST_F(RadioGroupTest, AClickOnTheSelectedItemOnlyMovesTheFocusToIt)
{
    Click(Item(0));
    EXPECT_EQ(TakeNotices(), TNotices{"focus ItemSUM"});
    // The item already has the focus and the selection, so a second click has nothing left to
    // report.
    Click(Item(0));
    EXPECT_EQ(TakeNotices(), TNotices{});
    EXPECT_TRUE(Item(0)->Focused());
    EXPECT_TRUE(Item(0)->Checked());
    EXPECT_EQ(RadioGroup1->ItemIndex(), 0);
}

TEST_F(RadioGroupTest, APressReleasedOutsideTheItemSelectsNothing)
{
    Press(Item(2));
    ReleaseOutside(Item(2));
    EXPECT_EQ(TakeNotices(), TNotices{"focus ItemMUL"});
    EXPECT_TRUE(Item(2)->Focused());
    EXPECT_EQ(RadioGroup1->ItemIndex(), 0);
    EXPECT_FALSE(Item(2)->Checked());
}

TEST_F(RadioGroupTest, APressWhoseFocusMoveIsTakenAwayIsDropped)
{
    // Whoever sees the item take the focus sends it on: the press must not select it.
    {
        const TWindowProcSpy redirect(Form1, [this](TMessage& message, const TWndMethod& next) {
            // Passing the message on first lets the fixture log "focus ItemAVG" before the nested
            // SetFocus logs "focus Edit3".
            next(message);
            if (message.Msg == CM_FOCUSCHANGED && reinterpret_cast<TWinControl*>(message.LParam) == Item(1))
                Edit3->SetFocus();
        });
        Press(Item(1));
        // This release reaches the item after the focus has gone to Edit3, so it must not complete
        // the click.
        ReleaseInside(Item(1));
    }
    EXPECT_EQ(TakeNotices(), (TNotices{"focus ItemAVG", "focus Edit3"}));
    EXPECT_EQ(RadioGroup1->ItemIndex(), 0);
    EXPECT_TRUE(Edit3->Focused());
}

// The first click of a double press selects the item, whose click takes the focus to
// Edit1; the double-click press then takes it back to the item and selects nothing more,
// and its release clicks the selected item, which does nothing.
TEST_F(RadioGroupTest, TheSecondPressOfADoublePressMovesTheFocusBackToTheItem)
{
    MouseDoubleClick(Item(2)->Handle(), 5, 5);
    EXPECT_EQ(TakeNotices(), (TNotices{"focus ItemMUL", "changed ItemMUL", "changed RadioGroup1", "click 2",
                                       "focus Edit1", "focus ItemMUL"}));
    EXPECT_TRUE(Item(2)->Focused());
    EXPECT_EQ(FocusName(), "ItemMUL");
    EXPECT_EQ(RadioGroup1->ItemIndex(), 2);
    EXPECT_TRUE(Item(2)->Checked());
}

TEST_F(RadioGroupTest, SpaceOnAFocusedUnselectedItemIsAClick)
{
    Press(Item(1));
    ReleaseOutside(Item(1));
    TakeNotices();
    Key(VK_SPACE);
    EXPECT_EQ(TakeNotices(), (TNotices{"changed ItemAVG", "changed RadioGroup1", "click 1", "focus Edit1"}));
}

// The item's changed notification reaches the window through the group, as one record:
// what the window's procedure writes into it comes back to the item.
TEST_F(RadioGroupTest, AnItemsChangedNotificationClimbsThroughTheGroupAsTheSameRecord)
{
    std::vector<const TMessage*> records;
    // Makes a spy that notes the address of each CM_CHANGED record after the rest of the chain has
    // handled it. An answer of 0 means the spy only watches; any other value is written into the
    // result.
    auto seen = [&records](LRESULT answer) {
        return [&records, answer](TMessage& message, const TWndMethod& next) {
            next(message);
            if (message.Msg != CM_CHANGED)
                return;
            records.push_back(&message);
            if (answer != 0)
                message.Result = answer;
        };
    };
    LRESULT result = 0;
    {
        const TWindowProcSpy group(RadioGroup1, seen(0));
        const TWindowProcSpy form(Form1, seen(5));
        // The form's spy finishes first, as it is innermost: it stores the address and writes 5.
        // The group's spy then stores its address and leaves the 5 in place for Perform to return.
        result = Item(2)->Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(Item(2)));
    }
    EXPECT_EQ(result, 5);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], records[1]);
}

// A focus request from code is not a press: the item reports its click, as the keyboard's.
TEST_F(RadioGroupTest, FocusingAnUnselectedItemFromCodeSelectsIt)
{
    Item(2)->SetFocus();
    EXPECT_EQ(TakeNotices(), (TNotices{"focus ItemMUL", "changed ItemMUL", "changed RadioGroup1", "click 2",
                                       "focus Edit1"}));
    EXPECT_EQ(RadioGroup1->ItemIndex(), 2);
    // The click handler moved the focus to Edit1 after the first call, so this is a real focus
    // move again, but now onto a selected item.
    Item(2)->SetFocus();
    EXPECT_EQ(TakeNotices(), TNotices{"focus ItemMUL"}) << "the selected item reports no click";
}

TEST_F(RadioGroupTest, SettingItemIndexFromCodeAnnouncesItemThenGroupThenClicks)
{
    RadioGroup1->SetItemIndex(2);
    // No "focus Edit1" follows, although the click handler asks for it: Edit1 has held the focus
    // since the form was shown.
    EXPECT_EQ(TakeNotices(), (TNotices{"changed ItemMUL", "changed RadioGroup1", "click 2"}));
    RadioGroup1->SetItemIndex(2);
    EXPECT_EQ(TakeNotices(), TNotices{});
    EXPECT_TRUE(Item(2)->Checked());
    EXPECT_FALSE(Item(0)->Checked());
}

TEST_F(RadioGroupTest, ChangingTheItemsRebuildsTheButtonsWithoutAClick)
{
    RadioGroup1->Items()->Add("DIV");
    ASSERT_EQ(RadioGroup1->ButtonCount(), 4);
    EXPECT_EQ(Item(3)->Caption(), "DIV");
    EXPECT_EQ(RadioGroup1->ItemIndex(), 0);
    RadioGroup1->Items()->Delete(3);
    EXPECT_EQ(RadioGroup1->ButtonCount(), 3);
    // Change notices are allowed here; only those starting with "click" fail. Notices does not
    // empty the log, so both the Add and the Delete are covered.
    for (const std::string& notice : Notices())
        EXPECT_NE(notice.rfind("click", 0), 0u) << notice;
}
