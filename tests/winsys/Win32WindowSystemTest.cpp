#include "platform/winsys/WinSys.h"
#include "platform/winsys/win32/Win32Api.h"
#include "platform/winsys/win32/Win32WindowSystem.h"
#include "tests/winsys/WindowRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// What the Windows backend keeps behind its handles: the system's windows, which the
// system gives again once they are gone (Wine after some 65,000 windows), while the
// backend's handles never come twice. What every backend keeps is checked in
// ContractTest.cpp.
namespace {

using Win32WindowSystemTest = WindowRecorderTest;

}

TEST_F(Win32WindowSystemTest, AHandleNamesItsSystemWindowWhileTheWindowLives)
{
    MakeForm();
    const Win32::Window system = SystemWindowOf(Edit);
    ASSERT_TRUE(Win32::Exists(system));
    EXPECT_EQ(HandleOf(system), Edit);
    EXPECT_EQ(Win32::Children(SystemWindowOf(Form)), std::vector<Win32::Window>{system});
    // The framework never sees the system's own handle.
    EXPECT_NE(reinterpret_cast<std::uintptr_t>(Edit), reinterpret_cast<std::uintptr_t>(system));

    const HWND edit = Edit;
    WindowSystem().DestroyWindow(edit);
    EXPECT_FALSE(Win32::Exists(system));
    EXPECT_EQ(SystemWindowOf(edit), nullptr);
    EXPECT_EQ(HandleOf(system), nullptr);
}
