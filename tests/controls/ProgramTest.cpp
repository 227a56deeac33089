/*
 * Runs the controls program as a child process and checks its exit code and printed output, once
 * for a normal close and once for a form whose constructor fails.
 */
#include "tests/support/Process.h"
#include "tests/support/ProgramFileName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TProcessResult RunProgram(const char* mode)
{
    return RunProcess(CONTROLS_PROGRAM, {mode}, {{"QT_QPA_PLATFORM", "offscreen"}});
}

}

TEST(Program, ClosingTheMainFormEndsTheLoopThenTearsDownWithExitCodeZero)
{
    const TProcessResult run = RunProgram("close");
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, "loop left\nform destroyed\n");
}

TEST(Program, AnErrorWhileTheFormIsBuiltShowsApplicationErrorAndExitsWithOne)
{
    const TProcessResult run = RunProgram("fail");
    EXPECT_EQ(run.ExitCode, 1);
    const std::string head = "Form1 nil\nbox Application Error|Exception EReadError in module " + ProgramFileName("controls_program") + " at ";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the text after " at " is left open.
    EXPECT_EQ(run.Output.rfind(head, 0), 0u) << run.Output;
    EXPECT_NE(run.Output.find(".\nError reading Form1.OnCatchEvent: Invalid property value.\n"), std::string::npos) << run.Output;
}
