/*
 * Reads a locale-dependent number as a double and reports the outcome as a result code, which
 * VarResultCheck turns into an exception naming both types.
 */
#include "platform/classes/Variants.h"

#include "platform/classes/Exceptions.h"
#include "platform/classes/Format.h"
#include "platform/os/LocaleNumber.h"

HRESULT VarR8FromStr(std::u16string_view Text, LCID Locale, std::uint32_t Flags, double& Value)
{
    // Unsupported arguments are refused before the text is read, so Value stays untouched.
    if (Locale != LOCALE_USER_DEFAULT || Flags != 0)
        return E_INVALIDARG;
    switch (ReadLocaleNumber(Text, Value)) {
    case TLocaleNumber::Read:
        return S_OK;
    case TLocaleNumber::Overflow:
        return DISP_E_OVERFLOW;
    case TLocaleNumber::NotANumber:
        break;
    }
    // NotANumber ends up here, through the break.
    return DISP_E_TYPEMISMATCH;
}

void GetVarLocaleSettings()
{
    RereadNumberLocale();
}

void VarResultCheck(HRESULT Result, std::string_view SourceType, std::string_view DestType)
{
    switch (Result) {
    case S_OK:
        return;
    case DISP_E_TYPEMISMATCH:
        throw EVariantTypeCastError(
            Format("Could not convert variant of type (%s) into type (%s)", {SourceType, DestType}));
    case DISP_E_OVERFLOW:
        throw EVariantOverflowError(
            Format("Overflow while converting variant of type (%s) into type (%s)", {SourceType, DestType}));
    case E_INVALIDARG:
        throw EVariantError("Invalid argument");
    // S_OK alone passes silently; a code without a case of its own raises this general error.
    default:
        throw EVariantError("Unexpected variant error");
    }
}
