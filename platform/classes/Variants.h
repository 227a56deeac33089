#pragma once

#include <cstdint>
#include <string_view>

// Result codes of the automation conversions: 0 is success, a negative value a failure.
using HRESULT = std::int32_t;
using LCID = std::uint32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
inline constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000A);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;

// The locale-aware text-to-double conversion of the user's locale: ReadLocaleNumber
// (platform/os) says what it reads. A text that is not a number gives DISP_E_TYPEMISMATCH,
// a number beyond the double range DISP_E_OVERFLOW; a locale other than
// LOCALE_USER_DEFAULT or nonzero flags give E_INVALIDARG. Value is written on S_OK only.
HRESULT VarR8FromStr(std::u16string_view Text, LCID Locale, std::uint32_t Flags, double& Value);

// Reads the user's locale for VarR8FromStr again; GetFormatSettings calls it, so that the
// settings-change broadcast refreshes both with one call.
void GetVarLocaleSettings();

// Raises the variant error that belongs to a failure code of a conversion from SourceType
// to DestType (type names as the platform writes them, "String", "Double"); does nothing
// on success.
void VarResultCheck(HRESULT Result, std::string_view SourceType, std::string_view DestType);
