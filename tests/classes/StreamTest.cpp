/*
 * Pins down how memory and resource streams keep their position, handle short reads and find
 * registered bytes. One small resource, registered during static initialisation, serves the
 * resource tests and fills some of the memory streams. The registry is shared by the tests, so the
 * last test's duplicate must not displace it.
 */
#include "platform/classes/Exceptions.h"
#include "platform/classes/Resources.h"
#include "platform/classes/Stream.h"
#include "tests/support/Raises.h"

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
    stream.SetPosition(4);
    char buffer[8] = {};
    // From position 4 of 6, a request for 8 bytes gives the 2 that are left.
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 2u);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    EXPECT_EQ(stream.Read(buffer, 1), 0u);
    stream.SetPosition(1);
    stream.WriteBuffer("XY", 2);
    stream.SetPosition(0);
    stream.ReadBuffer(buffer, 4);
    EXPECT_EQ(std::string(buffer, 4), "aXYd");
}

TEST(MemoryStream, ReadBufferPastTheEndRaisesReadError)
{
    TMemoryStream stream(SampleBytes);
    std::uint8_t buffer[4];
    stream.SetPosition(1);
    // Only 2 bytes remain after position 1, so ReadBuffer raises where Read would return a smaller
    // count.
    EXPECT_TRUE(Raises<EReadError>([&] { stream.ReadBuffer(buffer, 3); }, "Stream read error"));
}

TEST(MemoryStream, APositionPastTheEndIsKeptAndLeavesNothingToRead)
{
    TMemoryStream stream(SampleBytes);
    stream.SetPosition(5);
    EXPECT_EQ(stream.Position(), 5u);
    // 3 less 5 must give 0 here, not a wrapped unsigned number.
    EXPECT_EQ(stream.Remaining(), 0u);
    std::uint8_t buffer[1];
    EXPECT_EQ(stream.Read(buffer, 1), 0u);
    EXPECT_EQ(stream.Size(), 3u);
}

TEST(ResourceStream, FindsARegisteredResourceWithLetterCaseIgnored)
{
    TResourceStream stream("SAMPLE.data", RT_RCDATA);
    EXPECT_EQ(stream.Size(), 3u);
    EXPECT_EQ(stream.Memory().data(), SampleBytes.data());
}

TEST(ResourceStream, MissingResourceRaisesResNotFound)
{
    EXPECT_TRUE(Raises<EResNotFound>([] { TResourceStream("NOSUCHFORM", RT_RCDATA); }, "Resource NOSUCHFORM not found"));
    // The name exists under another type, so the type is part of the key.
    EXPECT_THROW(TResourceStream("Sample.Data", RT_RCDATA + 1), EResNotFound);
}

TEST(ResourceStream, IsReadOnly)
{
    TResourceStream stream("Sample.Data", RT_RCDATA);
    EXPECT_TRUE(Raises<EStreamError>([&] { stream.WriteBuffer("x", 1); }, "Can't write to a read-only resource stream"));
}

TEST(Resources, TheFirstRegistrationOfANameStays)
{
    // Static, because the registry refers to the caller's bytes.
    static const std::array<std::uint8_t, 1> other = {9};
    RegisterResource("sample.data", RT_RCDATA, other);
    EXPECT_EQ(FindResource("Sample.Data", RT_RCDATA)->data(), SampleBytes.data());
}

}
