#pragma once

#include "platform/classes/Exceptions.h"

#include <string>
#include <string_view>

class TStream;

// A form text that does not parse; Line and Column (from 1) point at the offending text.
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
// raises EParserError for text that is no form.
void ObjectTextToBinary(TStream& input, TStream& output);
// The binary component stream to the form text: two spaces of indent per level, strings
// quoted with characters outside printable ASCII as #code-point, floats marked by kind
// (none: extended, s: single, f: double, c: currency, d: date), binary data in hex.
void ObjectBinaryToText(TStream& input, TStream& output);
