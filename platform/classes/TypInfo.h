/*
 * Turns member pointers given as template arguments into table entries that reach a member through
 * a plain TObject reference. Published picks the property kind from the getter's return type at
 * compile time and fills the entry with captureless lambdas; PublishedField and PublishedMethod do
 * the like for component pointers and handlers. The lambdas cast the object to the member's class
 * without a check, so an entry may be used only on an instance of that class or of one derived
 * from it.
 */
#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Object.h"
#include "platform/classes/Set.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

// Declaring published properties, fields and methods in a class's table:
//   .Properties = {Published<&TEdit::Text, &TEdit::SetText>("Text")},
//   .Fields = {PublishedField<&TForm1::Edit1>("Edit1")},
//   .Methods = {PublishedMethod<&TForm1::RadioGroup1Click>("RadioGroup1Click")},
// The kind follows from the getter's type: bool, an integer, an integer type with named
// values (an enumeration with an IdentMap overload), an enumeration with an EnumInfo overload, a TSet of one, std::string, a pointer to a persistent sub-object or
// to a component, or a TMethod event.

namespace TypInfoDetail {

// Takes the class and value type from a const getter without parameters; any other member function
// pointer finds no definition and fails to compile. A getter returning const std::string& counts
// as std::string, because reference and const are stripped.
template <class M>
struct TGetter;
template <class C, class R>
struct TGetter<R (C::*)() const> {
    using TClassType = C;
    using TValue = std::remove_cvref_t<R>;
};
// noexcept is part of a function's type, so such a getter needs its own match.
template <class C, class R>
struct TGetter<R (C::*)() const noexcept> : TGetter<R (C::*)() const> {};

template <class M>
struct TField;
template <class C, class R>
struct TField<R C::*> {
    using TClassType = C;
    using TValue = R;
};

template <class T>
struct TIsSet : std::false_type {};
template <class E>
struct TIsSet<TSet<E>> : std::true_type {};

template <class T>
struct TIsMethod : std::false_type {};
template <class S>
struct TIsMethod<TMethod<S>> : std::true_type {
    using TSignature = S;
};

// EnumInfo is found by argument-dependent lookup, so the overload belongs in the namespace of the
// enumeration.
template <class E>
concept Enumerated = std::is_enum_v<E> && requires(E value) {
    { EnumInfo(value) } -> std::same_as<const TEnumInfo&>;
};

template <class E>
concept IdentMapped = std::is_enum_v<E> && requires(E value) {
    { IdentMap(value) } -> std::same_as<const TIdentMap&>;
};

// Depends on a template parameter so that the static_assert in Published fires only for a type
// that reaches its last branch.
template <class>
inline constexpr bool Unsupported = false;

}

template <auto Getter, auto Setter = nullptr>
TPropInfo Published(std::string_view name)
{
    using C = typename TypInfoDetail::TGetter<decltype(Getter)>::TClassType;
    using V = typename TypInfoDetail::TGetter<decltype(Getter)>::TValue;
    // Without a setter the entry's Set member is left unset. TWriter skips such a property, except
    // for a sub-object, whose contents it writes in place.
    constexpr bool writable = !std::is_null_pointer_v<decltype(Setter)>;
    TPropInfo info{.Name = name};
    // The order of the branches matters: bool is an integral type too and must be caught before
    // the integer branch, and an enumeration with both an IdentMap and an EnumInfo overload is
    // taken as a named integer.
    if constexpr (std::is_same_v<V, bool>) {
        info.Kind = TPropKind::Boolean;
        info.GetOrd = [](const TObject& o) -> std::int64_t { return (static_cast<const C&>(o).*Getter)() ? 1 : 0; };
        if constexpr (writable)
            info.SetOrd = [](TObject& o, std::int64_t v) { (static_cast<C&>(o).*Setter)(v != 0); };
    } else if constexpr (TypInfoDetail::IdentMapped<V>) {
        info.Kind = TPropKind::Integer;
        info.Idents = &IdentMap(V{});
        info.GetOrd = [](const TObject& o) { return static_cast<std::int64_t>((static_cast<const C&>(o).*Getter)()); };
        if constexpr (writable)
            info.SetOrd = [](TObject& o, std::int64_t v) { (static_cast<C&>(o).*Setter)(static_cast<V>(v)); };
    } else if constexpr (TypInfoDetail::Enumerated<V>) {
        info.Kind = TPropKind::Enumeration;
        // The entry keeps this address, so EnumInfo must return an object that lives as long as
        // the table; the same goes for IdentMap above.
        info.Enum = &EnumInfo(V{});
        info.GetOrd = [](const TObject& o) { return static_cast<std::int64_t>((static_cast<const C&>(o).*Getter)()); };
        if constexpr (writable)
            info.SetOrd = [](TObject& o, std::int64_t v) { (static_cast<C&>(o).*Setter)(static_cast<V>(v)); };
    } else if constexpr (std::is_integral_v<V>) {
        // The setter's cast to V keeps just the low bits, so a caller must pass a value in range:
        // 300 would reach an 8-bit unsigned property as 44.
        info.Kind = TPropKind::Integer;
        info.GetOrd = [](const TObject& o) { return static_cast<std::int64_t>((static_cast<const C&>(o).*Getter)()); };
        if constexpr (writable)
            info.SetOrd = [](TObject& o, std::int64_t v) { (static_cast<C&>(o).*Setter)(static_cast<V>(v)); };
    } else if constexpr (TypInfoDetail::TIsSet<V>::value) {
        info.Kind = TPropKind::Set;
        info.Enum = &EnumInfo(typename V::TElement{});
        // The set travels as a bit mask in which bit i stands for the i-th name, so elements 0 and
        // 2 give 5. The setter casts back to unsigned to recover the same pattern.
        info.GetOrd = [](const TObject& o) { return static_cast<std::int64_t>((static_cast<const C&>(o).*Getter)().Bits()); };
        if constexpr (writable)
            info.SetOrd = [](TObject& o, std::int64_t v) {
                (static_cast<C&>(o).*Setter)(V::FromBits(static_cast<std::uint64_t>(v)));
            };
    } else if constexpr (std::is_same_v<V, std::string>) {
        info.Kind = TPropKind::String;
        info.GetStr = [](const TObject& o) -> std::string { return (static_cast<const C&>(o).*Getter)(); };
        if constexpr (writable)
            info.SetStr = [](TObject& o, const std::string& v) { (static_cast<C&>(o).*Setter)(v); };
    } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>) {
        using P = std::remove_pointer_t<V>;
        // The split decides how TWriter stores the pointer: a component as a reference by name,
        // another object by its contents.
        info.Kind = std::is_base_of_v<TComponent, P> ? TPropKind::Component : TPropKind::Object;
        info.ObjectClass = &P::Class;
        info.GetObject = [](const TObject& o) -> TObject* { return (static_cast<const C&>(o).*Getter)(); };
        if constexpr (writable)
            info.SetObject = [](TObject& o, TObject* v) { (static_cast<C&>(o).*Setter)(As<P>(v)); };
    } else if constexpr (TypInfoDetail::TIsMethod<V>::value) {
        using S = typename TypInfoDetail::TIsMethod<V>::TSignature;
        info.Kind = TPropKind::Method;
        // The tag's address stands for the event's signature. TWriter::MethodName compares it with
        // the one from PublishedMethod, so both must be built from the same signature type.
        info.Signature = &SignatureTag<S>;
        info.GetMethod = [](const TObject& o) { return ToRawMethod((static_cast<const C&>(o).*Getter)()); };
        if constexpr (writable)
            info.SetMethod = [](TObject& o, TRawMethod v) { (static_cast<C&>(o).*Setter)(FromRawMethod<S>(v)); };
    } else {
        static_assert(TypInfoDetail::Unsupported<V>, "no published property kind for this type");
    }
    return info;
}

template <auto Field>
TFieldInfo PublishedField(std::string_view name)
{
    using C = typename TypInfoDetail::TField<decltype(Field)>::TClassType;
    using P = std::remove_pointer_t<typename TypInfoDetail::TField<decltype(Field)>::TValue>;
    static_assert(std::is_base_of_v<TComponent, P>, "a published field refers to a component");
    // Get and Set work on the data member itself, so no setter code of the class runs.
    return {
        .Name = name,
        .FieldClass = &P::Class,
        .Get = [](const TObject& o) -> TComponent* { return static_cast<const C&>(o).*Field; },
        .Set = [](TObject& o, TComponent* v) { static_cast<C&>(o).*Field = As<P>(v); },
    };
}

template <auto Member>
TMethodInfo PublishedMethod(std::string_view name)
{
    using C = typename MethodDetail::TMemberFunction<decltype(Member)>::TClassType;
    // Bind ties the member to the given object in the untyped form that GetMethod also yields, so
    // the two can be compared to find a handler's name.
    return {
        .Name = name,
        .Signature = &SignatureTag<TMethodSignature<Member>>,
        .Bind = [](TObject& o) { return ToRawMethod(Method<Member>(static_cast<C*>(&o))); },
    };
}

// Run-time access to published properties; names compared with letter case ignored.
const TPropInfo* GetPropInfo(const TObject& object, std::string_view name);
bool IsPublishedProp(const TObject& object, std::string_view name);
// The value of a string property; "" for a published property of another kind. An
// unknown name raises EPropertyError ("Property %s does not exist").
std::string GetStrProp(const TObject& object, std::string_view name);
