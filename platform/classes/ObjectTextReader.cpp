/*
 * Turns form text into the binary component stream in a single pass. FormText first settles the
 * encoding of the whole input, then TLexer cuts the UTF-8 text into tokens that carry their line
 * and column. TTextToBinary is a recursive-descent parser that looks one token ahead and hands
 * each construct to TWriter as soon as it is recognised. Syntax errors leave as EParserError with
 * the position of the offending text.
 */
#include "platform/classes/ObjectText.h"

#include "platform/classes/Format.h"
#include "platform/classes/Stream.h"
#include "platform/classes/SysUtils.h"
#include "platform/classes/Unicode.h"
#include "platform/classes/Writer.h"
#include "platform/os/CodePage.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

using enum TValueType;

// The base is initialised before FReason, so Format reads reason before it is moved away. The
// message names only the line; the column is available from Column alone.
EParserError::EParserError(std::string reason, int line, int column)
    : Exception(Format("%s on line %d", {reason, line})), FReason(std::move(reason)), FLine(line), FColumn(column)
{
}

namespace {

std::string ReadAll(TStream& input)
{
    std::string text(input.Remaining(), '\0');
    input.ReadBuffer(text.data(), text.size());
    return text;
}

// The line and column (from 1, in characters) of position in UTF-8 text.
std::pair<int, int> LineAndColumn(std::string_view text, std::size_t position)
{
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < position; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

// The form text as UTF-8: as it stands when it is UTF-8 as a whole (a byte-order mark
// says it must be), else as 8-bit text in the code page, never partly one and partly the
// other.
std::string FormText(std::string bytes, unsigned codePage)
{
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    const bool marked = bytes.starts_with(ByteOrderMark);
    // Left in place, the mark would make the first token fail as an invalid character, since
    // IsLetterBeyondAscii excludes U+FEFF.
    if (marked)
        bytes.erase(0, ByteOrderMark.size());
    // The loop stops at the first sequence that does not decode, so reaching the end proves the
    // whole text to be UTF-8. Plain ASCII passes here too and never gets as far as a code page.
    std::size_t position = 0;
    for (char32_t code = 0; position < bytes.size();) {
        if (static_cast<unsigned char>(bytes[position]) < 0x80)
            ++position;
        else if (!DecodeUtf8(bytes, position, code))
            break;
    }
    if (position == bytes.size())
        return bytes;
    if (marked) {
        auto [line, column] = LineAndColumn(bytes, position);
        throw EParserError("Invalid UTF-8 text", line, column);
    }
    // Resolved before the test for 1252, so a system whose default is 1252 takes the same path as
    // a caller who names it.
    if (codePage == 0)
        codePage = SystemAnsiCodePage();
    if (codePage == 1252)
        return AnsiToUtf8(bytes);
    if (std::optional<std::string> text = CodePageToUtf8(bytes, codePage))
        return *text;
    throw EConvertError(Format("The form text is neither UTF-8 nor text in code page %d", {codePage}));
}

// Letters beyond ASCII, for names such as a component's in Cyrillic: every character from
// U+00C0 on but the signs among them (multiplication, division, punctuation, symbols,
// the byte-order mark and the specials), and the feminine and masculine ordinals and micro.
bool IsLetterBeyondAscii(char32_t code)
{
    if (code == 0xAA || code == 0xB5 || code == 0xBA)
        return true;
    return code >= 0xC0 && code != 0xD7 && code != 0xF7 && !(code >= 0x2000 && code < 0x2C00) &&
           !(code >= 0x3000 && code < 0x3040) && code != 0xFEFF && code < 0xFFF0;
}

// One lexical unit. Kind tells which fields count: Text for symbols and identifiers, Integer,
// Float with Suffix, Units for strings, Bytes for binary data. A token left as constructed means
// the end of the text.
struct TToken {
    enum class TKind { End, Symbol, Ident, Integer, Float, String, Binary };
    TKind Kind = TKind::End;
    std::string Text;
    std::int64_t Integer = 0;
    long double Float = 0;
    // The letter after a float that picks its stored type in ConvertFloat; 0 when there is none.
    char Suffix = 0;
    std::vector<std::uint8_t> Bytes;
    // A string's characters and #codes, as they stand.
    std::vector<char32_t> Units;
    // Where the token starts, after any blanks, so errors raised for the token point at its first
    // character.
    int Line = 1;
    int Column = 1;
};
using TKind = TToken::TKind;

// The -1 also ends the digit loops at the end of the text, where Peek gives a zero character.
int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A string's characters as UTF-8. A character outside the basic plane may come as its two
// UTF-16 halves, even in two pieces of the string.
std::string StringText(const std::vector<char32_t>& units)
{
    std::string text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        // The halves 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and ++i
        // steps over the second half. A half without its partner goes to AppendUtf8 unchanged.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        AppendUtf8(text, code);
    }
    return text;
}

// Splits the text into tokens on demand. FText is only a view, so the text must outlive the lexer.
// Advance alone moves FPosition, which keeps line and column in step with it.
class TLexer {
public:
    explicit TLexer(std::string_view text) : FText(text) {}

    // The first character picks the scanner. A sign starts a number only when a digit follows;
    // otherwise + is the symbol that joins strings and - is an invalid character. At the end of
    // the text each further call answers an End token again.
    TToken Next()
    {
        SkipBlanks();
        TToken token;
        token.Line = FLine;
        token.Column = FColumn;
        if (AtEnd())
            return token;
        char c = Peek();
        if (IdentCharLength(true) != 0)
            ScanIdent(token);
        else if (IsDigit(c) || c == '$' || ((c == '-' || c == '+') && IsDigit(Peek(1))))
            ScanNumber(token);
        else if (c == '\'' || c == '#')
            ScanString(token);
        else if (c == '{')
            ScanBinary(token);
        else if (std::string_view("=:()[]<>,+").find(c) != std::string_view::npos) {
            token.Kind = TKind::Symbol;
            token.Text = std::string(1, c);
            Advance();
        } else
            Fail("Invalid character", token);
        return token;
    }

    // Static and public, so that the parser can report a token it has already taken; FailHere
    // reports the current position instead, inside a token.
    [[noreturn]] static void Fail(std::string reason, const TToken& at)
    {
        throw EParserError(std::move(reason), at.Line, at.Column);
    }

private:
    bool AtEnd() const { return FPosition >= FText.size(); }
    // Past the end it gives a zero character, so the scanners can look ahead without testing the
    // bounds themselves.
    char Peek(std::size_t ahead = 0) const
    {
        return FPosition + ahead < FText.size() ? FText[FPosition + ahead] : '\0';
    }
    // Columns count characters: a UTF-8 sequence's continuation bytes add none.
    void Advance()
    {
        // Indexes without a bounds check, so a caller must know that a character is left.
        if (FText[FPosition] == '\n') {
            ++FLine;
            FColumn = 1;
        } else if ((static_cast<unsigned char>(FText[FPosition]) & 0xC0) != 0x80) {
            ++FColumn;
        }
        ++FPosition;
    }
    // The bytes of the identifier character at the position; 0 for none.
    std::size_t IdentCharLength(bool first) const
    {
        const char c = Peek();
        // Digits and dots count only after the first character, which makes a dotted name such as
        // Font.Name one identifier.
        if (IsIdentStart(c) || (!first && (IsDigit(c) || c == '.')))
            return 1;
        // Settles the remaining ASCII characters, and the zero that Peek gives at the end, before
        // any decoding.
        if (static_cast<unsigned char>(c) < 0x80)
            return 0;
        std::size_t position = FPosition;
        char32_t code = 0;
        if (!DecodeUtf8(FText, position, code) || !IsLetterBeyondAscii(code))
            return 0;
        return position - FPosition;
    }
    void SkipBlanks()
    {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n'))
            Advance();
    }
    [[noreturn]] void FailHere(std::string reason) const { throw EParserError(std::move(reason), FLine, FColumn); }

    void ScanIdent(TToken& token)
    {
        token.Kind = TKind::Ident;
        for (std::size_t length = IdentCharLength(true); length != 0; length = IdentCharLength(false)) {
            token.Text.append(FText.substr(FPosition, length));
            // Advance moves a single byte, so a character of several bytes takes several calls,
            // though it adds just one column.
            for (; length != 0; --length)
                Advance();
        }
        // The limit is in bytes of UTF-8, not characters: 128 letters of two bytes each are
        // already too long.
        if (token.Text.size() > 255)
            Fail("Identifier too long", token);
    }

    // Reads $ and hexadecimal digits, or a decimal number that becomes a float once it has a
    // fraction or an exponent. The decimal digits are gathered in text first, because the kind is
    // known only at their end.
    void ScanNumber(TToken& token)
    {
        std::string text;
        if (Peek() == '$') {
            Advance();
            std::uint64_t value = 0;
            int digits = 0;
            for (; HexValue(Peek()) >= 0; Advance(), ++digits) {
                // Checked before the shift, which would otherwise push the top four bits out
                // unnoticed.
                if (value > (std::numeric_limits<std::uint64_t>::max() >> 4))
                    Fail("Invalid number", token);
                value = (value << 4) | static_cast<std::uint64_t>(HexValue(Peek()));
            }
            // The value must fit a signed 64-bit integer, so $7FFFFFFFFFFFFFFF is the largest
            // accepted, and a $ without digits is refused.
            if (digits == 0 || value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                Fail("Invalid number", token);
            token.Kind = TKind::Integer;
            token.Integer = static_cast<std::int64_t>(value);
            return;
        }
        auto take = [&] {
            text += Peek();
            Advance();
        };
        if (Peek() == '-' || Peek() == '+')
            take();
        while (IsDigit(Peek()))
            take();
        bool isFloat = false;
        // A dot without a digit after it is not taken, so "1." fails at the last check of this
        // method.
        if (Peek() == '.' && IsDigit(Peek(1))) {
            isFloat = true;
            take();
            while (IsDigit(Peek()))
                take();
        }
        // An exponent alone makes a float: 1e5 is one. The two calls of take consume the letter
        // and then the sign or first digit.
        if ((Peek() == 'e' || Peek() == 'E') &&
            (IsDigit(Peek(1)) || ((Peek(1) == '-' || Peek(1) == '+') && IsDigit(Peek(2))))) {
            isFloat = true;
            take();
            take();
            while (IsDigit(Peek()))
                take();
        }
        // from_chars accepts a leading minus but no plus, so the plus is skipped.
        const char* first = text.data() + (text[0] == '+' ? 1 : 0);
        const char* last = text.data() + text.size();
        if (isFloat) {
            token.Kind = TKind::Float;
            if (std::from_chars(first, last, token.Float).ec != std::errc())
                Fail("Invalid number", token);
            // Only a float may carry a type letter; 1.5s is a float, while 5s fails below.
            if (Peek() == 's' || Peek() == 'f' || Peek() == 'c' || Peek() == 'd') {
                token.Suffix = Peek();
                Advance();
            }
        } else {
            token.Kind = TKind::Integer;
            if (std::from_chars(first, last, token.Integer).ec != std::errc())
                Fail("Invalid number", token);
        }
        // Keeps "12abc" from being split into a number and a name.
        if (IdentCharLength(false) != 0)
            Fail("Invalid number", token);
    }

    // Gathers quoted runs and # codes that touch each other into one token: 'It'#39's' gives the
    // four units I, t, apostrophe and s. A blank ends the token, and further pieces have to be
    // joined with +.
    void ScanString(TToken& token)
    {
        token.Kind = TKind::String;
        std::vector<char32_t>& units = token.Units;
        while (Peek() == '\'' || Peek() == '#') {
            if (Peek() == '#') {
                Advance();
                bool hex = Peek() == '$';
                if (hex)
                    Advance();
                std::uint32_t code = 0;
                int digits = 0;
                for (; hex ? HexValue(Peek()) >= 0 : IsDigit(Peek()); Advance(), ++digits) {
                    code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(hex ? HexValue(Peek()) : Peek() - '0');
                    // Tested after every digit, so code is small enough for the next
                    // multiplication to stay within 32 bits.
                    if (code > 0x10FFFF)
                        FailHere("Invalid character code");
                }
                if (digits == 0)
                    FailHere("Character code expected");
                units.push_back(code);
                continue;
            }
            Advance();
            for (;;) {
                // A string ends on the line where it starts; longer ones are continued with +
                // between pieces.
                if (AtEnd() || Peek() == '\n' || Peek() == '\r')
                    Fail("Unterminated string", token);
                // An apostrophe closes the run unless a second one follows. In that case the first
                // is skipped and the second is stored below, so 'a''b' holds a'b.
                if (Peek() == '\'') {
                    Advance();
                    if (Peek() != '\'')
                        break;
                }
                if (static_cast<unsigned char>(Peek()) < 0x80) {
                    units.push_back(static_cast<unsigned char>(Peek()));
                    Advance();
                    continue;
                }
                std::size_t position = FPosition;
                // NextCodePoint moves the local position past the whole character; Advance then
                // catches up byte by byte to keep the column right.
                char32_t code = NextCodePoint(FText, position);
                while (FPosition < position)
                    Advance();
                units.push_back(code);
            }
        }
    }

    // Pairs hexadecimal digits into bytes, high half first. Blanks may stand anywhere, even
    // between the two digits of a byte, so {4 A} is the single byte 0x4A.
    void ScanBinary(TToken& token)
    {
        token.Kind = TKind::Binary;
        Advance();
        // The high half waiting for its partner, or -1 when there is none; one still waiting at
        // the closing brace means an odd number of digits.
        int pending = -1;
        for (;;) {
            SkipBlanks();
            if (AtEnd())
                Fail("Unterminated binary value", token);
            if (Peek() == '}') {
                Advance();
                break;
            }
            int digit = HexValue(Peek());
            if (digit < 0)
                FailHere("Invalid binary value");
            if (pending < 0) {
                pending = digit;
            } else {
                token.Bytes.push_back(static_cast<std::uint8_t>((pending << 4) | digit));
                pending = -1;
            }
            Advance();
        }
        if (pending >= 0)
            Fail("Invalid binary value", token);
    }

    std::string_view FText;
    std::size_t FPosition = 0;
    int FLine = 1;
    int FColumn = 1;
};

// Parses the tokens and writes the stream as it goes. FToken is the next token not yet consumed;
// the constructor loads the first, and each Convert method leaves FToken just behind what it has
// converted.
class TTextToBinary {
public:
    TTextToBinary(std::string_view text, TStream& output) : FLexer(text), FWriter(output) { Advance(); }

    // Accepts exactly one root object: anything after its end is an error.
    void Convert()
    {
        FWriter.WriteSignature();
        ConvertObject();
        if (FToken.Kind != TKind::End)
            TLexer::Fail("End of file expected", FToken);
    }

private:
    void Advance() { FToken = FLexer.Next(); }
    bool IsSymbol(char c) const { return FToken.Kind == TKind::Symbol && FToken.Text[0] == c; }
    // Keywords are ordinary identifiers to the lexer; they get their meaning here, from the place
    // where the parser asks for them, with letter case ignored.
    bool IsWord(std::string_view word) const { return FToken.Kind == TKind::Ident && SameText(FToken.Text, word); }
    void Expect(char c)
    {
        if (!IsSymbol(c))
            TLexer::Fail(Format("'%s' expected", {std::string(1, c)}), FToken);
        Advance();
    }
    std::string ExpectIdent()
    {
        if (FToken.Kind != TKind::Ident)
            TLexer::Fail("Identifier expected", FToken);
        std::string ident = FToken.Text;
        Advance();
        return ident;
    }
    std::int64_t ExpectInteger()
    {
        if (FToken.Kind != TKind::Integer)
            TLexer::Fail("Integer expected", FToken);
        std::int64_t value = FToken.Integer;
        Advance();
        return value;
    }
    bool AtObject() const { return IsWord("object") || IsWord("inherited") || IsWord("inline"); }

    // Objects and values count in the same FNesting. The guard cannot be copied, so it is built
    // directly in the caller's variable and lowers the count when that scope ends, also by an
    // exception.
    TFilerNesting Nest()
    {
        return {FNesting, [this] { TLexer::Fail("Nesting too deep", FToken); }};
    }

    // Writes the prefix, class, name, properties and children, with a list end after the
    // properties and another after the children, even when there are none. An object without
    // either still writes both.
    void ConvertObject()
    {
        const TFilerNesting nesting = Nest();
        TFilerFlags flags;
        if (IsWord("inherited"))
            flags.Include(TFilerFlag::ffInherited);
        else if (IsWord("inline"))
            flags.Include(TFilerFlag::ffInline);
        else if (!IsWord("object"))
            TLexer::Fail("'object' expected", FToken);
        Advance();
        std::string name;
        // The first identifier is the class unless a colon follows: "object Button1: TButton"
        // writes TButton and then Button1, while "object TButton" writes an empty name.
        std::string className = ExpectIdent();
        if (IsSymbol(':')) {
            Advance();
            name = std::move(className);
            className = ExpectIdent();
        }
        std::int64_t childPos = 0;
        if (IsSymbol('[')) {
            Advance();
            childPos = ExpectInteger();
            Expect(']');
            flags.Include(TFilerFlag::ffChildPos);
        }
        // Held back until the optional position in brackets has been read, because the flags
        // written here must already include ffChildPos.
        FWriter.WritePrefix(flags, childPos);
        FWriter.WriteStr(className);
        FWriter.WriteStr(name);
        // Properties end at the first child or at "end", so a property after a child fails with
        // "'end' expected". At the end of the text ExpectIdent raises, which ends the loop.
        while (!IsWord("end") && !AtObject())
            ConvertProperty();
        FWriter.WriteListEnd();
        while (AtObject())
            ConvertObject();
        if (!IsWord("end"))
            TLexer::Fail("'end' expected", FToken);
        Advance();
        FWriter.WriteListEnd();
    }

    void ConvertProperty()
    {
        FWriter.WriteStr(ExpectIdent());
        Expect('=');
        ConvertValue();
    }

    // Chooses by the token's kind and calls itself through lists and collections, so each level
    // passes the nesting check. A symbol that opens no value, or the end of the text, falls
    // through to the error.
    void ConvertValue()
    {
        const TFilerNesting nesting = Nest();
        switch (FToken.Kind) {
        case TKind::Integer:
            FWriter.WriteInteger(FToken.Integer);
            Advance();
            return;
        case TKind::Float:
            ConvertFloat();
            Advance();
            return;
        case TKind::String: {
            // Taken out before Advance replaces FToken. All pieces are gathered as units and
            // converted once, since converting each alone would tear a character whose two halves
            // lie in different pieces.
            std::vector<char32_t> units = std::move(FToken.Units);
            Advance();
            while (IsSymbol('+')) {
                Advance();
                if (FToken.Kind != TKind::String)
                    TLexer::Fail("String expected", FToken);
                units.insert(units.end(), FToken.Units.begin(), FToken.Units.end());
                Advance();
            }
            FWriter.WriteString(StringText(units));
            return;
        }
        case TKind::Ident:
            // The lexer does not tell constants from other names; the identifier goes to the
            // writer as it was written.
            FWriter.WriteIdent(FToken.Text);
            Advance();
            return;
        case TKind::Binary:
            FWriter.WriteBinary(FToken.Bytes);
            Advance();
            return;
        case TKind::Symbol:
            if (IsSymbol('['))
                return ConvertSet();
            if (IsSymbol('('))
                return ConvertList();
            if (IsSymbol('<'))
                return ConvertCollection();
            break;
        case TKind::End:
            break;
        }
        TLexer::Fail(std::string(ErrorTexts::InvalidPropertyValue), FToken);
    }

    void ConvertFloat()
    {
        long double value = FToken.Float;
        switch (FToken.Suffix) {
        case 's':
            FWriter.WriteSingle(static_cast<float>(value));
            break;
        case 'f':
            FWriter.WriteDouble(static_cast<double>(value));
            break;
        case 'd':
            FWriter.WriteDate(static_cast<double>(value));
            break;
        case 'c': {
            // Currency is stored as a whole number of ten-thousandths, so 12.5c becomes 125000.
            long double scaled = std::round(value * 10000);
            // The limit lies just below the largest 64-bit integer, so the cast cannot overflow;
            // the negated comparison also refuses a value that is not a number.
            if (!(std::fabs(scaled) < 9.2e18L))
                TLexer::Fail("Invalid number", FToken);
            FWriter.WriteCurrency(static_cast<std::int64_t>(scaled));
            break;
        }
        // Without a suffix the full long double is handed on, not first narrowed to double.
        default:
            FWriter.WriteFloat(value);
        }
    }

    void ConvertSet()
    {
        Advance();
        std::vector<std::string> members;
        // Checked first, so [] is an empty set; after a comma a name must follow.
        if (!IsSymbol(']')) {
            members.push_back(ExpectIdent());
            while (IsSymbol(',')) {
                Advance();
                members.push_back(ExpectIdent());
            }
        }
        Expect(']');
        FWriter.WriteSet(members);
    }

    // Elements follow each other without separators, as in (1 2 3). A missing parenthesis shows at
    // the end of the text, where ConvertValue raises.
    void ConvertList()
    {
        Advance();
        FWriter.WriteListBegin();
        while (!IsSymbol(')'))
            ConvertValue();
        Advance();
        FWriter.WriteListEnd();
    }

    // Each item is a property list of its own. For <item Width = 5 end> the writer gets
    // vaCollection, a list begin, Width, 5, a list end for the item and a list end for the
    // collection.
    void ConvertCollection()
    {
        Advance();
        FWriter.WriteValue(vaCollection);
        while (!IsSymbol('>')) {
            if (!IsWord("item"))
                TLexer::Fail("'item' expected", FToken);
            Advance();
            // An optional number in brackets is written before the item's list begins.
            if (IsSymbol('[')) {
                Advance();
                FWriter.WriteInteger(ExpectInteger());
                Expect(']');
            }
            FWriter.WriteListBegin();
            while (!IsWord("end"))
                ConvertProperty();
            Advance();
            FWriter.WriteListEnd();
        }
        Advance();
        FWriter.WriteListEnd();
    }

    TLexer FLexer;
    TWriter FWriter;
    TToken FToken;
    int FNesting = 0;
};

}

void ObjectTextToBinary(TStream& input, TStream& output, unsigned codePage)
{
    // Kept in a named variable because the lexer only views it, so it has to live until Convert
    // returns.
    const std::string text = FormText(ReadAll(input), codePage);
    TTextToBinary(text, output).Convert();
}
