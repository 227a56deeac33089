/*
 * Converts a component stream from its binary form to text. ObjectBinaryToText builds the whole
 * text in memory and writes it out only once the conversion has succeeded, so a malformed input
 * puts nothing in the output. TBinaryToText descends recursively: an object holds properties and
 * then child objects, and a value may hold further values or collection items. Its steps share one
 * reader and one string, so what is read first is mostly written first. The free functions ahead
 * of the class format single names, strings and numbers and keep no state.
 */
#include "platform/classes/ObjectText.h"

#include "platform/classes/Format.h"
#include "platform/classes/Reader.h"
#include "platform/classes/Stream.h"
#include "platform/classes/Unicode.h"
#include "platform/os/CodePage.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using enum TValueType;

namespace {

// The IDE cuts strings into pieces of this many characters and binary data into lines
// of this many bytes.
constexpr std::size_t StringPieceLength = 64;
constexpr std::size_t BinaryLineLength = 32;

// A name or identifier of the stream as UTF-8: the IDE writes them so; an older stream's
// 8-bit name is in the system's ANSI code page.
std::string NameText(std::string name)
{
    if (IsAscii(name))
        return name;
    // The name is kept only if all of it decodes as UTF-8. The first bad sequence sends the whole
    // name, not just its rest, through the ANSI conversion.
    for (std::size_t position = 0; position < name.size();) {
        char32_t code = 0;
        if (!DecodeUtf8(name, position, code)) {
            const unsigned codePage = SystemAnsiCodePage();
            // Code page 1252 goes straight to AnsiToUtf8, which is also the fallback when
            // CodePageToUtf8 returns no text.
            if (codePage != 1252)
                if (std::optional<std::string> text = CodePageToUtf8(name, codePage))
                    return *text;
            return AnsiToUtf8(name);
        }
    }
    return name;
}

// A string's characters as the UTF-16 units the IDE counts, each either a printable ASCII
// character other than the apostrophe, which goes in a quoted run, or a #code.
std::vector<char16_t> StringUnits(std::string_view text)
{
    std::vector<char16_t> units;
    units.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        char32_t code = NextCodePoint(text, position);
        if (code >= 0x10000) {
            // Beyond the 16-bit range a character becomes a surrogate pair: U+1F600 leaves 0xF600,
            // whose upper bits give 0xD83D and lower ten bits 0xDE00, later written as
            // #55357#56832.
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    return units;
}

bool IsQuotable(char16_t unit)
{
    return unit >= 0x20 && unit < 0x7F && unit != '\'';
}

// Toggles the apostrophe where quotable and other units meet, so neighbouring plain characters
// share one quoted run. The text It's with a line feed after it becomes 'It'#39's'#10.
void AppendPiece(std::string& out, const char16_t* first, const char16_t* last)
{
    bool quoted = false;
    for (const char16_t* unit = first; unit != last; ++unit) {
        if (IsQuotable(*unit) != quoted) {
            out += '\'';
            quoted = !quoted;
        }
        if (quoted) {
            out += static_cast<char>(*unit);
        } else {
            out += '#';
            out += std::to_string(static_cast<unsigned>(*unit));
        }
    }
    // A run that reaches the end of the piece is still open, so each piece is a complete literal
    // by itself.
    if (quoted)
        out += '\'';
}

// A finite float or EReadError: the text has no way to write the others.
template <class F>
F Finite(F value)
{
    if (!std::isfinite(value))
        throw EReadError("Invalid floating point value");
    return value;
}

// The shortest text that reads back as the same value, for the suffixed kinds.
template <class F>
std::string FloatText(F value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, Finite(value));
    std::string text(buffer, result.ptr);
    // A whole value such as 3 comes back without a point and gets .0 here; 0.5 and 1e+20 already
    // show that they are floats.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

// 16 significant digits in fixed notation with 18 decimals, as the IDE writes an
// extended value. Where fixed notation cannot hold those digits (from 1e16 on, and below
// where 18 decimals end) the digits go in exponent form instead: 1.5E16, 2.5E-20.
std::string ExtendedText(long double value)
{
    constexpr int Digits = 16;
    constexpr int Decimals = 18;
    char buffer[64];
    // The precision counts digits after the point, hence one less than Digits. Rounding happens
    // here, before the exponent is read, so a carry such as 9.99... to 10 is already in it.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, Finite(value), std::chars_format::scientific, Digits - 1);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const bool negative = scientific.front() == '-';
    const std::size_t mark = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(negative ? 1 : 0, mark - (negative ? 1 : 0)))
        if (c != '.')
            digits += c;
    int exponent = 0;
    // std::from_chars does not accept a leading plus sign, so it is skipped; a minus sign stays.
    const std::string_view exponentText = scientific.substr(mark + (scientific[mark + 1] == '+' ? 2 : 1));
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    std::size_t significant = digits.find_last_not_of('0') + 1;
    std::string text = negative ? "-" : "";
    // Zero has no nonzero digit, which leaves significant at 0; counting one digit keeps it in
    // fixed notation.
    if (value == 0) {
        exponent = 0;
        significant = 1;
    }
    // The power of ten of the last nonzero digit. For 2.5E-20 it is -20 - 2 + 1 = -21, beyond 18
    // decimals, so the exponent form is used; for 1.25E-16 it is -18, which still fits.
    const int lastDigit = exponent - static_cast<int>(significant) + 1;
    if (exponent >= Digits || lastDigit < -Decimals) {
        text += digits[0];
        // A single digit takes no point, so 1e20 is written as 1E20.
        if (significant > 1)
            text += '.' + digits.substr(1, significant - 1);
        return text + 'E' + std::to_string(exponent);
    }
    if (exponent < 0) {
        text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        // The exponent is at most 15 here, so the split point never passes the 16 digits. 1234.5
        // has exponent 3 and splits into 1234 and 500000000000.
        text += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + '.' + digits.substr(static_cast<std::size_t>(exponent) + 1);
    }
    const std::size_t decimals = text.size() - text.find('.') - 1;
    // Only zeros are cut: a nonzero digit past the last decimal has already led to the exponent
    // form.
    if (decimals > Decimals)
        text.resize(text.size() - (decimals - Decimals));
    else
        text.append(Decimals - decimals, '0');
    return text;
}

// The value counts ten-thousandths. At least five digits are needed to split off four decimals, so
// -5 is padded to 00005 and gives -0.0005, while 12500 gives 1.25 and 0 gives 0.0.
std::string CurrencyText(std::int64_t scaled)
{
    // Negating as unsigned also works for the smallest 64-bit value, whose positive counterpart
    // does not fit the signed type.
    std::string digits = std::to_string(scaled < 0 ? -static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled));
    digits.insert(0, std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0'));
    std::string fraction = digits.substr(digits.size() - 4);
    while (fraction.size() > 1 && fraction.back() == '0')
        fraction.pop_back();
    return (scaled < 0 ? "-" : "") + digits.substr(0, digits.size() - 4) + "." + fraction;
}

// Converts one stream. The reader works on the same stream whose position Mark records, and Mark
// has to run before a part is read, or Convert would report the start of an earlier part.
class TBinaryToText {
public:
    TBinaryToText(TStream& input, std::string& text) : FInput(input), FReader(input), FText(text) {}

    // A failure names the byte at which the part being read starts, and where the stream
    // ends when it ends too early.
    void Convert()
    {
        try {
            Mark();
            FReader.ReadSignature();
            ConvertObject(0);
            Mark();
            // One root object must fill the stream; for leftover bytes the mark is at the first of
            // them. This error is caught below too and gets its position there.
            if (FInput.Remaining() != 0)
                throw EReadError("The form ends before the stream does");
        } catch (const EReadError& error) {
            // Running out of data has the same exception type as other read errors, so it is told
            // apart by its message.
            if (error.Message() == ErrorTexts::ReadError)
                throw EReadError(Format("The stream ends early, at byte %d, in the part that starts at byte %d",
                                        {FInput.Size(), FMark}));
            throw EReadError(Format("%s at byte %d", {error.Message(), FMark}));
        }
    }

private:
    void Mark() { FMark = FInput.Position(); }
    void Indent(int level) { FText.append(static_cast<std::size_t>(level) * 2, ' '); }
    void NewLine(int level)
    {
        FText += '\n';
        Indent(level);
    }

    void ConvertObject(int level)
    {
        const TFilerNesting nesting = FReader.Nest();
        Mark();
        TFilerFlags flags;
        std::int64_t childPos = 0;
        FReader.ReadPrefix(flags, childPos);
        Mark();
        // The stream has the class before the name and the text has them the other way round, as
        // in Button1: TButton, so both are read before either is written.
        std::string className = NameText(FReader.ReadStr());
        Mark();
        std::string name = NameText(FReader.ReadStr());
        Indent(level);
        // If both flags are set, inherited wins.
        FText += flags.Contains(TFilerFlag::ffInherited) ? "inherited " : flags.Contains(TFilerFlag::ffInline) ? "inline " : "object ";
        if (!name.empty())
            FText += name + ": ";
        FText += className;
        if (flags.Contains(TFilerFlag::ffChildPos))
            FText += " [" + std::to_string(childPos) + "]";
        FText += '\n';
        // Two lists follow the header, properties and then children. Each has its own end mark,
        // which must be consumed even if the list is empty.
        while (!AtListEnd())
            ConvertProperty(level + 1);
        FReader.ReadListEnd();
        while (!AtListEnd())
            ConvertObject(level + 1);
        FReader.ReadListEnd();
        Indent(level);
        FText += "end\n";
    }

    // Tests for the end mark without consuming it. Marking here as well gives each element, and
    // the end mark itself, its own position in an error.
    bool AtListEnd()
    {
        Mark();
        return FReader.EndOfList();
    }

    void ConvertProperty(int level)
    {
        Indent(level);
        FText += NameText(FReader.ReadStr()) + " = ";
        ConvertValue(level);
        FText += '\n';
    }

    // A value of a property, list or item at level; what goes on lines of its own goes one
    // level deeper.
    void ConvertValue(int level)
    {
        const TFilerNesting nesting = FReader.Nest();
        Mark();
        // NextValue only looks at the type. The typed read methods consume it with the value,
        // whereas the list branch has to take it off with ReadValue first.
        switch (FReader.NextValue()) {
        case vaList:
            FReader.ReadValue();
            FText += '(';
            while (!AtListEnd()) {
                NewLine(level + 1);
                ConvertValue(level + 1);
            }
            FReader.ReadListEnd();
            FText += ')';
            break;
        // The stored width is not kept: all four sizes become a plain decimal number.
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64:
            FText += std::to_string(FReader.ReadInteger());
            break;
        case vaExtended:
            FText += ExtendedText(FReader.ReadFloat());
            break;
        // The letter after the number records which float kind was stored; an extended value is
        // the one without a letter.
        case vaSingle:
            FText += FloatText(FReader.ReadSingle()) + 's';
            break;
        case vaDouble:
            FText += FloatText(FReader.ReadDouble()) + 'f';
            break;
        case vaDate:
            FText += FloatText(FReader.ReadDate()) + 'd';
            break;
        case vaCurrency:
            FText += CurrencyText(FReader.ReadCurrency()) + 'c';
            break;
        case vaString:
        case vaLString:
        case vaWString:
        case vaUTF8String:
            ConvertString(FReader.ReadString(), level);
            break;
        case vaIdent:
            FText += NameText(FReader.ReadIdent());
            break;
        case vaFalse:
        case vaTrue:
        case vaNil:
        case vaNull:
            FText += FReader.ReadIdent();
            break;
        case vaBinary:
            ConvertBinary(level);
            break;
        case vaSet: {
            FText += '[';
            bool first = true;
            for (const std::string& member : FReader.ReadSet()) {
                FText += (first ? "" : ", ") + NameText(member);
                first = false;
            }
            FText += ']';
            break;
        }
        case vaCollection:
            ConvertCollection(level);
            break;
        }
    }

    void ConvertString(std::string_view text, int level)
    {
        const std::vector<char16_t> units = StringUnits(text);
        // The loop below writes nothing for an empty string, so the empty literal needs its own
        // case.
        if (units.empty()) {
            FText += "''";
            return;
        }
        // A string of up to 64 units stays on the property's line. One of 150 starts on a new line
        // and is written as pieces of 64, 64 and 22 joined by plus signs.
        if (units.size() > StringPieceLength)
            NewLine(level + 1);
        for (std::size_t start = 0; start < units.size(); start += StringPieceLength) {
            if (start != 0) {
                FText += " +";
                NewLine(level + 1);
            }
            const std::size_t end = std::min(units.size(), start + StringPieceLength);
            AppendPiece(FText, units.data() + start, units.data() + end);
        }
    }

    void ConvertBinary(int level)
    {
        static constexpr char Hex[] = "0123456789ABCDEF";
        const std::vector<std::uint8_t> bytes = FReader.ReadBinary();
        // Exactly 32 bytes already go on a line of their own, while 31 stay between the braces on
        // the property's line; 40 make lines of 32 and 8.
        const bool ownLines = bytes.size() >= BinaryLineLength;
        FText += '{';
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (ownLines && i % BinaryLineLength == 0)
                NewLine(level + 1);
            FText += Hex[bytes[i] >> 4];
            FText += Hex[bytes[i] & 0xF];
        }
        FText += '}';
    }

    // Writes each item as a small block with its properties one level deeper than the item line.
    // The closing bracket directly follows the last end, and an empty collection is <>.
    void ConvertCollection(int level)
    {
        FReader.ReadValue();
        FText += '<';
        while (!AtListEnd()) {
            NewLine(level + 1);
            FText += "item";
            // The index is optional in the stream and is shown only if it was stored.
            if (std::optional<std::int64_t> index = FReader.ReadItemIndex())
                FText += " [" + std::to_string(*index) + "]";
            FText += '\n';
            Mark();
            FReader.ReadListBegin();
            while (!AtListEnd())
                ConvertProperty(level + 2);
            FReader.ReadListEnd();
            Indent(level + 1);
            FText += "end";
        }
        FReader.ReadListEnd();
        FText += '>';
    }

    TStream& FInput;
    TReader FReader;
    std::string& FText;
    std::size_t FMark = 0;
};

}

void ObjectBinaryToText(TStream& input, TStream& output)
{
    std::string text;
    TBinaryToText(input, text).Convert();
    output.WriteBuffer(text.data(), text.size());
}
