/*
 * Replays each row's steps on a freshly started calculator, then compares Edit1, Edit4 and the
 * chosen operation with the row.
 */
#include "CalculatorFixture.h"

#include <ostream>
#include <vector>

// What the user types, pastes, presses and clicks, and what the window then shows: one
// table that both builds run through their input driver, so that the two programs give
// the same result for the same input.

namespace {

// Text serves Type and Paste. Code holds the key for Key and the item's index for ClickItem;
// Modifiers serves Key alone.
struct TStep {
    enum TKind { Type, Paste, Key, ClickItem } Kind;
    const char* Text = "";
    WPARAM Code = 0;
    LPARAM Modifiers = 0;
};

TStep Typed(const char* text)
{
    return {TStep::Type, text};
}

TStep Pasted(const char* text)
{
    return {TStep::Paste, text};
}

TStep Pressed(WPARAM key, LPARAM modifiers = 0)
{
    return {TStep::Key, "", key, modifiers};
}

TStep ClickedItem(int index)
{
    return {TStep::ClickItem, "", static_cast<WPARAM>(index)};
}

struct TInputCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* Name;
    std::vector<TStep> Steps;
    const char* Edit1;
    const char* Edit4;
    int ItemIndex;
};

void PrintTo(const TInputCase& c, std::ostream* out)
{
    *out << c.Name;
}

class SameInput : public CalculatorFixture, public testing::WithParamInterface<TInputCase> {
protected:
    void SetUp() override
    {
        CalculatorFixture::SetUp();
        Start();
    }
};

// From the start: Edit1 has the focus with its "0" selected, "SUM" is chosen.
TEST_P(SameInput, ShowsTheSameResult)
{
    const TInputCase& c = GetParam();
    for (const TStep& step : c.Steps) {
        switch (step.Kind) {
        case TStep::Type:
            Type(step.Text);
            break;
        case TStep::Paste:
            PasteText(step.Text);
            break;
        case TStep::Key:
            Key(step.Code, step.Modifiers);
            break;
        case TStep::ClickItem:
            ClickItem(static_cast<int>(step.Code));
            break;
        }
    }
    EXPECT_EQ(Form1->Edit1->Text(), c.Edit1);
    EXPECT_EQ(Result(), c.Edit4);
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), c.ItemIndex);
}

// Most rows end with Tab because typing or pasting into Edit1 recomputes nothing until the focus
// leaves it. Edit1 must keep the text as entered while Edit4 shows its value: "2,5" counts as 25
// since the comma only groups digits, and "1 e1" is no number and adds nothing. A paste stops at
// its first line break, so "\n56" replaces the selected "0" with an empty text. The untouched
// fields count as 0, hence 6 / 3 = 2 for AVG and 6 * 0 * 0 = 0 for MUL.
INSTANTIATE_TEST_SUITE_P(
    Table, SameInput,
    testing::Values(
        TInputCase{"GroupedDigits", {Typed("2,5"), Pressed(VK_TAB)}, "2,5", "25", 0},
        TInputCase{"GroupedWithFraction", {Typed("1,000.5"), Pressed(VK_TAB)}, "1,000.5", "1000.5", 0},
        TInputCase{"Parentheses", {Typed("(4)"), Pressed(VK_TAB)}, "(4)", "-4", 0},
        TInputCase{"TrailingMinus", {Typed("5-"), Pressed(VK_TAB)}, "5-", "-5", 0},
        TInputCase{"Hexadecimal", {Typed("&H10"), Pressed(VK_TAB)}, "&H10", "16", 0},
        TInputCase{"Currency", {Typed("$11"), Pressed(VK_TAB)}, "$11", "11", 0},
        TInputCase{"ExponentAfterABlank", {Typed("1 e1"), Pressed(VK_TAB)}, "1 e1", "0", 0},
        TInputCase{"ExponentWithoutDigits", {Typed("1E"), Pressed(VK_TAB)}, "1E", "1", 0},
        TInputCase{"PastedWithATab", {Pasted("7\t"), Pressed(VK_TAB)}, "7\t", "7", 0},
        TInputCase{"PastedTwoLines", {Pasted("12\n34"), Pressed(VK_TAB)}, "12", "12", 0},
        TInputCase{"PastedTwoWindowsLines", {Pasted("12\r\n34"), Pressed(VK_TAB)}, "12", "12", 0},
        TInputCase{"PastedAfterALineBreak", {Pasted("\n56"), Pressed(VK_TAB)}, "", "0", 0},
        TInputCase{"DownChoosesAVG", {Typed("6"), Pressed(VK_TAB, KEY_SHIFT), Pressed(VK_DOWN)}, "6", "2", 1},
        TInputCase{"UpWrapsToMUL", {Typed("6"), Pressed(VK_TAB, KEY_SHIFT), Pressed(VK_UP)}, "6", "0", 2},
        TInputCase{"ClickOnAVG", {Typed("6"), ClickedItem(1)}, "6", "2", 1},
        TInputCase{"ClickOnTheChosenItem", {Typed("6"), ClickedItem(0)}, "6", "6", 0}),
    [](const auto& info) { return std::string(info.param.Name); });

}
