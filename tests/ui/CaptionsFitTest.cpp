#include "CalculatorFixture.h"

#include "platform/controls/Label.h"

#include <string>
#include <vector>

namespace {

using CaptionsFit = CalculatorFixture;

bool Overlap(const TControl& a, const TControl& b)
{
    return a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width() && a.Top() < b.Top() + b.Height() &&
           b.Top() < a.Top() + a.Height();
}

// The stored form is laid out for its font's metrics: in the face the backend shows it in,
// each label, sized to its caption, stays clear of every control beside it, which would be
// drawn over the caption's end. e2e.package runs this with only the fonts the package's
// dependencies install.
TEST_F(CaptionsFit, NoLabelsCaptionRunsUnderANeighbour)
{
    Start();
    std::vector<std::string> covered;
    int labels = 0;
    for (TWinControl* parent : std::vector<TWinControl*>{Form1, Form1->RadioGroup1}) {
        for (int i = 0; i < parent->ControlCount(); ++i) {
            auto* label = dynamic_cast<TLabel*>(parent->Controls(i));
            if (label == nullptr || !label->Visible())
                continue;
            ++labels;
            ASSERT_GT(label->Width(), 0) << label->Name() << " is sized to its caption";
            for (int j = 0; j < parent->ControlCount(); ++j) {
                TControl* neighbour = parent->Controls(j);
                if (neighbour != label && neighbour->Visible() && Overlap(*label, *neighbour))
                    covered.push_back(label->Name() + " '" + label->Caption() + "' (" + std::to_string(label->Left()) + ", " +
                                      std::to_string(label->Top()) + ", " + std::to_string(label->Width()) + " wide) under " +
                                      neighbour->Name() + " at " + std::to_string(neighbour->Left()));
            }
        }
    }
    EXPECT_GE(labels, 2) << "the form's labels";
    EXPECT_EQ(covered, std::vector<std::string>{});
}

}
