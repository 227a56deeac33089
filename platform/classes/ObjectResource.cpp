/*
 * Puts the binary component stream into its resource header and takes it out again. Going in, the
 * text is converted in memory first, because the header comes before the stream yet needs its size
 * and the root's class name. Coming out, the size in the header is checked against what remains
 * before ObjectBinaryToText gets the rest. Numbers are read and written low byte first by
 * shifting, whatever the host's byte order.
 */
#include "platform/classes/ObjectText.h"

#include "platform/classes/Filer.h"
#include "platform/classes/Format.h"
#include "platform/classes/Reader.h"
#include "platform/classes/Stream.h"

#include <cstdint>

// The resource header of a binary form file: a 16-bit resource file of one entry.

namespace {

constexpr std::uint8_t OrdinalMark = 0xFF;
constexpr std::uint16_t RcDataType = 10;
constexpr std::uint16_t FormMemoryFlags = 0x1030;

std::uint8_t ReadHeaderByte(TStream& input)
{
    std::uint8_t byte = 0;
    if (input.Read(&byte, 1) != 1)
        throw EReadError(Format("The resource header is cut short at byte %d", {static_cast<std::int64_t>(input.Position())}));
    return byte;
}

// Takes up to four bytes, low byte first: 0x30 then 0x10 gives 0x1030.
std::uint32_t ReadHeaderWord(TStream& input, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint32_t>(ReadHeaderByte(input)) << (8 * i);
    return value;
}

void WriteWord(TStream& output, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        const auto byte = static_cast<std::uint8_t>(value >> (8 * i));
        output.WriteBuffer(&byte, 1);
    }
}

}

bool IsBinaryForm(TStream& stream)
{
    const std::size_t start = stream.Position();
    char head[4] = {};
    const std::size_t count = stream.Read(head, sizeof head);
    // The position goes back before the verdict, so the caller can read the form from its start.
    // One byte is enough to recognise a header, while the signature needs all four; an empty
    // stream is neither.
    stream.SetPosition(start);
    return (count >= 1 && static_cast<std::uint8_t>(head[0]) == OrdinalMark) ||
           (count == sizeof head && std::string_view(head, sizeof head) == FilerSignature);
}

void WriteResourceHeader(TStream& output, std::string_view name, std::size_t size)
{
    WriteWord(output, OrdinalMark, 1);
    WriteWord(output, RcDataType, 2);
    for (char c : name) {
        // Only ASCII letters change; the bytes of other characters pass through as they are.
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        output.WriteBuffer(&upper, 1);
    }
    WriteWord(output, 0, 1);
    WriteWord(output, FormMemoryFlags, 2);
    WriteWord(output, static_cast<std::uint32_t>(size), 4);
}

std::size_t ReadResourceHeader(TStream& input)
{
    if (ReadHeaderByte(input) != OrdinalMark)
        throw EReadError("A binary form file starts with the byte 0xFF of its resource header");
    // The type is a word with its low byte first, so 10 must be followed by 0.
    if (ReadHeaderByte(input) != RcDataType || ReadHeaderByte(input) != 0)
        throw EReadError("The resource header's type is not RT_RCDATA (10) at byte 1");
    if (ReadHeaderByte(input) == OrdinalMark)
        ReadHeaderWord(input, 2);
    else
        while (ReadHeaderByte(input) != 0) {
        }
    // The memory flags are read only to get past them; their value is not checked.
    ReadHeaderWord(input, 2);
    return ReadHeaderWord(input, 4);
}

void ObjectTextToResource(TStream& input, TStream& output, unsigned codePage)
{
    TMemoryStream binary;
    ObjectTextToBinary(input, binary, codePage);
    // The conversion leaves the position behind the data, so it goes back to the start for the
    // reader.
    binary.SetPosition(0);
    TReader reader(binary);
    reader.ReadSignature();
    TFilerFlags flags;
    std::int64_t childPos = 0;
    reader.ReadPrefix(flags, childPos);
    // ConvertObject writes the class name straight after the prefix, so the first string read here
    // is the class and not the component's name. The copy below takes the whole memory, signature
    // included, however far the reader has come.
    WriteResourceHeader(output, reader.ReadStr(), binary.Size());
    output.WriteBuffer(binary.Memory().data(), binary.Size());
}

void ObjectResourceToText(TStream& input, TStream& output)
{
    const std::size_t size = ReadResourceHeader(input);
    const std::size_t following = input.Remaining();
    // Trailing bytes are refused just as a stream cut short is.
    if (size != following)
        throw EReadError(Format("The resource header gives a stream of %d bytes, but %d bytes follow it",
                                {static_cast<std::int64_t>(size), static_cast<std::int64_t>(following)}));
    ObjectBinaryToText(input, output);
}
