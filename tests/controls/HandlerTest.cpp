/*
 * Checks that a message sent to a window control ends in the virtual handler meant for it. Each
 * case pairs a message number with a handler name; the test sends the message with Perform to a
 * control whose overrides write their own names into Answered, then compares the two. A wrong
 * route shows up as another handler's name, a lost message as an empty string.
 */
#include "platform/controls/Messages.h"
#include "platform/controls/WinControl.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// A window control that answers every message it has a handler for by naming the handler,
// reached only through the dispatch of TControl and TWinControl.
class TAnsweringControl : public TWinControl {
public:
    using TWinControl::TWinControl;
    // Starts empty and keeps only the last name written.
    std::string Answered;

protected:
    // None of the overrides calls the inherited handler, so the test observes the dispatch alone,
    // without closing, focusing or clicking anything.
    void WMLButtonDown(TMessage&) override { Answered = "WMLButtonDown"; }
    void WMLButtonDblClk(TMessage&) override { Answered = "WMLButtonDblClk"; }
    void WMRButtonDown(TMessage&) override { Answered = "WMRButtonDown"; }
    void WMLButtonUp(TMessage&) override { Answered = "WMLButtonUp"; }
    void WMRButtonUp(TMessage&) override { Answered = "WMRButtonUp"; }
    void WMSetFocus(TMessage&) override { Answered = "WMSetFocus"; }
    void WMGetDlgCode(TMessage&) override { Answered = "WMGetDlgCode"; }
    void WMActivate(TMessage&) override { Answered = "WMActivate"; }
    void WMClose(TMessage&) override { Answered = "WMClose"; }
    void CNKeyDown(TMessage&) override { Answered = "CNKeyDown"; }
    void CNCommand(TMessage&) override { Answered = "CNCommand"; }
    void CMChanged(TMessage&) override { Answered = "CMChanged"; }
    void CMFocusChanged(TMessage&) override { Answered = "CMFocusChanged"; }
    void CMEnter(TMessage&) override { Answered = "CMEnter"; }
    void CMExit(TMessage&) override { Answered = "CMExit"; }
    void CMTextChanged(TMessage&) override { Answered = "CMTextChanged"; }
    void CMDialogKey(TMessage&) override { Answered = "CMDialogKey"; }
};

// Handler is the expected answer and also the suffix of the test's name, so it must be unique in
// the list and hold only characters GoogleTest allows in names.
struct THandlerCase {
    std::uint32_t Msg;
    const char* Handler;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// THandlerCase.
void PrintTo(const THandlerCase& c, std::ostream* out)
{
    *out << c.Handler;
}

class HandlerTest : public testing::TestWithParam<THandlerCase> {};

} // namespace

TEST_P(HandlerTest, AnOverriddenHandlerAnswersItsMessageThroughTheWindowProcedure)
{
    // A fresh control for each case means no answer is left over from another. It has neither
    // owner nor parent.
    TAnsweringControl control(nullptr);
    control.Perform(GetParam().Msg, 0, 0);
    // Answered is a std::string, so this compares the text and not two pointers.
    EXPECT_EQ(control.Answered, GetParam().Handler);
}

// A further handler needs both an override above and a row here. The first row, for example, runs
// as the test ending in "/WMLButtonDown".
INSTANTIATE_TEST_SUITE_P(
    EveryHandler, HandlerTest,
    testing::Values(THandlerCase{WM_LBUTTONDOWN, "WMLButtonDown"},
                    THandlerCase{WM_LBUTTONDBLCLK, "WMLButtonDblClk"},
                    THandlerCase{WM_RBUTTONDOWN, "WMRButtonDown"},
                    THandlerCase{WM_LBUTTONUP, "WMLButtonUp"},
                    THandlerCase{WM_RBUTTONUP, "WMRButtonUp"},
                    THandlerCase{WM_SETFOCUS, "WMSetFocus"},
                    THandlerCase{WM_GETDLGCODE, "WMGetDlgCode"},
                    THandlerCase{WM_ACTIVATE, "WMActivate"},
                    THandlerCase{WM_CLOSE, "WMClose"},
                    THandlerCase{CN_KEYDOWN, "CNKeyDown"},
                    THandlerCase{CN_COMMAND, "CNCommand"},
                    THandlerCase{CM_CHANGED, "CMChanged"},
                    THandlerCase{CM_FOCUSCHANGED, "CMFocusChanged"},
                    THandlerCase{CM_ENTER, "CMEnter"},
                    THandlerCase{CM_EXIT, "CMExit"},
                    THandlerCase{CM_TEXTCHANGED, "CMTextChanged"},
                    THandlerCase{CM_DIALOGKEY, "CMDialogKey"}),
    [](const testing::TestParamInfo<THandlerCase>& info) { return std::string(info.param.Handler); });
