// The icons Windows holds for the calculator's window: the big and the small one at the
// sizes the system shows them, each made from the image of MAINICON that the system picks
// for that size, not one image shrunk to both. Runs at every DPI the scaling tests run at.
#include "CalculatorFixture.h"

#include "platform/classes/Resources.h"
#include "platform/os/ModuleResources.h"
#include "platform/winsys/win32/Win32WindowSystem.h"
#include "tests/support/win32/InputApi.h"

#include <optional>
#include <string>

namespace {

// The icon image of MAINICON stored at width pixels, if there is one.
std::optional<std::span<const std::uint8_t>> StoredImage(int width)
{
    auto group = FindModuleResource("MAINICON", RT_GROUP_ICON);
    if (!group)
        return std::nullopt;
    const int count = (*group)[4] | (*group)[5] << 8;
    for (int i = 0; i < count; ++i) {
        auto entry = group->subspan(6 + static_cast<std::size_t>(i) * 14, 14);
        const int side = entry[0] == 0 ? 256 : entry[0];
        if (side == width)
            return FindModuleResource("#" + std::to_string(entry[12] | entry[13] << 8), RT_ICON);
    }
    return std::nullopt;
}

class WindowIcon : public CalculatorFixture {};

TEST_F(WindowIcon, BigAndSmallAreAtTheSystemsSizes)
{
    Start();
    const auto [bigWidth, bigHeight, smallWidth, smallHeight] = WinInput::SystemIconSizes();
    const WinInput::IconPicture big = WinInput::WindowIcon(SystemWindowOf(Form1->Handle()), false);
    const WinInput::IconPicture small = WinInput::WindowIcon(SystemWindowOf(Form1->Handle()), true);
    EXPECT_EQ((std::array{big.Width, big.Height}), (std::array{bigWidth, bigHeight}));
    EXPECT_EQ((std::array{small.Width, small.Height}), (std::array{smallWidth, smallHeight}));
    std::cout << "window icons: big " << big.Width << "x" << big.Height << ", small " << small.Width << "x"
              << small.Height << " at " << WindowSystem().ScreenPixelsPerInch() << " dpi\n";
}

// Where MAINICON has an image of the size asked for, the icon shows exactly its pixels;
// made from the 256-pixel image instead, it would not.
TEST_F(WindowIcon, EachShowsTheImageStoredAtItsSize)
{
    Start();
    const auto sizes = WinInput::SystemIconSizes();
    auto largest = StoredImage(256);
    ASSERT_TRUE(largest.has_value());
    for (bool small : {false, true}) {
        const int width = small ? sizes[2] : sizes[0];
        const int height = small ? sizes[3] : sizes[1];
        auto stored = StoredImage(width);
        if (!stored)
            continue;
        SCOPED_TRACE(width);
        const WinInput::IconPicture shown = WinInput::WindowIcon(SystemWindowOf(Form1->Handle()), small);
        const WinInput::IconPicture expected = WinInput::IconOf(*stored, width, height);
        ASSERT_FALSE(expected.Pixels.empty());
        EXPECT_EQ(shown.Pixels, expected.Pixels);
        EXPECT_NE(shown.Pixels, WinInput::IconOf(*largest, width, height).Pixels) << "the images differ at this size";
    }
}

}
