#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// One argument of Format: a text (%s), a whole number (%d) or an address (%p).
class TFormatArg {
public:
    enum class TKind { Text, Integer, Pointer };

    TFormatArg(std::string_view text) : FKind(TKind::Text), FText(text) {}
    TFormatArg(const char* text) : FKind(TKind::Text), FText(text) {}
    TFormatArg(const std::string& text) : FKind(TKind::Text), FText(text) {}
    template <std::integral I>
    TFormatArg(I value) : FKind(TKind::Integer), FInteger(static_cast<long long>(value)) {}
    TFormatArg(const void* pointer) : FKind(TKind::Pointer), FPointer(pointer) {}

    TKind Kind() const { return FKind; }
    std::string_view Text() const { return FText; }
    long long Integer() const { return FInteger; }
    const void* Pointer() const { return FPointer; }

private:
    TKind FKind;
    std::string_view FText;
    long long FInteger = 0;
    const void* FPointer = nullptr;
};

// The platform's Format for the placeholders %s, %d, %p and %%. A placeholder whose
// argument is missing or of another kind raises EConvertError, as the platform does.
std::string Format(std::string_view format, std::initializer_list<TFormatArg> args);
