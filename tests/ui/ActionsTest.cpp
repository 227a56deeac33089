/*
 * Drives the calculator with simulated keys, clicks and window switches, and compares the log that
 * the fixture kept with the exact sequence expected. An event in that log means a recomputation,
 * which rewrites Edit4 and logs "changed Edit4" if its text differs. Tests on Actions begin with
 * the window shown and the entries of its first activation still in the log. Take also empties the
 * log, so a test calls it just before the step it measures. The table at the end runs sets of
 * texts through the three operations.
 */
#include "CalculatorFixture.h"

namespace {

using TLog = std::vector<std::string>;

class Actions : public CalculatorFixture {
protected:
    void SetUp() override
    {
        CalculatorFixture::SetUp();
        Start();
    }
};

// Runs on the bare fixture: the form is created but Start has not shown it.
TEST_F(CalculatorFixture, BeforeTheFirstActivationNothingFires)
{
    EXPECT_EQ(Take(), TLog{});
    EXPECT_EQ(Result(), "0");
    EXPECT_EQ(Form1->ActiveControl(), nullptr);
}

TEST_F(CalculatorFixture, StartUpResolvesTheWatchedListAndInterceptsTheWindow)
{
    TControls* list = Form1->Tallywatch1->Controls();
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Items(0)->Control(), Form1->Edit1);
    EXPECT_EQ(list->Items(1)->Control(), Form1->Edit2);
    EXPECT_EQ(list->Items(2)->Control(), Form1->Edit3);
    // The fixture saved this procedure before installing its recorder, so the match proves that
    // Tallywatch1 had hooked the form by then.
    EXPECT_EQ(RecordedWindowProc(), Method<&TTallywatch::WatchWindowProc>(Form1->Tallywatch1));
    EXPECT_EQ(Form1->Label1->Caption(), "");
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 0);
    // C3 B3 is the UTF-8 form of the accented o. The escape ends at "n", which is no hex digit,
    // and the final blank belongs to the caption.
    EXPECT_EQ(Form1->RadioGroup1->Caption(), "Operaci\xC3\xB3n ");
    EXPECT_EQ(Application->MainForm(), Form1);
}

TEST_F(Actions, FirstActivationFocusesEdit1WithItsTextSelected)
{
    // The event computes 0 + 0 + 0, which Edit4 already shows, so no "changed Edit4" follows.
    EXPECT_EQ(Take(), (TLog{"focus Edit1", "event"}));
    EXPECT_EQ(FocusName(), "Edit1");
    EXPECT_EQ(Form1->Edit1->SelStart(), 0);
    EXPECT_EQ(Form1->Edit1->SelLength(), 1);
    EXPECT_EQ(Result(), "0");
    Type("5");
    EXPECT_EQ(Form1->Edit1->Text(), "5");
}

// Tab selects the result field's old text on entry; the handler's write then replaces it,
// and the edit, as the platform's does after a new text, has nothing selected.
TEST_F(Actions, TabIntoTheResultShowsItsNewTextUnselected)
{
    Type("2");
    Key(VK_TAB);
    Type("3");
    Key(VK_TAB);
    Type("4");
    Key(VK_TAB);
    EXPECT_EQ(FocusName(), "Edit4");
    EXPECT_EQ(Result(), "9");
    EXPECT_EQ(Form1->Edit4->SelLength(), 0);
}

TEST_F(Actions, TypingRecomputesNothingUntilTheFocusMoves)
{
    Take();
    Type("5");
    EXPECT_EQ(Take(), (TLog{"changed Edit1"}));
    EXPECT_EQ(Result(), "0");
    Key(VK_TAB);
    EXPECT_EQ(Take(), (TLog{"focus Edit2", "event", "changed Edit4"}));
    EXPECT_EQ(Result(), "5");
    Type("2");
    Key(VK_TAB, KEY_SHIFT);
    EXPECT_EQ(Take(), (TLog{"changed Edit2", "focus Edit1", "event", "changed Edit4"}));
    EXPECT_EQ(Result(), "7");
    Click(Form1->Edit3);
    // The sum is still 5 + 2 + 0 = 7, so the event leaves Edit4 as it is.
    EXPECT_EQ(Take(), (TLog{"focus Edit3", "event"}));
    // A click does not select the field's text as Tab does, so without this the "1" would join the
    // old "0".
    Key('A', KEY_CTRL);
    Type("1");
    Click(Form1->Edit4);
    EXPECT_EQ(Take(), (TLog{"changed Edit3", "focus Edit4", "event", "changed Edit4"}));
    EXPECT_EQ(Result(), "8");
    Key('A', KEY_CTRL);
    Type("99");
    // One notice for each character typed; Edit4 is not watched, so no event.
    EXPECT_EQ(Take(), (TLog{"changed Edit4", "changed Edit4"}));
    EXPECT_EQ(Result(), "99");
    Key(VK_TAB, KEY_SHIFT);
    // Entering a watched field recomputes, and 5 + 2 + 1 = 8 overwrites the typed "99".
    EXPECT_EQ(Take(), (TLog{"focus Edit3", "event", "changed Edit4"}));
    EXPECT_EQ(Result(), "8");
}

TEST_F(Actions, TheSelectedItemIsTheTabStopBetweenEdit4AndEdit1)
{
    Click(Form1->Edit4);
    Key('A', KEY_CTRL);
    Type("x");
    Take();
    Key(VK_TAB);
    // Neither Edit4 nor the item is watched, so a move between them raises no event and spares the
    // "x".
    EXPECT_EQ(Take(), (TLog{"focus item SUM"}));
    EXPECT_EQ(Result(), "x") << "what the user typed into Edit4 survives";
    Key(VK_TAB, KEY_SHIFT);
    EXPECT_EQ(Take(), (TLog{"focus Edit4"}));
    Key(VK_TAB);
    Key(VK_TAB);
    EXPECT_EQ(Take(), (TLog{"focus item SUM", "focus Edit1", "event", "changed Edit4"}));
    EXPECT_EQ(Form1->Edit1->SelLength(), 1);
    Key(VK_TAB, KEY_SHIFT);
    // Leaving Edit1 raises an event, but Edit4 has held the sum "0" since the step before.
    EXPECT_EQ(Take(), (TLog{"focus item SUM", "event"}));
}

TEST_F(Actions, AWholeTabCycleRaisesFourEvents)
{
    Take();
    for (int i = 0; i < 5; ++i)
        Key(VK_TAB);
    // A move raises an event when it enters or leaves a watched field. Of the five, Edit4 to SUM
    // does neither. The sum stays "0", so Edit4 reports no change.
    EXPECT_EQ(Take(), (TLog{"focus Edit2", "event", "focus Edit3", "event", "focus Edit4", "event", "focus item SUM",
                            "focus Edit1", "event"}));
}

TEST_F(Actions, ChoosingAnOperationFromAWatchedFieldRaisesTwoEvents)
{
    Fill("2", "3", "4");
    Click(Form1->Edit2);
    Take();
    ClickItem(1);
    // The first event, on leaving Edit2, still sums to the 9 already shown. The second comes after
    // the choice, when the focus reaches Edit1, and gives 9 / 3 = 3.
    EXPECT_EQ(Take(), (TLog{"focus item AVG", "event", "changed item AVG", "changed RadioGroup1", "focus Edit1",
                            "event", "changed Edit4"}));
    EXPECT_EQ(Result(), "3");
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 1);
    EXPECT_EQ(FocusName(), "Edit1");
    EXPECT_EQ(Form1->Edit1->SelLength(), 1);
}

TEST_F(Actions, ChoosingAnOperationFromEdit4RaisesOneEvent)
{
    Fill("2", "3", "4");
    Click(Form1->Edit4);
    Take();
    ClickItem(2);
    EXPECT_EQ(Take(), (TLog{"focus item MUL", "changed item MUL", "changed RadioGroup1", "focus Edit1", "event",
                            "changed Edit4"}));
    EXPECT_EQ(Result(), "24");
}

// The first click chooses MUL and takes the focus to Edit1; the double-click press takes
// it back to the item, which recomputes once more with MUL, and its release chooses
// nothing.
TEST_F(Actions, DoubleClickingAnOperationChoosesItAndLeavesTheFocusOnIt)
{
    Fill("2", "3", "4");
    Click(Form1->Edit2);
    Take();
    MouseDoubleClick(Item(2)->Handle(), 8, Item(2)->Height() / 2);
    EXPECT_EQ(Take(), (TLog{"focus item MUL", "event", "changed item MUL", "changed RadioGroup1", "focus Edit1", "event",
                            "changed Edit4", "focus item MUL", "event"}));
    EXPECT_EQ(Result(), "24");
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 2);
    EXPECT_EQ(FocusName(), "item MUL");
}

TEST_F(Actions, ClickingTheSelectedItemKeepsTheOperationAndTheFocus)
{
    Take();
    ClickItem(0);
    EXPECT_EQ(Take(), (TLog{"focus item SUM", "event"}));
    EXPECT_EQ(FocusName(), "item SUM");
    ClickItem(0);
    // The item has both the focus and the choice already, so a second click changes nothing.
    EXPECT_EQ(Take(), TLog{});
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 0);
}

TEST_F(Actions, APressReleasedOutsideTheItemOnlyMovesTheFocus)
{
    Take();
    MouseDown(Item(1)->Handle(), 8, Item(1)->Height() / 2);
    // The press alone moves the focus; the choice needs a release inside the item.
    MouseUp(Item(1)->Handle(), -40, -40);
    EXPECT_EQ(Take(), (TLog{"focus item AVG", "event"}));
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(FocusName(), "item AVG");
}

// An arrow key on the focused item selects the item it reaches, as a click on it would:
// the operation changes, the focus goes to Edit1 and one event recomputes.
TEST_F(Actions, ArrowKeysOnAnItemChooseTheOperationTheyReachWrapping)
{
    Fill("2", "3", "4");
    Click(Form1->Edit1);
    Key(VK_TAB, KEY_SHIFT);
    Take();
    // SUM is the first item, so Up wraps to the last, MUL. The later Down wraps from MUL back to
    // SUM.
    Key(VK_UP);
    EXPECT_EQ(Take(), (TLog{"focus item MUL", "changed item MUL", "changed RadioGroup1", "focus Edit1", "event",
                            "changed Edit4"}));
    EXPECT_EQ(Result(), "24");
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 2);
    EXPECT_EQ(FocusName(), "Edit1");
    Key(VK_TAB, KEY_SHIFT);
    Key(VK_DOWN);
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(Result(), "9");
}

TEST_F(Actions, LeavingTheWindowAndComingBackRaisesNothing)
{
    Type("7");
    Take();
    ActivateOtherWindow();
    ActivateWindow(Form1->Handle());
    EXPECT_EQ(Take(), TLog{});
    EXPECT_EQ(FocusName(), "Edit1");
    // The typed 7 is still pending, because neither leaving the window nor returning counts as a
    // focus move. The click on Edit2 below brings it in.
    EXPECT_EQ(Result(), "0");

    Minimise(Form1->Handle());
    Restore(Form1->Handle());
    EXPECT_EQ(Take(), TLog{}) << "minimise and restore";
    EXPECT_EQ(FocusName(), "Edit1");

    ActivateOtherWindow();
    ActivateWindow(Form1->Handle());
    Click(Form1->Edit2);
    EXPECT_EQ(Take(), (TLog{"focus Edit2", "event", "changed Edit4"}));
    EXPECT_EQ(Result(), "7");
}

TEST_F(Actions, ATextSetByCodeInAWatchedFieldWithoutTheFocusRecomputes)
{
    Take();
    Form1->Edit2->SetText("4");
    EXPECT_EQ(Take(), (TLog{"changed Edit2", "event", "changed Edit4"}));
    EXPECT_EQ(Result(), "4");
    Form1->Edit2->SetText("4");
    EXPECT_EQ(Take(), TLog{});
    // Edit1 has the focus, so its change waits as typing does: Edit4 keeps 4 although the fields
    // now add up to 5.
    Form1->Edit1->SetText("1");
    EXPECT_EQ(Take(), (TLog{"changed Edit1"}));
    EXPECT_EQ(Result(), "4");
}

TEST_F(Actions, ClicksBesideTheControlsMoveNoFocus)
{
    Take();
    MouseClick(Form1->Handle(), 40, 90);
    MouseClick(Form1->Handle(), 400, 300);
    // In the stored geometry the items span 8 to 87 across and 14 to 92 down inside the group, so
    // y 4 falls above the first and y 93 just below the last.
    MouseClick(Form1->RadioGroup1->Handle(), 70, 4);
    MouseClick(Form1->RadioGroup1->Handle(), 85, 93);
    EXPECT_EQ(Take(), TLog{});
    EXPECT_EQ(FocusName(), "Edit1");
}

TEST_F(Actions, ClosingRaisesNoEventAndEndsTheLoop)
{
    Take();
    Form1->Close();
    EXPECT_EQ(Take(), TLog{});
    EXPECT_TRUE(Form1->Showing()) << "the main form is neither hidden nor destroyed by closing";
}

// Three input texts, then what Edit4 must show for operations 0, 1 and 2.
struct TShownCase {
    const char* Edit1;
    const char* Edit2;
    const char* Edit3;
    const char* Sum;
    const char* Average;
    const char* Product;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TShownCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const TShownCase& c, std::ostream* out)
{
    *out << '"' << c.Edit1 << "\", \"" << c.Edit2 << "\", \"" << c.Edit3 << '"';
}

class WhatEdit4Shows : public Actions, public testing::WithParamInterface<TShownCase> {};

TEST_P(WhatEdit4Shows, ForEachOperation)
{
    const TShownCase& c = GetParam();
    Fill(c.Edit1, c.Edit2, c.Edit3);
    const char* expected[] = {c.Sum, c.Average, c.Product};
    for (int operation = 0; operation < 3; ++operation) {
        // Item 0 is already chosen, so this click recomputes by leaving Edit3, where Fill ended.
        // The other two recompute when the choice sends the focus to Edit1.
        ClickItem(operation);
        Click(Form1->Edit4);
        EXPECT_EQ(Result(), expected[operation]) << "operation " << operation;
    }
}

// Texts that are no number are left out, yet the average still divides by three: "2", "abc", "4"
// gives 6, 6 / 3 = 2 and 8. With no number at all the product is 1. A step that would overflow is
// skipped and the next still applies: 1e200 * 1e200 is dropped, then 1e200 * 5 gives 5E200.
// Results carry at most 15 significant digits, as in 5.5 / 3.
INSTANTIATE_TEST_SUITE_P(Texts, WhatEdit4Shows,
    testing::Values(TShownCase{"0", "0", "0", "0", "0", "0"}, TShownCase{"2", "3", "4", "9", "3", "24"},
                    TShownCase{"2", "abc", "4", "6", "2", "8"}, TShownCase{"1", "2", "6", "9", "3", "12"},
                    TShownCase{"4", "abc", "2", "6", "2", "8"}, TShownCase{"abc", "x", "y", "0", "0", "1"},
                    TShownCase{"2.5", "-1", "4", "5.5", "1.83333333333333", "-10"},
                    TShownCase{"1e200", "1e200", "5", "2E200", "6.66666666666667E199", "5E200"},
                    TShownCase{"1e308", "1e308", "1", "1E308", "3.33333333333333E307", "1E308"},
                    TShownCase{"1", "-0", "", "1", "0.333333333333333", "0"}));

}
