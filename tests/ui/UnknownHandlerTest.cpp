/*
 * Runs the whole program once, with start-up failing, and compares the single message box it
 * leaves with the expected text. The run time lives in an inner scope, so the globals are looked
 * at while it still stands and the recorded box after it has gone.
 */
#include "platform/controls/Application.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ProgramFileName.h"
#include "ui/Program.h"
#include "ui/Unit1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The form text binds OnCatchEvent to Tallywatch1Caught, which TForm1 does not publish.
TEST(UnknownHandler, StartUpEndsWithTheApplicationErrorBoxAndExitCode1)
{
    TMessageBoxRecorder boxes;
    int exitCode = 0;
    {
        TRunTime runTime;
        exitCode = RunProgram();
        EXPECT_EQ(Form1, nullptr);
        EXPECT_EQ(Application->MainForm(), nullptr);
        EXPECT_EQ(Application->ComponentCount(), 0) << "the partly built window is released";
    }
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(boxes.Shown.size(), 1u);
    const std::string head = "Application Error|Exception EReadError in module " + ProgramFileName("ui_unknown_handler_tests") + " at ";
    // As many hexadecimal digits as a pointer of the platform has.
    const std::size_t digits = 2 * sizeof(void*);
    const std::string tail = ".\nError reading Tallywatch1.OnCatchEvent: Invalid property value.\n";
    const std::string& shown = boxes.Shown[0];
    // Asserted first, because substr throws when its start lies past the end. With 8-byte pointers
    // the address takes 16 digits.
    ASSERT_EQ(shown.size(), head.size() + digits + tail.size()) << shown;
    EXPECT_EQ(shown.substr(0, head.size()), head);
    EXPECT_EQ(shown.substr(head.size() + digits), tail);
    // The address depends on where the module is loaded, so its digits are checked but not their
    // value.
    EXPECT_EQ(shown.substr(head.size(), digits).find_first_not_of("0123456789ABCDEF"), std::string::npos) << shown;
    EXPECT_EQ(boxes.LastFlags & MB_ICONERROR, MB_ICONERROR);
    EXPECT_EQ(boxes.LastFlags & MB_TASKMODAL, MB_TASKMODAL);
}

}
