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

// A graphic control is shown by its parent only as far as its kind shows something: a
// plain one has no picture, a label has its caption.
TEST_F(WindowCreationTest, APlainGraphicControlHasNoPictureWhileALabelHasItsCaption)
{
    auto* plain = new TGraphicControl(Form1);
    plain->SetBounds(8, 200, 40, 13);
    plain->SetCaption("Plain");
    plain->SetParent(Form1);
    EXPECT_EQ(plain->Presentation(), nullptr);
    plain->SetCaption("Still plain");
    plain->SetVisible(false);
    EXPECT_EQ(plain->Presentation(), nullptr);

    auto* label = new TLabel(Form1);
    label->SetCaption("Shown");
    label->SetParent(Form1);
    ASSERT_NE(label->Presentation(), nullptr);
    EXPECT_EQ(WindowSystem().GetWindowText(label->Presentation()), "Shown");
}

// A plain window control is a container of its own: its children get their windows in
// it, take the focus in Tab order, and keep what the user typed when they move out.
TEST_F(WindowCreationTest, APlainWindowControlHoldsControlsThatMoveInAndOutWithTheirState)
{
    auto* panel = new TWinControl(Form1);
    panel->SetName("Panel1");
    panel->SetBounds(8, 120, 200, 100);
    panel->SetParent(Form1);
    ASSERT_TRUE(panel->HandleAllocated());

    HWND before = Edit3->Handle();
    Edit3->SetParent(panel);
    EXPECT_TRUE(Edit3->HandleAllocated());
    EXPECT_NE(Edit3->Handle(), before);
    auto* label = new TLabel(Form1);
    label->SetCaption("Inside");
    label->SetParent(panel);
    EXPECT_NE(label->Presentation(), nullptr);

    Edit2->SetFocus();
    Key(VK_TAB);
    EXPECT_EQ(FocusName(), "Edit4");
    Key(VK_TAB);
    EXPECT_EQ(FocusName(), "ItemSUM");
    Key(VK_TAB);
    EXPECT_EQ(FocusName(), "Edit3");
    Key(VK_TAB);
    EXPECT_EQ(FocusName(), "Edit1");

    Edit3->SetFocus();
    Type("12");
    Edit3->SetParent(Form1);
    EXPECT_EQ(Edit3->Text(), "12");
    EXPECT_EQ(WindowSystem().GetWindowText(Edit3->Handle()), "12");
    label->SetParent(nullptr);
    EXPECT_EQ(label->Presentation(), nullptr);
    delete label;
}
