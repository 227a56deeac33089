// The stored form on a screen of other pixels per inch than it was laid out for: scaled
// at load, positions and sizes by their edges, the font and the radio items with it.
// STORED_PIXELS_PER_INCH is what this program's form stores; SCREEN_PIXELS_PER_INCH in
// the environment is what the screen was set to for the run (96 when unset).
#include "CalculatorFixture.h"

#include <array>
#include <cstdlib>
#include <ostream>

namespace {

struct TBounds {
    int Left, Top, Width, Height;
    bool operator==(const TBounds&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TBounds& b)
{
    return out << "{" << b.Left << ", " << b.Top << ", " << b.Width << ", " << b.Height << "}";
}

TBounds BoundsOf(const TControl* control)
{
    return {control->Left(), control->Top(), control->Width(), control->Height()};
}

struct TLayout {
    int Screen;
    int Stored;
    TSize Form;
    int FontHeight;
    int TextHeight;
    TBounds Edit1;
    TBounds Edit4;
    std::array<int, 2> Label4;  // left and top: its size follows its caption in the font
    TBounds RadioGroup1;
    std::array<TBounds, 3> Items;
};

// The stored geometry at the ratios 1, 1.25, 1.5 and 2.
const TLayout Layouts[] = {
    {96, 96, {783, 540}, -11, 13, {72, 8, 121, 21}, {72, 80, 121, 21}, {16, 84}, {216, 8, 89, 97},
     {{{8, 14, 79, 26}, {8, 40, 79, 26}, {8, 66, 79, 26}}}},
    {120, 96, {979, 675}, -14, 16, {90, 10, 151, 26}, {90, 100, 151, 26}, {20, 105}, {270, 10, 111, 121},
     {{{8, 17, 101, 33}, {8, 50, 101, 33}, {8, 83, 101, 33}}}},
    {144, 96, {1175, 810}, -17, 20, {108, 12, 182, 32}, {108, 120, 182, 32}, {24, 126}, {324, 12, 134, 146},
     {{{8, 21, 124, 40}, {8, 61, 124, 40}, {8, 101, 124, 40}}}},
    {192, 96, {1566, 1080}, -22, 26, {144, 16, 242, 42}, {144, 160, 242, 42}, {32, 168}, {432, 16, 178, 194},
     {{{8, 27, 168, 54}, {8, 81, 168, 54}, {8, 135, 168, 54}}}},
    {96, 64, {1175, 810}, -17, 20, {108, 12, 182, 32}, {108, 120, 182, 32}, {24, 126}, {324, 12, 134, 146},
     {{{8, 21, 124, 40}, {8, 61, 124, 40}, {8, 101, 124, 40}}}},
};

int ScreenForThisRun()
{
    const char* set = std::getenv("SCREEN_PIXELS_PER_INCH");
    return set != nullptr && *set != '\0' ? std::atoi(set) : 96;
}

class Scaling : public CalculatorFixture {
protected:
    const TLayout* Expected() const
    {
        for (const TLayout& layout : Layouts)
            if (layout.Screen == ScreenForThisRun() && layout.Stored == STORED_PIXELS_PER_INCH && Scaled())
                return &layout;
        // A form that is not scaled keeps the stored geometry.
        return Scaled() ? nullptr : &Layouts[0];
    }
    static bool Scaled() { return FORM_SCALED; }
};

TEST_F(Scaling, TheScreenReportsThePixelsPerInchItWasSetTo)
{
    EXPECT_EQ(WindowSystem().ScreenPixelsPerInch(), ScreenForThisRun());
}

TEST_F(Scaling, TheFormIsLaidOutForTheScreen)
{
    const TLayout* expected = Expected();
    ASSERT_NE(expected, nullptr) << "no layout for a screen of " << ScreenForThisRun() << " dpi";
    EXPECT_EQ(Form1->Left(), 192) << "the window keeps its place on the screen";
    EXPECT_EQ(Form1->Top(), 107);
    EXPECT_EQ((TSize{Form1->Width(), Form1->Height()}), expected->Form);
    EXPECT_EQ(Form1->Font()->Height(), expected->FontHeight);
    EXPECT_EQ(Form1->TextHeight(), expected->TextHeight);
    EXPECT_EQ(Form1->PixelsPerInch(), Scaled() ? ScreenForThisRun() : STORED_PIXELS_PER_INCH);
    EXPECT_EQ(BoundsOf(Form1->Edit1), expected->Edit1);
    EXPECT_EQ(BoundsOf(Form1->Edit4), expected->Edit4);
    EXPECT_EQ((std::array{Form1->Label4->Left(), Form1->Label4->Top()}), expected->Label4);
    EXPECT_EQ(BoundsOf(Form1->RadioGroup1), expected->RadioGroup1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BoundsOf(Item(i)), expected->Items[static_cast<std::size_t>(i)]) << "item " << i;
}

// The window's client area holds every control, and the label, sized to its caption in
// the scaled font, stands beside its field within the field's height.
TEST_F(Scaling, TheShownWindowHoldsItsControls)
{
    Start();
    const TSize client = ClientSize(Form1->Handle());
    const TBounds group = BoundsOf(Form1->RadioGroup1);
    EXPECT_GT(client.cx, group.Left + group.Width) << client.cx;
    EXPECT_GT(client.cy, group.Top + group.Height) << client.cy;
    const TBounds label = BoundsOf(Form1->Label4);
    const TBounds edit = BoundsOf(Form1->Edit4);
    EXPECT_GE(label.Height, -Form1->Font()->Height()) << "the label is as high as its font: " << label;
    EXPECT_LE(label.Top + label.Height, edit.Top + edit.Height) << label;
    EXPECT_LE(label.Left + label.Width, edit.Left + 2) << label;
    EXPECT_GT(label.Left + label.Width, edit.Left - label.Width / 4) << "the caption grew with its font: " << label;
}

}
