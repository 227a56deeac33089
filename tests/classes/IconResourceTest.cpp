/*
 * Looks up icons registered as resources and checks the bytes that FindIconImage returns. A group
 * directory is turned into an icon file by fetching the images it numbers, while an entry that
 * already holds an image or an icon file comes back as it is. The data and its registrations are
 * namespace-scope constants in that order, and they exist before the first test runs.
 */
#include "platform/classes/Resources.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// A group directory of three images, numbered 7 (16 by 16), 9 (256 by 256, stored as 0)
// and 8 (48 by 48), as a resource compiler writes one for an icon file.
const std::array<std::uint8_t, 48> Group{
    0, 0, 1, 0, 3, 0,
    16, 16, 0, 0, 1, 0, 32, 0, 0x68, 0x04, 0, 0, 7, 0,
    0, 0, 0, 0, 1, 0, 32, 0, 0x1c, 0x10, 0, 0, 9, 0,
    48, 48, 0, 0, 1, 0, 32, 0, 0xa8, 0x25, 0, 0, 8, 0,
};
// Each image is its own number three times over, so the order of the images can be read straight
// from the result.
const std::array<std::uint8_t, 3> Small{7, 7, 7};
const std::array<std::uint8_t, 3> Large{9, 9, 9};
const std::array<std::uint8_t, 3> Middle{8, 8, 8};
const TResourceRegistration GroupResource("TestIcons", RT_GROUP_ICON, Group);
// A numbered resource is registered under "#" and its decimal number; 7 here answers to the 7 that
// ends the first group entry.
const TResourceRegistration SmallResource("#7", RT_ICON, Small);
const TResourceRegistration LargeResource("#9", RT_ICON, Large);
const TResourceRegistration MiddleResource("#8", RT_ICON, Middle);

// Does not begin like a group directory, which starts with 0, 0, 1, 0.
const std::array<std::uint8_t, 4> Image{0x89, 'P', 'N', 'G'};
const TResourceRegistration ImageResource("TestImage", RT_GROUP_ICON, Image);

// A group of which only image 7 is there, and one with none.
const std::array<std::uint8_t, 34> PartGroup{
    0, 0, 1, 0, 2, 0,
    16, 16, 0, 0, 1, 0, 32, 0, 0x68, 0x04, 0, 0, 7, 0,
    32, 32, 0, 0, 1, 0, 32, 0, 0xa8, 0x10, 0, 0, 99, 0,
};
// Image 99 is not registered, so this group has nothing to offer.
const std::array<std::uint8_t, 20> EmptyGroup{
    0, 0, 1, 0, 1, 0,
    32, 32, 0, 0, 1, 0, 32, 0, 0xa8, 0x10, 0, 0, 99, 0,
};
const TResourceRegistration PartGroupResource("TestPartIcons", RT_GROUP_ICON, PartGroup);
const TResourceRegistration EmptyGroupResource("TestNoIcons", RT_GROUP_ICON, EmptyGroup);

// Copies a span into a vector, which can be compared by content and printed on failure; std::span
// has no equality operator.
std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> bytes)
{
    return {bytes.begin(), bytes.end()};
}

TEST(IconImage, OfAGroupIsAnIconFileOfItsImagesInOrder)
{
    auto file = FindIconImage("testicons");
    ASSERT_TRUE(file.has_value());
    // The 14-byte group entries become 16-byte file entries with a length and an offset. The
    // header and three entries take 6 + 3 * 16 = 54 bytes, so the images start at 54, 57 and 60.
    // The lengths are 3, the size of the registered bytes, not the sizes given in the group.
    const std::vector<std::uint8_t> expected{
        0, 0, 1, 0, 3, 0,
        16, 16, 0, 0, 1, 0, 32, 0, 3, 0, 0, 0, 54, 0, 0, 0,
        0, 0, 0, 0, 1, 0, 32, 0, 3, 0, 0, 0, 57, 0, 0, 0,
        48, 48, 0, 0, 1, 0, 32, 0, 3, 0, 0, 0, 60, 0, 0, 0,
        7, 7, 7, 9, 9, 9, 8, 8, 8,
    };
    EXPECT_EQ(Bytes(*file), expected);
    auto again = FindIconImage("TESTICONS");
    ASSERT_TRUE(again.has_value());
    // The same address under another spelling of the name shows that the built file is kept and
    // shared.
    EXPECT_EQ(again->data(), file->data()) << "made once";
}

TEST(IconImage, OfAGroupHoldsTheImagesThatAreThere)
{
    auto file = FindIconImage("TestPartIcons");
    ASSERT_TRUE(file.has_value());
    // The count drops to 1 and the remaining image starts at 6 + 16 = 22, so the missing one
    // leaves no gap.
    const std::vector<std::uint8_t> expected{
        0, 0, 1, 0, 1, 0,
        16, 16, 0, 0, 1, 0, 32, 0, 3, 0, 0, 0, 22, 0, 0, 0,
        7, 7, 7,
    };
    EXPECT_EQ(Bytes(*file), expected);
    EXPECT_FALSE(FindIconImage("TestNoIcons").has_value());
}

TEST(IconImage, RegisteredUnderTheGroupsNameIsTheImageItself)
{
    auto image = FindIconImage("TestImage");
    ASSERT_TRUE(image.has_value());
    // Comparing addresses shows that the registered bytes themselves are handed over, not a copy.
    EXPECT_EQ(image->data(), Image.data());
    EXPECT_EQ(image->size(), Image.size());
}

// An icon file starts with a group directory's header; its 16-byte entries and the images
// after them make it longer than a directory of as many entries.
const std::array<std::uint8_t, 42> IconFile{
    0, 0, 1, 0, 2, 0,
    16, 16, 0, 0, 1, 0, 32, 0, 4, 0, 0, 0, 38, 0, 0, 0,
    32, 32, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 42, 0, 0, 0,
    0x89, 'P', 'N', 'G',
};
// Two file entries end at 6 + 2 * 16 = 38, where a group directory of two would end at 34. The
// second entry is empty and points at 42, the end of the data.
const TResourceRegistration IconFileResource("TestIconFile", RT_GROUP_ICON, IconFile);

TEST(IconImage, AnIconFileRegisteredUnderTheGroupsNameIsHandedOverWhole)
{
    auto image = FindIconImage("TestIconFile");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->data(), IconFile.data());
    EXPECT_EQ(image->size(), IconFile.size());
}

TEST(IconImage, OfNoGroupIsNotFound)
{
    EXPECT_FALSE(FindIconImage("NoSuchIcons").has_value());
}

}
