#pragma once

#include "platform/classes/Exceptions.h"

#include <string>
#include <string_view>

class TStream;

// A form text that does not parse; Line and Column (from 1, columns in characters) point
// at the offending text.
class EParserError : public Exception {
public:
    EParserError(std::string reason, int line, int column);
    std::string_view ClassName() const override { return "EParserError"; }

    const std::string& Reason() const { return FReason; }
    int Line() const { return FLine; }
    int Column() const { return FColumn; }

private:
    std::string FReason;
    int FLine;
    int FColumn;
};

// The form text to the binary component stream, from the input's position to its end;
// raises EParserError for text that is no form. The text is UTF-8, with or without its
// byte-order mark; a text that is not UTF-8 as a whole is 8-bit text in codePage (0: the
// system's ANSI code page), and EConvertError says so when it is not text in that either.
void ObjectTextToBinary(TStream& input, TStream& output, unsigned codePage = 0);
// The same stream inside the resource header of a binary form file (WriteResourceHeader),
// named after the root's class.
void ObjectTextToResource(TStream& input, TStream& output, unsigned codePage = 0);

// The binary component stream to the form text, as the IDE's own writer lays it out: two
// spaces of indent per level; strings as quoted runs of printable ASCII and #code for
// every other UTF-16 unit, the apostrophe included, and cut into pieces of 64 on lines of
// their own when longer; extended floats with 16 significant digits and 18 decimals (in
// exponent form where that cannot hold them); other floats marked by kind (s: single,
// f: double, c: currency, d: date); binary data in hex, in lines of 32 bytes from 32 bytes
// on. The stream must end where its root object ends. A stream that is no form raises
// EReadError naming the byte (from the stream's start) at which it goes wrong.
void ObjectBinaryToText(TStream& input, TStream& output);
// The same for a binary form file in its resource header; the size that the header gives
// must be that of the stream after it.
void ObjectResourceToText(TStream& input, TStream& output);

// Whether the stream holds, from its position (kept), a binary form: the "TPF0" stream or
// a resource header, which starts with the byte 0xFF.
bool IsBinaryForm(TStream& stream);

// The 16-bit resource header in which a binary form file holds its stream: 0xFF, the type
// RT_RCDATA as a word, the name (upper-cased, zero-terminated), the memory flags 0x1030 as
// a word and the stream's size as a 32-bit word.
void WriteResourceHeader(TStream& output, std::string_view name, std::size_t size);
// Reads that header (a name may also be 0xFF and an ordinal word) and answers the size it
// gives; EReadError for anything else.
std::size_t ReadResourceHeader(TStream& input);
