#pragma once

#include "platform/classes/Object.h"
#include "platform/classes/Persistent.h"
#include "platform/classes/Set.h"

#include <cstdint>
#include <string>

// A colour: an RGB value, or a system colour (the high bit set) that the desktop decides.
enum class TColor : std::int32_t {};
inline constexpr TColor clBlack = TColor(0x000000);
inline constexpr TColor clWhite = TColor(0xFFFFFF);
inline constexpr TColor clWindowText = TColor(static_cast<std::int32_t>(0x80000008u));
inline constexpr TColor clBtnFace = TColor(static_cast<std::int32_t>(0x8000000Fu));
const TIdentMap& IdentMap(TColor);

enum class TFontCharset : std::int32_t {};
inline constexpr TFontCharset ANSI_CHARSET = TFontCharset(0);
inline constexpr TFontCharset DEFAULT_CHARSET = TFontCharset(1);
const TIdentMap& IdentMap(TFontCharset);

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
const TEnumInfo& EnumInfo(TFontStyle);

// The font of a control; OnChange runs after every change.
class TFont : public TPersistent {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset charset);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    // In pixels; negative for the character height without the internal leading.
    int Height() const { return FHeight; }
    void SetHeight(int height);
    const std::string& Name() const { return FName; }
    void SetName(const std::string& name);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);

    void Assign(const TPersistent& source) override;

    TNotifyEvent OnChange;

private:
    void Changed();

    TFontCharset FCharset = DEFAULT_CHARSET;
    TColor FColor = clWindowText;
    int FHeight = -11;
    std::string FName = "MS Sans Serif";
    TFontStyles FStyle;
};
