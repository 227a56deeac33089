/*
 * Compares the resources found by name and type with the files they were built from. The form test
 * runs everywhere. The rest depends on the platform: on Windows the program file's own entries and
 * the assembled icon file are examined, elsewhere the registered image.
 */
#include "platform/classes/Resources.h"
#include "platform/os/ModuleResources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<std::uint8_t> FileBytes(const char* path)
{
    // A file that cannot be opened gives an empty vector, which the size check on the form then
    // catches.
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> bytes)
{
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

TEST(ProgramResources, TheFormIsTheStreamFormconvWrote)
{
    const std::vector<std::uint8_t> written = FileBytes(FORM_BINARY);
    ASSERT_EQ(written.size(), 899u) << FORM_BINARY;
    auto form = FindResource("TFORM1", RT_RCDATA);
    ASSERT_TRUE(form.has_value());
    EXPECT_EQ(Bytes(*form), written);
    auto lower = FindResource("tForm1", RT_RCDATA);
    ASSERT_TRUE(lower.has_value());
    // The same pointer, not just equal bytes: a name in another case must lead to the same
    // storage.
    EXPECT_EQ(lower->data(), form->data());
    EXPECT_FALSE(FindResource("TFORM1", RT_GROUP_ICON).has_value());
}

#ifdef _WIN32

TEST(ProgramResources, TheProgramFileCarriesTheFormAndAnIconGroup)
{
    auto form = FindModuleResource("TFORM1", RT_RCDATA);
    ASSERT_TRUE(form.has_value());
    EXPECT_EQ(Bytes(*form), FileBytes(FORM_BINARY));

    auto group = FindModuleResource("MAINICON", RT_GROUP_ICON);
    ASSERT_TRUE(group.has_value());
    ASSERT_GE(group->size(), 6u);
    EXPECT_EQ((*group)[2], 1) << "an icon group, not a cursor group";
    EXPECT_GE((*group)[4], 1) << "images in the group";
    EXPECT_FALSE(FindModuleResource("NOSUCHFORM", RT_RCDATA).has_value());
}

// What the window is given: an icon file of every image of the group, 16, 24, 32, 48 and
// 256 pixels, the last a PNG at 8 bits per channel.
TEST(ProgramResources, TheWindowIconIsAnIconFileOfEveryImage)
{
    auto file = FindIconImage("MAINICON");
    ASSERT_TRUE(file.has_value());
    // A header of 6 bytes and five entries of 16 make 86 bytes.
    ASSERT_GE(file->size(), 6u + 5 * 16);
    EXPECT_EQ(Bytes(file->first(6)), (std::vector<std::uint8_t>{0, 0, 1, 0, 5, 0}));
    // A side is stored in one byte, which cannot hold 256, so 0 stands for it.
    std::vector<int> sides;
    for (std::size_t i = 0; i < 5; ++i)
        sides.push_back((*file)[6 + i * 16] == 0 ? 256 : (*file)[6 + i * 16]);
    EXPECT_EQ(sides, (std::vector<int>{16, 24, 32, 48, 256}));
    auto entry = file->subspan(6 + 4 * 16, 16);
    // The image's offset is stored low byte first: 0x56, 0x01, 0x00 would give 0x156, or 342.
    const std::size_t offset = entry[12] | entry[13] << 8 | entry[14] << 16;
    ASSERT_GT(file->size(), offset + 25);
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G'};
    EXPECT_EQ(Bytes(file->subspan(offset, 4)), signature);
    // In a PNG the signature takes 8 bytes, the chunk's length and type 8, width and height 8, so
    // the bit depth is at 24.
    EXPECT_EQ((*file)[offset + 24], 8);
}

#else

TEST(ProgramResources, TheWindowIconIsTheRegisteredImage)
{
    auto image = FindIconImage("MAINICON");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(Bytes(*image), FileBytes(ICON_IMAGE));
    EXPECT_FALSE(FindModuleResource("MAINICON", RT_GROUP_ICON).has_value());
}

#endif

}
