#include "platform/classes/Exceptions.h"
#include "platform/classes/Resources.h"
#include "platform/classes/Stream.h"

#include <gtest/gtest.h>

#include <array>

namespace {

const std::array<std::uint8_t, 3> SampleBytes = {1, 2, 3};
const TResourceRegistration SampleResource("Sample.Data", RT_RCDATA, SampleBytes);

TEST(MemoryStream, WritesGrowAndReadsStopAtTheEnd)
{
    TMemoryStream stream;
    stream.WriteBuffer("abcdef", 6);
    EXPECT_EQ(stream.Size(), 6u);
    stream.Seek(-2, TSeekOrigin::soEnd);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 2u);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    EXPECT_EQ(stream.Read(buffer, 1), 0u);
    stream.Seek(1, TSeekOrigin::soBeginning);
    stream.WriteBuffer("XY", 2);
    stream.Seek(-3, TSeekOrigin::soCurrent);
    stream.ReadBuffer(buffer, 4);
    EXPECT_EQ(std::string(buffer, 4), "aXYd");
}

TEST(MemoryStream, ReadBufferPastTheEndRaisesReadError)
{
    TMemoryStream stream(SampleBytes);
    std::uint8_t buffer[4];
    stream.SetPosition(1);
    try {
        stream.ReadBuffer(buffer, 3);
        FAIL();
    } catch (const EReadError& error) {
        EXPECT_EQ(error.Message(), "Stream read error");
    }
    EXPECT_THROW(stream.Seek(-1, TSeekOrigin::soBeginning), EStreamError);
}

TEST(MemoryStream, SetSizeKeepsThePositionInside)
{
    TMemoryStream stream(SampleBytes);
    stream.SetPosition(3);
    stream.SetSize(1);
    EXPECT_EQ(stream.Position(), 1u);
    EXPECT_EQ(stream.Remaining(), 0u);
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0u);
}

TEST(ResourceStream, FindsARegisteredResourceWithLetterCaseIgnored)
{
    TResourceStream stream("SAMPLE.data", RT_RCDATA);
    EXPECT_EQ(stream.Size(), 3u);
    EXPECT_EQ(stream.Memory().data(), SampleBytes.data());
    TMemoryStream copy;
    EXPECT_EQ(copy.CopyFrom(stream), 3u);
    EXPECT_EQ(copy.Memory()[2], 3);
}

TEST(ResourceStream, MissingResourceRaisesResNotFound)
{
    try {
        TResourceStream stream("NOSUCHFORM", RT_RCDATA);
        FAIL();
    } catch (const EResNotFound& error) {
        EXPECT_EQ(error.Message(), "Resource NOSUCHFORM not found");
    }
    EXPECT_THROW(TResourceStream("Sample.Data", RT_RCDATA + 1), EResNotFound);
}

TEST(ResourceStream, IsReadOnly)
{
    TResourceStream stream("Sample.Data", RT_RCDATA);
    try {
        stream.WriteBuffer("x", 1);
        FAIL();
    } catch (const EStreamError& error) {
        EXPECT_EQ(error.Message(), "Can't write to a read-only resource stream");
    }
}

TEST(Resources, TheFirstRegistrationOfANameStays)
{
    static const std::array<std::uint8_t, 1> other = {9};
    RegisterResource("sample.data", RT_RCDATA, other);
    EXPECT_EQ(FindResource("Sample.Data", RT_RCDATA)->data(), SampleBytes.data());
}

}
