/*
 * Drives Edit1 on a shown form with keys and compares its text and selection with what a one-step
 * undo must leave. Each row of UndoCases gives a starting text and selection, a function that
 * makes the change, and the states expected after the first and the second Ctrl+Z; one
 * parameterized test runs them all the same way. Three plain tests cover a text set by the
 * program, the keys Ctrl+Shift+Z and Ctrl+Y, and a read-only edit.
 */
#include "ShownFormFixture.h"

#include <algorithm>
#include <iterator>
#include <ostream>

// An edit keeps one change to undo, as the platform's edit does: Ctrl+Z takes it back and
// selects what came back, a second Ctrl+Z puts the change back, and nothing older is kept.
namespace {

struct TEditState {
    std::string Text;
    int SelStart = 0;
    int SelLength = 0;
    bool operator==(const TEditState&) const = default;
};

void PrintTo(const TEditState& state, std::ostream* out)
{
    *out << '"' << state.Text << "\" " << state.SelStart << "+" << state.SelLength;
}

TEditState StateOf(TEdit* edit)
{
    return {edit->Text(), edit->SelStart(), edit->SelLength()};
}

struct TUndoCase {
    const char* Name;
    const char* Text;
    int SelStart;
    int SelLength;
    // A plain function pointer, so the lambdas in the table can capture nothing and must work
    // through free functions.
    void (*Change)();
    TEditState Undone;
    TEditState Redone;
};

void PrintTo(const TUndoCase& sample, std::ostream* out)
{
    *out << sample.Name;
}

const TUndoCase UndoCases[] = {
    {"TypingIsOneChange", "", 0, 0, [] { TypeText("abc"); }, {"", 0, 0}, {"abc", 0, 3}},
    {"TypingInTheMiddle", "1234", 2, 0, [] { TypeText("ab"); }, {"1234", 2, 0}, {"12ab34", 2, 2}},
    {"TypingOverASelection", "1234", 1, 2, [] { TypeText("x"); }, {"1234", 1, 2}, {"1x4", 1, 1}},
    {"TypingElsewhereStartsAnew", "", 0, 0,
     [] {
         // Typing ab, stepping left to 1 and typing x gives axb. The step ends the first change,
         // so the undo takes back the x alone.
         TypeText("ab");
         KeyClick(VK_LEFT);
         TypeText("x");
     },
     {"ab", 1, 0}, {"axb", 1, 1}},
    {"BackspacesInARowAreOneChange", "12345", 5, 0,
     [] {
         KeyClick(VK_BACK);
         KeyClick(VK_BACK);
     },
     {"12345", 3, 2}, {"123", 3, 0}},
    {"DeletesInARowAreOneChange", "12345", 0, 0,
     [] {
         KeyClick(VK_DELETE);
         KeyClick(VK_DELETE);
     },
     {"12345", 0, 2}, {"345", 0, 0}},
    {"BackspaceAfterTypingIsAChangeOfItsOwn", "", 0, 0,
     [] {
         TypeText("abc");
         KeyClick(VK_BACK);
     },
     {"abc", 2, 1}, {"ab", 2, 0}},
    {"APasteOverTheWholeTextAndTypingOn", "123", 0, 0,
     [] {
         // The typed 7 joins the paste: one undo goes from 4567 straight to 123, without stopping
         // at 456.
         KeyClick('A', KEY_CTRL);
         PasteText("456");
         TypeText("7");
     },
     {"123", 0, 3}, {"4567", 0, 4}},
    // Only the last change is kept: the text before the one before never comes back.
    {"OnlyTheLastChangeIsKept", "5", 0, 0,
     [] {
         KeyClick('A', KEY_CTRL);
         TypeText("7");
         KeyClick('A', KEY_CTRL);
         TypeText("8");
     },
     {"7", 0, 1}, {"8", 0, 1}},
};

class UndoTest : public ShownFormFixture, public testing::WithParamInterface<TUndoCase> {};

TEST_P(UndoTest, CtrlZUndoesTheLastChangeAndASecondPutsItBack)
{
    const TUndoCase& sample = GetParam();
    Edit1->SetText(sample.Text);
    Edit1->SetSelStart(sample.SelStart);
    Edit1->SetSelLength(sample.SelLength);
    sample.Change();
    const std::string changed = Edit1->Text();
    // Takes the notices the change itself caused, so that those read after Ctrl+Z belong to the
    // undo.
    TakeNotices();
    KeyClick('Z', KEY_CTRL);
    EXPECT_EQ(StateOf(Edit1), sample.Undone);
    // The undo is announced as a change (Wine's edit announces it twice).
    const std::vector<std::string> notices = Notices();
    EXPECT_FALSE(notices.empty());
    // How many notices come is left open, but each of them must be this one.
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "changed Edit1"), std::ssize(notices));
    KeyClick('Z', KEY_CTRL);
    EXPECT_EQ(StateOf(Edit1), sample.Redone);
    EXPECT_EQ(Edit1->Text(), changed);
    // The state toggles: after the change was put back, a third Ctrl+Z lands where the first one
    // did.
    KeyClick('Z', KEY_CTRL);
    EXPECT_EQ(StateOf(Edit1), sample.Undone);
}

INSTANTIATE_TEST_SUITE_P(Changes, UndoTest, testing::ValuesIn(UndoCases),
                         [](const testing::TestParamInfo<TUndoCase>& info) { return info.param.Name; });

TEST_F(ShownFormFixture, ATextSetByTheProgramLeavesNothingToUndo)
{
    Edit1->SetText("");
    Type("ab");
    // Setting the text drops the typed change; were it still kept, Ctrl+Z would alter zz.
    Edit1->SetText("zz");
    Key('Z', KEY_CTRL);
    EXPECT_EQ(Edit1->Text(), "zz");
}

TEST_F(ShownFormFixture, CtrlShiftZUndoesAndCtrlYRedoesNothing)
{
    Edit1->SetText("");
    Type("ab");
    Key('Y', KEY_CTRL);
    EXPECT_EQ(Edit1->Text(), "ab");
    Key('Z', KEY_CTRL | KEY_SHIFT);
    EXPECT_EQ(Edit1->Text(), "");
    Key('Y', KEY_CTRL);
    EXPECT_EQ(Edit1->Text(), "");
}

TEST_F(ShownFormFixture, AReadOnlyEditUndoesNothing)
{
    Edit1->SetText("");
    Type("ab");
    // Read-only holds the undo back without dropping the change: once the edit is writable again,
    // the same keys take ab away.
    Edit1->SetReadOnly(true);
    Key('Z', KEY_CTRL);
    EXPECT_EQ(Edit1->Text(), "ab");
    Edit1->SetReadOnly(false);
    Key('Z', KEY_CTRL);
    EXPECT_EQ(Edit1->Text(), "");
}

}
