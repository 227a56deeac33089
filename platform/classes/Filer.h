#pragma once

#include "platform/classes/Set.h"

#include <array>
#include <cstdint>
#include <string_view>

// The facts shared by the reader and the writer of the binary component stream.

inline constexpr std::string_view FilerSignature = "TPF0";

// The byte before each value of the stream.
enum class TValueType : std::uint8_t {
    vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue,
    vaBinary, vaSet, vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString,
    vaInt64, vaUTF8String, vaDouble,
};
inline constexpr std::uint8_t LastValueType = static_cast<std::uint8_t>(TValueType::vaDouble);

// Flags of an object header; the member order gives the stored bits 1, 2 and 4.
enum class TFilerFlag { ffInherited, ffChildPos, ffInline };
using TFilerFlags = TSet<TFilerFlag>;

// How deep objects and values may nest in a stream or a form text: deeper is taken for a
// corrupt input rather than recursed into.
inline constexpr int MaxFilerNesting = 256;

// One level of that nesting while it lasts, counted in depth. A level beyond MaxFilerNesting
// calls raiseTooDeep instead, which raises the walker's own error.
class TFilerNesting {
public:
    template <class TRaise>
    TFilerNesting(int& depth, TRaise raiseTooDeep) : FDepth(depth)
    {
        if (FDepth >= MaxFilerNesting)
            raiseTooDeep();
        ++FDepth;
    }
    ~TFilerNesting() { --FDepth; }
    TFilerNesting(const TFilerNesting&) = delete;
    TFilerNesting& operator=(const TFilerNesting&) = delete;

private:
    int& FDepth;
};

// The 80-bit extended float of the stream (vaExtended), little-endian.
using TExtendedBytes = std::array<std::uint8_t, 10>;
long double ExtendedToFloat(const TExtendedBytes& bytes);
TExtendedBytes FloatToExtended(long double value);
