#pragma once

#include "platform/classes/Filer.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class TObject;
class TComponent;
class TCollection;
class TStream;
struct TPropInfo;
struct TRawMethod;

// Writes components as the binary component stream ("TPF0") that TReader reads: the
// root, its published properties, then the components it owns, each under the component
// that contains it on the screen (GetParentComponent), in order of ownership.
class TWriter {
public:
    explicit TWriter(TStream& stream);
    TWriter(const TWriter&) = delete;
    TWriter& operator=(const TWriter&) = delete;

    // Writes ordinal properties always, strings that are not empty, set references and
    // events (by the name of the root's published method), sub-objects under dotted
    // names, string lists that have lines, collections that have entries, and the
    // designer position of a component whose class publishes none, when it is not 0.
    void WriteRootComponent(TComponent& root);

    // The stream's parts, for those that build a stream without objects.
    void WriteSignature();
    void WriteValue(TValueType value);
    void WritePrefix(TFilerFlags flags, std::int64_t childPos);
    void WriteListBegin();
    void WriteListEnd();
    // The smallest integer type that holds the value.
    void WriteInteger(std::int64_t value);
    // A short string; raises EWriteError for one longer than 255 bytes.
    void WriteStr(std::string_view text);
    // vaString for ASCII up to 255 bytes, vaLString for longer ASCII, vaUTF8String otherwise.
    void WriteString(std::string_view text);
    // False, True, nil and Null are written as their own value types.
    void WriteIdent(std::string_view ident);
    void WriteBoolean(bool value);
    void WriteFloat(long double value);
    void WriteSingle(float value);
    void WriteDouble(double value);
    void WriteDate(double value);
    // The amount scaled by 10,000.
    void WriteCurrency(std::int64_t value);
    void WriteBinary(std::span<const std::uint8_t> bytes);
    void WriteSet(std::span<const std::string> members);

private:
    void WriteComponent(TComponent& component);
    void WriteProperties(TObject& instance, const std::string& prefix);
    void WriteCollection(const TCollection& collection);
    std::string ReferenceName(const TComponent& component) const;
    // The root's published method that value is bound to, of the event's signature; "" for none.
    std::string_view MethodName(const TPropInfo& info, TRawMethod value) const;
    template <class T>
    void WriteLittleEndian(T value);

    TStream& FStream;
    TComponent* FRoot = nullptr;
};
