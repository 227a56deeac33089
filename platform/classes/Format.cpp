/*
 * Expands a format text in one pass, copying plain characters and putting the next argument in
 * place of each placeholder. A lone % at the end, an unknown letter, a missing argument and one of
 * the wrong kind all end in RaiseInvalidFormat, which quotes the whole format. Arguments left over
 * after the last placeholder are ignored.
 */
#include "platform/classes/Format.h"

#include "platform/classes/Exceptions.h"

#include <charconv>

namespace {

[[noreturn]] void RaiseInvalidFormat(std::string_view format)
{
    throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

}

std::string Format(std::string_view format, std::initializer_list<TFormatArg> args)
{
    std::string result;
    result.reserve(format.size() + 16);
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            result += c;
            continue;
        }
        if (i + 1 == format.size())
            RaiseInvalidFormat(format);
        char spec = format[++i];
        // Handled before an argument is taken, so %% uses none: "%d%%" with 5 gives "5%".
        if (spec == '%') {
            result += '%';
            continue;
        }
        if (next == args.end())
            RaiseInvalidFormat(format);
        const TFormatArg& arg = *next++;
        // Large enough for the longest number, 20 characters for a 64-bit integer with its sign,
        // so the results of to_chars need no check.
        char digits[32];
        switch (spec) {
        case 's':
            if (arg.Kind() != TFormatArg::TKind::Text)
                RaiseInvalidFormat(format);
            result += arg.Text();
            break;
        case 'd': {
            if (arg.Kind() != TFormatArg::TKind::Integer)
                RaiseInvalidFormat(format);
            auto end = std::to_chars(digits, digits + sizeof digits, arg.Integer()).ptr;
            result.append(digits, end);
            break;
        }
        case 'p': {
            if (arg.Kind() != TFormatArg::TKind::Pointer)
                RaiseInvalidFormat(format);
            auto value = reinterpret_cast<std::uintptr_t>(arg.Pointer());
            auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
            // to_chars writes lower-case digits without leading zeros; with 8-byte pointers 0x1a2b
            // ends up as 0000000000001A2B.
            std::string hex(digits, end);
            for (char& h : hex)
                if (h >= 'a' && h <= 'f')
                    h = static_cast<char>(h - 'a' + 'A');
            // The platform writes an address with every digit of the pointer width.
            result.append(2 * sizeof(void*) - hex.size(), '0');
            result += hex;
            break;
        }
        default:
            RaiseInvalidFormat(format);
        }
    }
    return result;
}
