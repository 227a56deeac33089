#include "platform/winsys/WinSys.h"

#include <gtest/gtest.h>

// The main of every test program that drives real windows on Windows: the backend is
// started before the first test, as the Qt test main starts the toolkit, so that fixtures
// that make an application object without the run-time find their windows' messages
// going to the framework.
int main(int argc, char** argv)
{
    InitWindowSystem();
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    DoneWindowSystem();
    return result;
}
