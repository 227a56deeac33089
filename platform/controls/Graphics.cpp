/*
 * Gives colours, character sets and font styles their textual names, and implements the font
 * object. Each font setter ignores a value equal to the current one; otherwise it stores the value
 * first and then calls Changed, so an OnChange handler already sees the new state. Assign bypasses
 * the setters and reports once for the whole copy.
 */
#include "platform/controls/Graphics.h"

#include "platform/classes/TypInfo.h"

const TIdentMap& IdentMap(TColor)
{
    static const TIdentMap map{{
        {static_cast<std::int32_t>(clBlack), "clBlack"},
        {static_cast<std::int32_t>(clWhite), "clWhite"},
        {static_cast<std::int32_t>(clWindowText), "clWindowText"},
        {static_cast<std::int32_t>(clBtnFace), "clBtnFace"},
    }};
    return map;
}

const TIdentMap& IdentMap(TFontCharset)
{
    static const TIdentMap map{{
        {static_cast<std::int32_t>(ANSI_CHARSET), "ANSI_CHARSET"},
        {static_cast<std::int32_t>(DEFAULT_CHARSET), "DEFAULT_CHARSET"},
    }};
    return map;
}

const TEnumInfo& EnumInfo(TFontStyle)
{
    // The names stand in enumerator order, from fsBold (0) to fsStrikeOut (3), because no values
    // are given beside them.
    static const TEnumInfo info{"TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
    return info;
}

const TClass TFont::Class{{
    .Name = "TFont",
    .Parent = &TPersistent::Class,
    .Properties = {
        Published<&TFont::Charset, &TFont::SetCharset>("Charset"),
        Published<&TFont::Color, &TFont::SetColor>("Color"),
        Published<&TFont::Height, &TFont::SetHeight>("Height"),
        Published<&TFont::Name, &TFont::SetName>("Name"),
        Published<&TFont::Style, &TFont::SetStyle>("Style"),
    },
}};

void TFont::SetCharset(TFontCharset charset)
{
    if (charset == FCharset)
        return;
    FCharset = charset;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    Changed();
}

void TFont::SetHeight(int height)
{
    if (height == FHeight)
        return;
    FHeight = height;
    Changed();
}

void TFont::SetName(const std::string& name)
{
    if (name == FName)
        return;
    FName = name;
    Changed();
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    Changed();
}

void TFont::Assign(const TPersistent& source)
{
    const auto* font = dynamic_cast<const TFont*>(&source);
    if (font == nullptr) {
        // A source that is not a font is left to the base class; no field is copied here and
        // Changed is not called.
        TPersistent::Assign(source);
        return;
    }
    FCharset = font->FCharset;
    FColor = font->FColor;
    FHeight = font->FHeight;
    FName = font->FName;
    FStyle = font->FStyle;
    // Runs once instead of up to five times, and also when the source equals this font.
    Changed();
}

void TFont::Changed()
{
    if (OnChange)
        OnChange(this);
}
