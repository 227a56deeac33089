/*
 * Checks that the embedded form and the form text on disk match in both directions: the text
 * converted to binary must equal the resource, and the resource converted back must equal the
 * text, byte for byte.
 */
#include "platform/classes/ObjectText.h"
#include "platform/classes/Resources.h"
#include "platform/classes/Stream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string FormText()
{
    // Binary mode keeps the line ends as stored, which the comparison needs. A file that cannot be
    // opened yields an empty string, which the test reports.
    std::ifstream file(TALLYCALC_FORM_TEXT, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::uint8_t> Contents(const TMemoryStream& stream)
{
    return std::vector<std::uint8_t>(stream.Memory().begin(), stream.Memory().end());
}

TEST(EmbeddedForm, IsWhatTheWriterMakesOfTheFormText)
{
    std::string text = FormText();
    ASSERT_FALSE(text.empty()) << "cannot read " << TALLYCALC_FORM_TEXT;
    auto embedded = FindResource("TFORM1", RT_RCDATA);
    ASSERT_TRUE(embedded.has_value());

    TMemoryStream input(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    TMemoryStream binary;
    ObjectTextToBinary(input, binary);
    EXPECT_EQ(Contents(binary), std::vector<std::uint8_t>(embedded->begin(), embedded->end()));

    TMemoryStream stored(*embedded);
    TMemoryStream back;
    ObjectBinaryToText(stored, back);
    std::vector<std::uint8_t> backBytes = Contents(back);
    EXPECT_EQ(std::string(backBytes.begin(), backBytes.end()), text);
}

}
