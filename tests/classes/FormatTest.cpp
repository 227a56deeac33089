/*
 * Exercises Format's placeholder filling and its refusals, then the exception classes that such
 * refusals belong to. Arguments are passed as a braced list of mixed types, so a mismatch with the
 * text shows at run time as EConvertError.
 */
#include "platform/classes/Format.h"

#include "platform/classes/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(Format, FillsPlaceholdersInOrder)
{
    EXPECT_EQ(Format("List index out of bounds (%d)", {3}), "List index out of bounds (3)");
    EXPECT_EQ(Format("List index out of bounds (%d)", {-1}), "List index out of bounds (-1)");
    EXPECT_EQ(Format("Error reading %s%s%s: %s", {"Tallywatch1", ".", "OnCatchEvent", "Invalid property value"}),
              "Error reading Tallywatch1.OnCatchEvent: Invalid property value");
    EXPECT_EQ(Format("100%% of %s", {std::string("SUM")}), "100% of SUM");
    EXPECT_EQ(Format("no placeholders", {}), "no placeholders");
}

TEST(Format, AddressesUseEveryDigitOfThePointerWidth)
{
    std::string text = Format("at %p.", {reinterpret_cast<const void*>(std::uintptr_t{0x4A2F})});
    // Two hex digits per pointer byte: with 8-byte pointers, 16 - 4 = 12 zeros come before 4A2F.
    EXPECT_EQ(text, "at " + std::string(2 * sizeof(void*) - 4, '0') + "4A2F.");
}

TEST(Format, MismatchedArgumentsRaiseConvertError)
{
    EXPECT_THROW(Format("%d", {"text"}), EConvertError);
    // One argument for two placeholders; the next two lines try a letter that Format does not take
    // and a percent sign with nothing after it.
    EXPECT_THROW(Format("%s %s", {"one"}), EConvertError);
    EXPECT_THROW(Format("%x", {1}), EConvertError);
    EXPECT_THROW(Format("trailing %", {}), EConvertError);
}

TEST(Exceptions, CarryClassNameAndMessage)
{
    try {
        throw EVariantTypeCastError("Could not convert variant of type (String) into type (Double)");
    } catch (const EVariantError& e) {
        EXPECT_EQ(e.ClassName(), "EVariantTypeCastError");
        EXPECT_STREQ(e.what(), "Could not convert variant of type (String) into type (Double)");
    }
    // Binding to a const reference keeps the temporary alive to the end of the test.
    const Exception& overflow = EOverflow("Floating point overflow");
    EXPECT_EQ(overflow.ClassName(), "EOverflow");
    EXPECT_NE(dynamic_cast<const EMathError*>(&overflow), nullptr);
    EXPECT_NE(dynamic_cast<const EFilerError*>(&static_cast<const Exception&>(EClassNotFound("x"))), nullptr);
}

}
