/*
 * Turns the stream's bytes into typed values. A tagged value is a type byte followed by its
 * payload: ReadValue takes the byte, the typed readers check it and then take the payload through
 * ReadByte, ReadLittleEndian or ReadLength. NextValue and EndOfList look ahead by reading a byte
 * and stepping the position back, so the stream must allow its position to be set. The position in
 * FStream is the state these methods share, so calls must follow the order in which the parts were
 * stored. A type that doesn't fit raises EReadError, as does a stream that ends too early.
 */
#include "platform/classes/Reader.h"

#include "platform/classes/Exceptions.h"
#include "platform/classes/Stream.h"
#include "platform/classes/SysUtils.h"
#include "platform/classes/Unicode.h"

#include <bit>

// The stream's values, one at a time: the parts that the reading of components and the
// conversion to text both walk.

using enum TValueType;

void TReader::ReadSignature()
{
    // The four characters have no terminating zero, so the comparison below gives their length
    // explicitly.
    char signature[4];
    FStream.ReadBuffer(signature, sizeof signature);
    if (std::string_view(signature, sizeof signature) != FilerSignature)
        throw EReadError(std::string(ErrorTexts::InvalidStreamFormat));
}

std::uint8_t TReader::ReadByte()
{
    std::uint8_t byte = 0;
    FStream.ReadBuffer(&byte, 1);
    return byte;
}

// Builds the value from its highest byte down, so the result doesn't depend on the machine's byte
// order: 34 12 gives 0x12, then 0x1234. The shifting is done unsigned and the sign comes back with
// the last cast, so a single FF read as int8_t is -1.
template <class T>
T TReader::ReadLittleEndian()
{
    std::uint8_t bytes[sizeof(T)];
    FStream.ReadBuffer(bytes, sizeof bytes);
    std::make_unsigned_t<T> value = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
        value = static_cast<std::make_unsigned_t<T>>((value << 8) | bytes[i]);
    return static_cast<T>(value);
}

// A stored length is believed only as far as the stream has bytes for it.
std::size_t TReader::ReadLength(std::size_t unitSize)
{
    // The check comes before a caller allocates room for the length. Dividing what remains,
    // instead of multiplying the length, can't overflow: with 7 bytes left and units of 2, a
    // length of 3 passes and 4 raises.
    auto length = static_cast<std::size_t>(ReadLittleEndian<std::uint32_t>());
    if (length > FStream.Remaining() / unitSize)
        throw EReadError(std::string(ErrorTexts::ReadError));
    return length;
}

TValueType TReader::ReadValue()
{
    std::uint8_t byte = ReadByte();
    if (byte > LastValueType)
        throw EReadError(std::string(ErrorTexts::InvalidStreamFormat));
    return static_cast<TValueType>(byte);
}

TValueType TReader::NextValue()
{
    TValueType value = ReadValue();
    FStream.SetPosition(FStream.Position() - 1);
    return value;
}

// Also ends the lists of objects, whose first byte may be a prefix rather than a value type.
bool TReader::EndOfList()
{
    // The raw byte is compared, because ReadValue would raise on a byte above LastValueType. The
    // end mark stays in the stream for ReadListEnd to consume.
    std::uint8_t byte = ReadByte();
    FStream.SetPosition(FStream.Position() - 1);
    return byte == static_cast<std::uint8_t>(vaNull);
}

void TReader::ReadListBegin()
{
    if (ReadValue() != vaList)
        PropValueError();
}

void TReader::ReadListEnd()
{
    if (ReadValue() != vaNull)
        PropValueError();
}

void TReader::ReadPrefix(TFilerFlags& flags, std::int64_t& childPos)
{
    // childPos keeps the caller's value unless ffChildPos is set, while flags are cleared in
    // either case.
    flags = {};
    std::uint8_t byte = ReadByte();
    // A prefix has its upper four bits set and its flags in the lowest three: F2 gives the bits 2.
    // Any other byte belongs to what follows, so it is put back and the flags stay empty.
    if ((byte & 0xF0) != 0xF0) {
        FStream.SetPosition(FStream.Position() - 1);
        return;
    }
    flags = TFilerFlags::FromBits(byte & 0x07u);
    if (flags.Contains(TFilerFlag::ffChildPos))
        childPos = ReadInteger();
}

std::int64_t TReader::ReadInteger()
{
    switch (ReadValue()) {
    case vaInt8:
        return ReadLittleEndian<std::int8_t>();
    case vaInt16:
        return ReadLittleEndian<std::int16_t>();
    case vaInt32:
        return ReadLittleEndian<std::int32_t>();
    case vaInt64:
        return ReadLittleEndian<std::int64_t>();
    default:
        PropValueError();
    }
}

// Looks at the type before reading, so when there is no index the position is unchanged and the
// value can be read as something else.
std::optional<std::int64_t> TReader::ReadItemIndex()
{
    switch (NextValue()) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
        return ReadInteger();
    default:
        return std::nullopt;
    }
}

std::string TReader::ReadStr()
{
    // The length byte allows 0 to 255 bytes; with 0, ReadBuffer does nothing and the text is
    // empty.
    std::string text(ReadByte(), '\0');
    FStream.ReadBuffer(text.data(), text.size());
    return text;
}

std::string TReader::ReadString()
{
    TValueType type = ReadValue();
    switch (type) {
    case vaString:
    case vaLString:
    case vaUTF8String: {
        // vaString has a one-byte length, the other two a four-byte one that ReadLength checks.
        // Only vaUTF8String is returned as stored; the others go through AnsiToUtf8.
        std::string bytes(type == vaString ? ReadByte() : ReadLength(1), '\0');
        FStream.ReadBuffer(bytes.data(), bytes.size());
        return type == vaUTF8String ? bytes : AnsiToUtf8(bytes);
    }
    case vaWString: {
        // The count is in 16-bit units, not bytes: a count of 3 takes 6 bytes.
        std::size_t count = ReadLength(2);
        std::u16string units(count, u'\0');
        for (char16_t& unit : units)
            unit = ReadLittleEndian<char16_t>();
        return Utf16ToUtf8(units);
    }
    default:
        PropValueError();
    }
}

std::string TReader::ReadIdent()
{
    switch (ReadValue()) {
    case vaIdent:
        return ReadStr();
    case vaFalse:
        return "False";
    case vaTrue:
        return "True";
    case vaNil:
        return "nil";
    case vaNull:
        return "Null";
    default:
        PropValueError();
    }
}

bool TReader::ReadBoolean()
{
    // The type is only peeked at, since ReadValue and ReadIdent below each expect to read the type
    // byte themselves.
    TValueType type = NextValue();
    if (type == vaFalse || type == vaTrue)
        return ReadValue() == vaTrue;
    if (type == vaIdent) {
        std::string ident = ReadIdent();
        if (SameText(ident, "True"))
            return true;
        if (SameText(ident, "False"))
            return false;
    }
    PropValueError();
}

long double TReader::ReadFloat()
{
    if (ReadValue() != vaExtended)
        PropValueError();
    TExtendedBytes bytes;
    FStream.ReadBuffer(bytes.data(), bytes.size());
    return ExtendedToFloat(bytes);
}

float TReader::ReadSingle()
{
    if (ReadValue() != vaSingle)
        PropValueError();
    // The bits are assembled as an integer first and then reinterpreted, not converted, which
    // keeps the stored pattern exactly.
    return std::bit_cast<float>(ReadLittleEndian<std::uint32_t>());
}

double TReader::ReadDouble()
{
    if (ReadValue() != vaDouble)
        PropValueError();
    return std::bit_cast<double>(ReadLittleEndian<std::uint64_t>());
}

double TReader::ReadDate()
{
    if (ReadValue() != vaDate)
        PropValueError();
    return std::bit_cast<double>(ReadLittleEndian<std::uint64_t>());
}

std::int64_t TReader::ReadCurrency()
{
    if (ReadValue() != vaCurrency)
        PropValueError();
    return ReadLittleEndian<std::int64_t>();
}

std::vector<std::uint8_t> TReader::ReadBinary()
{
    if (ReadValue() != vaBinary)
        PropValueError();
    std::vector<std::uint8_t> bytes(ReadLength(1));
    FStream.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

std::vector<std::string> TReader::ReadSet()
{
    if (ReadValue() != vaSet)
        PropValueError();
    std::vector<std::string> members;
    // An empty name ends the set, so the bytes 01 61 00 after the type give the one member "a".
    // The moved-from string is assigned anew before it is tested again.
    for (std::string member = ReadStr(); !member.empty(); member = ReadStr()) {
        members.push_back(std::move(member));
    }
    return members;
}
