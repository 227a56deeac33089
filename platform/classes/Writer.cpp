/*
 * Stores a component tree in a stream: a signature, then for each component its class name, name,
 * properties, a list end, its children and a second list end. Writing a component has to start at
 * WriteRootComponent, which sets FRoot; children, handler names and references are all worked out
 * relative to it. WriteProperties walks the class's property table and picks a value writer by
 * kind. Most value writers put out a type byte and then the data, with multi-byte integers in
 * little-endian order, while names go out as a bare length and text.
 */
#include "platform/classes/Writer.h"

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/Exceptions.h"
#include "platform/classes/ScopeExit.h"
#include "platform/classes/Stream.h"
#include "platform/classes/Strings.h"
#include "platform/classes/SysUtils.h"
#include "platform/classes/Unicode.h"

#include <bit>
#include <limits>

using enum TValueType;
using enum TComponentStateItem;

TWriter::TWriter(TStream& stream) : FStream(stream) {}

void TWriter::WriteRootComponent(TComponent& root)
{
    FRoot = &root;
    WriteSignature();
    WriteComponent(root);
}

void TWriter::WriteComponent(TComponent& component)
{
    component.IncludeState(csWriting);
    // The guard takes csWriting out again however the method is left, so a failed write does not
    // leave the component marked.
    const TScopeExit writingDone([&] { component.ExcludeState(csWriting); });
    WriteStr(component.ClassName());
    WriteStr(component.Name());
    WriteProperties(component, "");
    // A component that publishes no Left gets its design position written as if it were a pair of
    // properties, with a zero coordinate left out. The test keeps a published Left from being
    // written twice.
    if (component.ClassType().FindProperty("Left") == nullptr) {
        if (component.DesignLeft() != 0) {
            WriteStr("Left");
            WriteInteger(component.DesignLeft());
        }
        if (component.DesignTop() != 0) {
            WriteStr("Top");
            WriteInteger(component.DesignTop());
        }
    }
    // Ends the properties; the call after the loop ends the children. Both marks are written even
    // when there is nothing between them.
    WriteListEnd();
    // The root's component list is flat, so each level scans all of it and picks out its own
    // children by parent. A component without a parent is written directly under the root.
    for (int i = 0; i < FRoot->ComponentCount(); ++i) {
        TComponent* child = FRoot->Components(i);
        TComponent* parent = child->GetParentComponent();
        if (parent == &component || (&component == FRoot && parent == nullptr))
            WriteComponent(*child);
    }
    WriteListEnd();
}

void TWriter::WriteProperties(TObject& instance, const std::string& prefix)
{
    for (const TPropInfo* info : instance.ClassType().AllProperties()) {
        const std::string name = prefix + std::string(info->Name);
        switch (info->Kind) {
        case TPropKind::Integer:
            if (info->SetOrd != nullptr) {
                std::int64_t value = info->GetOrd(instance);
                WriteStr(name);
                // A value without a name in the map is still written, as a plain number.
                std::string_view ident = info->Idents != nullptr ? info->Idents->NameOf(value) : std::string_view();
                if (ident.empty())
                    WriteInteger(value);
                else
                    WriteIdent(ident);
            }
            break;
        case TPropKind::Boolean:
            if (info->SetOrd != nullptr) {
                WriteStr(name);
                WriteBoolean(info->GetOrd(instance) != 0);
            }
            break;
        case TPropKind::Enumeration:
            if (info->SetOrd != nullptr) {
                // The ident is looked up before the property name goes out, since a name with no
                // value after it would break the stream; an unnamed value drops the whole
                // property.
                std::string_view ident = info->Enum->NameOf(info->GetOrd(instance));
                if (!ident.empty()) {
                    WriteStr(name);
                    WriteIdent(ident);
                }
            }
            break;
        case TPropKind::Set:
            if (info->SetOrd != nullptr) {
                auto bits = static_cast<std::uint64_t>(info->GetOrd(instance));
                std::vector<std::string> members;
                // The limit of 64 keeps the shift within the width of the mask. A mask of 5 yields
                // the names at 0 and 2.
                for (std::size_t i = 0; i < info->Enum->Names.size() && i < 64; ++i)
                    if ((bits >> i) & 1u)
                        members.emplace_back(info->Enum->Names[i]);
                WriteStr(name);
                // Unlike an empty string, an empty set is written.
                WriteSet(members);
            }
            break;
        case TPropKind::String:
            if (info->SetStr != nullptr) {
                std::string value = info->GetStr(instance);
                if (!value.empty()) {
                    WriteStr(name);
                    WriteString(value);
                }
            }
            break;
        case TPropKind::Object:
            // No setter is asked for here, because the sub-object's contents are written rather
            // than the pointer.
            if (TObject* object = info->GetObject(instance)) {
                if (auto* collection = dynamic_cast<TCollection*>(object)) {
                    if (collection->Count() > 0) {
                        WriteStr(name);
                        WriteCollection(*collection);
                    }
                } else if (auto* strings = dynamic_cast<TStrings*>(object)) {
                    if (strings->Count() > 0) {
                        // The lines follow as one list value under a name such as "Items.Strings".
                        WriteStr(name + ".Strings");
                        WriteListBegin();
                        for (int i = 0; i < strings->Count(); ++i)
                            WriteString(strings->Strings(i));
                        WriteListEnd();
                    }
                } else {
                    // Nested properties join the same flat list under a dotted name: Size inside
                    // Font is written as "Font.Size". No list end is needed, as WriteProperties
                    // writes none.
                    WriteProperties(*object, name + ".");
                }
            }
            break;
        case TPropKind::Component:
            if (info->SetObject != nullptr)
                if (auto* component = dynamic_cast<TComponent*>(info->GetObject(instance))) {
                    WriteStr(name);
                    WriteIdent(ReferenceName(*component));
                }
            break;
        case TPropKind::Method:
            if (info->SetMethod != nullptr) {
                // A handler that is not a published method of the root has no name to store, so
                // the event is left out.
                std::string_view method = MethodName(*info, info->GetMethod(instance));
                if (!method.empty()) {
                    WriteStr(name);
                    WriteIdent(method);
                }
            }
            break;
        }
    }
}

void TWriter::WriteCollection(const TCollection& collection)
{
    WriteValue(vaCollection);
    for (int i = 0; i < collection.Count(); ++i) {
        // Each item is a list of its own, with its properties unprefixed; the list end after the
        // loop closes the collection.
        WriteListBegin();
        WriteProperties(*collection.Items(i), "");
        WriteListEnd();
    }
    WriteListEnd();
}

std::string_view TWriter::MethodName(const TPropInfo& info, TRawMethod value) const
{
    if (value.Code == nullptr)
        return {};
    // Searches from the root's own class up through its parents, so the most derived match wins.
    // Each candidate is bound to the root before comparing, so the value has to match as a handler
    // of the root itself.
    for (const TClass* cls = &FRoot->ClassType(); cls != nullptr; cls = cls->Parent())
        for (const TMethodInfo& method : cls->Methods())
            if (method.Signature == info.Signature && method.Bind(*FRoot) == value)
                return method.Name;
    return {};
}

std::string TWriter::ReferenceName(const TComponent& component) const
{
    // A component owned by something other than the root is qualified by its owner's name: Query1
    // owned by Data1 becomes "Data1.Query1".
    if (&component == FRoot || component.Owner() == FRoot || component.Owner() == nullptr)
        return component.Name();
    return component.Owner()->Name() + "." + component.Name();
}

template <class T>
void TWriter::WriteLittleEndian(T value)
{
    // Bytes are picked out by shifting, lowest first, so the result does not depend on the host's
    // byte order: 300 as 16 bits is 0x012C and goes out as 2C 01.
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    std::uint8_t bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    FStream.WriteBuffer(bytes, sizeof bytes);
}

void TWriter::WriteSignature()
{
    FStream.WriteBuffer(FilerSignature.data(), FilerSignature.size());
}

void TWriter::WriteValue(TValueType value)
{
    WriteLittleEndian(static_cast<std::uint8_t>(value));
}

void TWriter::WritePrefix(TFilerFlags flags, std::int64_t childPos)
{
    // The prefix is optional: without flags not a single byte is written.
    if (flags.Empty())
        return;
    // The flags share a byte with the marker 0xF0, so they have to fit in its low four bits. The
    // child position follows only if its flag is set.
    WriteLittleEndian(static_cast<std::uint8_t>(0xF0 | flags.Bits()));
    if (flags.Contains(TFilerFlag::ffChildPos))
        WriteInteger(childPos);
}

void TWriter::WriteListBegin()
{
    WriteValue(vaList);
}

void TWriter::WriteListEnd()
{
    // vaNull doubles as the end mark of lists, properties and children.
    WriteValue(vaNull);
}

void TWriter::WriteInteger(std::int64_t value)
{
    // Picks the smallest form that holds the value: 127 takes one data byte, 128 takes two. The
    // type byte tells which form follows.
    if (value >= std::numeric_limits<std::int8_t>::min() && value <= std::numeric_limits<std::int8_t>::max()) {
        WriteValue(vaInt8);
        WriteLittleEndian(static_cast<std::int8_t>(value));
    } else if (value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max()) {
        WriteValue(vaInt16);
        WriteLittleEndian(static_cast<std::int16_t>(value));
    } else if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
        WriteValue(vaInt32);
        WriteLittleEndian(static_cast<std::int32_t>(value));
    } else {
        WriteValue(vaInt64);
        WriteLittleEndian(value);
    }
}

void TWriter::WriteStr(std::string_view text)
{
    // The length has to fit in one byte. The check precedes the output, so an overlong name leaves
    // no partial text behind.
    if (text.size() > 255)
        throw EWriteError("Stream write error");
    WriteLittleEndian(static_cast<std::uint8_t>(text.size()));
    FStream.WriteBuffer(text.data(), text.size());
}

void TWriter::WriteString(std::string_view text)
{
    // Non-ASCII text is caught first, whatever its length, because the other two forms do not mark
    // it as UTF-8. The length counts bytes, not characters: a single "é" has length 2.
    if (!IsAscii(text)) {
        WriteValue(vaUTF8String);
        WriteLittleEndian(static_cast<std::uint32_t>(text.size()));
    } else if (text.size() > 255) {
        WriteValue(vaLString);
        WriteLittleEndian(static_cast<std::uint32_t>(text.size()));
    } else {
        WriteValue(vaString);
        WriteLittleEndian(static_cast<std::uint8_t>(text.size()));
    }
    FStream.WriteBuffer(text.data(), text.size());
}

void TWriter::WriteIdent(std::string_view ident)
{
    // These words have type bytes of their own and go out as that single byte, matched without
    // regard to letter case; anything else is stored as text.
    if (SameText(ident, "False"))
        WriteValue(vaFalse);
    else if (SameText(ident, "True"))
        WriteValue(vaTrue);
    else if (SameText(ident, "nil"))
        WriteValue(vaNil);
    else if (SameText(ident, "Null"))
        WriteValue(vaNull);
    else {
        WriteValue(vaIdent);
        WriteStr(ident);
    }
}

void TWriter::WriteBoolean(bool value)
{
    WriteValue(value ? vaTrue : vaFalse);
}

void TWriter::WriteFloat(long double value)
{
    WriteValue(vaExtended);
    TExtendedBytes bytes = FloatToExtended(value);
    FStream.WriteBuffer(bytes.data(), bytes.size());
}

void TWriter::WriteSingle(float value)
{
    WriteValue(vaSingle);
    // The bit pattern is moved into an integer, since WriteLittleEndian works by shifting;
    // WriteDouble and WriteDate do the same.
    WriteLittleEndian(std::bit_cast<std::uint32_t>(value));
}

void TWriter::WriteDouble(double value)
{
    WriteValue(vaDouble);
    WriteLittleEndian(std::bit_cast<std::uint64_t>(value));
}

void TWriter::WriteDate(double value)
{
    // The data is the same eight bytes that WriteDouble writes; the type byte alone marks it as a
    // date.
    WriteValue(vaDate);
    WriteLittleEndian(std::bit_cast<std::uint64_t>(value));
}

void TWriter::WriteCurrency(std::int64_t value)
{
    WriteValue(vaCurrency);
    // All eight bytes are written even for a small value, unlike in WriteInteger.
    WriteLittleEndian(value);
}

void TWriter::WriteBinary(std::span<const std::uint8_t> bytes)
{
    WriteValue(vaBinary);
    WriteLittleEndian(static_cast<std::uint32_t>(bytes.size()));
    FStream.WriteBuffer(bytes.data(), bytes.size());
}

void TWriter::WriteSet(std::span<const std::string> members)
{
    WriteValue(vaSet);
    for (const std::string& member : members)
        WriteStr(member);
    // An empty name, a single zero byte, ends the set, so no member may itself be empty.
    WriteStr("");
}
