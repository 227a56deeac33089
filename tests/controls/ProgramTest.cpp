#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct TRun {
    int ExitCode = -1;
    std::string Output;
};

TRun RunProgram(const char* mode)
{
    std::string command = std::string("QT_QPA_PLATFORM=offscreen ") + CONTROLS_PROGRAM + " " + mode + " 2>/dev/null";
    TRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        run.Output += buffer.data();
    int status = pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}

TEST(Program, ClosingTheMainFormEndsTheLoopThenTearsDownWithExitCodeZero)
{
    TRun run = RunProgram("close");
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, "loop left\nform destroyed\n");
}

TEST(Program, AnErrorWhileTheFormIsBuiltShowsApplicationErrorAndExitsWithOne)
{
    TRun run = RunProgram("fail");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Output.rfind("Form1 nil\nbox Application Error|Exception EReadError in module controls_program at ", 0), 0u) << run.Output;
    EXPECT_NE(run.Output.find(".\nError reading Form1.OnCatchEvent: Invalid property value.\n"), std::string::npos) << run.Output;
}
