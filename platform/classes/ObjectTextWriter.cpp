#include "platform/classes/ObjectText.h"

#include "platform/classes/Reader.h"
#include "platform/classes/Stream.h"
#include "platform/classes/Unicode.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using enum TValueType;

namespace {

std::string QuotedString(std::string_view text)
{
    if (text.empty())
        return "''";
    std::string result;
    bool quoted = false;
    for (std::size_t position = 0; position < text.size();) {
        char32_t code = NextCodePoint(text, position);
        if (code >= 0x20 && code < 0x7F) {
            if (!quoted)
                result += '\'';
            quoted = true;
            result += static_cast<char>(code);
            if (code == '\'')
                result += '\'';
        } else {
            if (quoted)
                result += '\'';
            quoted = false;
            result += '#' + std::to_string(static_cast<std::uint32_t>(code));
        }
    }
    if (quoted)
        result += '\'';
    return result;
}

template <class F>
std::string FloatText(F value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".en") == std::string::npos)
        text += ".0";
    return text;
}

std::string CurrencyText(std::int64_t scaled)
{
    std::string digits = std::to_string(scaled < 0 ? -static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled));
    digits.insert(0, std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0'));
    std::string fraction = digits.substr(digits.size() - 4);
    while (fraction.size() > 1 && fraction.back() == '0')
        fraction.pop_back();
    return (scaled < 0 ? "-" : "") + digits.substr(0, digits.size() - 4) + "." + fraction;
}

class TBinaryToText {
public:
    TBinaryToText(TStream& input, std::string& text) : FReader(input), FText(text) {}

    void Convert()
    {
        FReader.ReadSignature();
        ConvertObject(0);
    }

private:
    void Indent(int level) { FText.append(static_cast<std::size_t>(level) * 2, ' '); }

    void ConvertObject(int level)
    {
        const TFilerNesting nesting = FReader.Nest();
        TFilerFlags flags;
        std::int64_t childPos = 0;
        FReader.ReadPrefix(flags, childPos);
        std::string className = FReader.ReadStr();
        std::string name = FReader.ReadStr();
        Indent(level);
        FText += flags.Contains(TFilerFlag::ffInherited) ? "inherited " : flags.Contains(TFilerFlag::ffInline) ? "inline " : "object ";
        if (!name.empty())
            FText += name + ": ";
        FText += className;
        if (flags.Contains(TFilerFlag::ffChildPos))
            FText += " [" + std::to_string(childPos) + "]";
        FText += '\n';
        while (!FReader.EndOfList())
            ConvertProperty(level + 1);
        FReader.ReadListEnd();
        while (!FReader.EndOfList())
            ConvertObject(level + 1);
        FReader.ReadListEnd();
        Indent(level);
        FText += "end\n";
    }

    void ConvertProperty(int level)
    {
        Indent(level);
        FText += FReader.ReadStr() + " = ";
        ConvertValue(level);
        FText += '\n';
    }

    void ConvertValue(int level)
    {
        const TFilerNesting nesting = FReader.Nest();
        switch (FReader.NextValue()) {
        case vaList:
            FReader.ReadValue();
            FText += '(';
            while (!FReader.EndOfList()) {
                FText += '\n';
                Indent(level + 1);
                ConvertValue(level + 1);
            }
            FReader.ReadListEnd();
            FText += ')';
            break;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64:
            FText += std::to_string(FReader.ReadInteger());
            break;
        case vaExtended:
            FText += FloatText(FReader.ReadFloat());
            break;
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
            FText += QuotedString(FReader.ReadString());
            break;
        case vaIdent:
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
                FText += (first ? "" : ", ") + member;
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

    void ConvertBinary(int level)
    {
        static constexpr char Hex[] = "0123456789ABCDEF";
        std::vector<std::uint8_t> bytes = FReader.ReadBinary();
        FText += '{';
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i % 32 == 0) {
                FText += '\n';
                Indent(level + 1);
            }
            FText += Hex[bytes[i] >> 4];
            FText += Hex[bytes[i] & 0xF];
        }
        FText += '}';
    }

    void ConvertCollection(int level)
    {
        FReader.ReadValue();
        FText += '<';
        while (!FReader.EndOfList()) {
            FText += '\n';
            Indent(level + 1);
            FText += "item";
            if (std::optional<std::int64_t> index = FReader.ReadItemIndex())
                FText += " [" + std::to_string(*index) + "]";
            FText += '\n';
            FReader.ReadListBegin();
            while (!FReader.EndOfList())
                ConvertProperty(level + 2);
            FReader.ReadListEnd();
            Indent(level + 1);
            FText += "end";
        }
        FReader.ReadListEnd();
        FText += '>';
    }

    TReader FReader;
    std::string& FText;
};

}

void ObjectBinaryToText(TStream& input, TStream& output)
{
    std::string text;
    TBinaryToText(input, text).Convert();
    output.WriteBuffer(text.data(), text.size());
}
