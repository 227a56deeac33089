/*
 * Converts between the host's long double and the ten-byte float of the stream. Both directions
 * work on a 64-bit mantissa whose top bit is the integer bit and a 15-bit exponent biased by
 * 16383, and they handle the bytes by shifting, so the host's byte order and float layout play no
 * part.
 */
#include "platform/classes/Filer.h"

#include <cmath>
#include <limits>

long double ExtendedToFloat(const TExtendedBytes& bytes)
{
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | bytes[static_cast<std::size_t>(i)];
    int signAndExponent = bytes[8] | (bytes[9] << 8);
    bool negative = (signAndExponent & 0x8000) != 0;
    int exponent = signAndExponent & 0x7FFF;
    long double value;
    // Shifting out the integer bit leaves the fraction: zero means infinity, anything else is not
    // a number.
    if (exponent == 0x7FFF)
        value = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                     : std::numeric_limits<long double>::quiet_NaN();
    else
        value = std::ldexp(static_cast<long double>(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
    return negative ? -value : value;
}

TExtendedBytes FloatToExtended(long double value)
{
    std::uint64_t mantissa = 0;
    int exponent = 0;
    // The sign bit is asked for instead of comparing with 0, so that negative zero keeps its sign.
    bool negative = std::signbit(value);
    if (std::isnan(value)) {
        mantissa = 0xC000000000000000u;
        exponent = 0x7FFF;
    } else if (std::isinf(value)) {
        mantissa = 0x8000000000000000u;
        exponent = 0x7FFF;
    } else if (value != 0) {
        int e = 0;
        long double fraction = std::frexp(std::fabs(value), &e);
        // frexp gives a fraction from 0.5 up to 1, hence the e - 1: 1.0 comes as 0.5 and e = 1,
        // which stores exponent 16383 and mantissa 2^63.
        exponent = e - 1 + 16383;
        if (exponent <= 0) {
            // Too small for a normalised mantissa: the fixed scale 2^16445 undoes the 2^-16445
            // that ExtendedToFloat applies to exponent 0.
            mantissa = static_cast<std::uint64_t>(std::ldexp(std::fabs(value), 16383 - 1 + 63));
            exponent = 0;
        } else {
            mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
        }
    }
    TExtendedBytes bytes{};
    for (std::size_t i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    int signAndExponent = exponent | (negative ? 0x8000 : 0);
    bytes[8] = static_cast<std::uint8_t>(signAndExponent);
    bytes[9] = static_cast<std::uint8_t>(signAndExponent >> 8);
    return bytes;
}
