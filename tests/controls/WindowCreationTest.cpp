#include "ShownFormFixture.h"

#include "tests/support/Raises.h"

namespace {

// A control of a kind no backend knows, so that the system makes no window for it.
class TUnmadeControl : public TWinControl {
public:
    using TWinControl::TWinControl;

protected:
    TWindowKind WindowKind() const override { return static_cast<TWindowKind>(99); }
};

}

using WindowCreationTest = ShownFormFixture;

TEST_F(WindowCreationTest, AControlWhoseWindowIsNotMadeRaisesAndTheFormGoesOn)
{
    auto* control = new TUnmadeControl(Form1);
    EXPECT_TRUE(Raises<EOSError>([&] { control->SetParent(Form1); }, "Error creating window"));
    EXPECT_FALSE(control->HandleAllocated());
    Key(VK_TAB);
    EXPECT_EQ(FocusName(), "Edit2");
    delete control;
    Key(VK_TAB);
    EXPECT_EQ(FocusName(), "Edit3");
}

// Each child asks its parent for its window first, and the parent makes its children's:
// a parent without one must not ask them back.
TEST_F(WindowCreationTest, AChildOfAControlWithoutItsWindowRaisesTooInsteadOfAskingForeverForIt)
{
    auto* form = new TForm(nullptr);
    auto* control = new TUnmadeControl(form);
    control->SetParent(form);
    auto* edit = new TEdit(form);
    edit->SetParent(control);
    EXPECT_TRUE(Raises<EOSError>([&] { edit->Handle(); }, "Error creating window"));
    EXPECT_FALSE(edit->HandleAllocated());
    EXPECT_TRUE(form->HandleAllocated());
    delete form;
}
