#include "ShownFormFixture.h"

namespace {

// How the focus moves from Edit1 to Edit2: asked for by code, by Tab, by a click.
enum class TMove { Code, Tab, Click };

struct TNoticeCase {
    bool Enter;
    TMove Move;
};

void PrintTo(const TNoticeCase& sample, std::ostream* out)
{
    *out << (sample.Enter ? "enter" : "exit") << " by move " << static_cast<int>(sample.Move);
}

// A window procedure in front of a control's that destroys the control once its handling
// of the notice is done, as an enter or exit handler may.
struct TDestroyer {
    TWinControl* Control;
    TWndMethod Saved;
    std::uint32_t Notice;
    void Proc(TMessage& message)
    {
        Saved(message);
        if (message.Msg == Notice)
            delete Control;
    }
};

}

class DestroyedByNoticeTest : public ShownFormFixture, public testing::WithParamInterface<TNoticeCase> {};

TEST_P(DestroyedByNoticeTest, TheFormGoesOnWithoutTheControl)
{
    ASSERT_EQ(FocusName(), "Edit1");
    TWinControl* doomed = GetParam().Enter ? static_cast<TWinControl*>(Edit2) : Edit1;
    const std::string name = doomed->Name();
    TDestroyer destroyer{doomed, doomed->WindowProc(), GetParam().Enter ? CM_ENTER : CM_EXIT};
    doomed->SetWindowProc(Method<&TDestroyer::Proc>(&destroyer));
    TakeNotices();

    switch (GetParam().Move) {
    case TMove::Code:
        Edit2->SetFocus();
        break;
    case TMove::Tab:
        Key(VK_TAB);
        break;
    case TMove::Click:
        Click(Edit2);
        break;
    }
    EXPECT_EQ(Form1->FindComponent(name), nullptr);
    EXPECT_NE(FocusName(), name);
    WaitIdle();

    // The next Tab reaches a control that is still there.
    TakeNotices();
    Key(VK_TAB);
    EXPECT_NE(FocusName(), "");
    EXPECT_EQ(Notices(), std::vector<std::string>{"focus " + FocusName()});
}

INSTANTIATE_TEST_SUITE_P(Moves, DestroyedByNoticeTest,
    testing::Values(TNoticeCase{true, TMove::Code}, TNoticeCase{true, TMove::Tab}, TNoticeCase{true, TMove::Click},
                    TNoticeCase{false, TMove::Code}, TNoticeCase{false, TMove::Tab}, TNoticeCase{false, TMove::Click}));
