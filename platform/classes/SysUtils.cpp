/*
 * Tests and folds characters by plain ASCII ranges, on which identifier checks and case-blind
 * comparison are built; bytes from 0x80 up match no range and pass unchanged.
 */
#include "platform/classes/SysUtils.h"

namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}

bool IsIdentStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool SameText(std::string_view a, std::string_view b)
{
    // With equal sizes settled here, one index serves both texts.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = UpperAscii(c);
    return upper;
}

bool IsValidIdent(std::string_view text)
{
    // The empty test comes first because front() needs a character to read.
    if (text.empty() || !IsIdentStart(text.front()))
        return false;
    for (char c : text.substr(1))
        if (!IsIdentStart(c) && !IsDigit(c))
            return false;
    return true;
}
