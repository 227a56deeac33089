#pragma once

#include <utility>

// A method reference: the object and the code to call on it, as the platform's
// events and window procedures are. Trivially copyable, comparable, never allocating.
template <class Signature>
class TMethod;

template <class R, class... Args>
class TMethod<R(Args...)> {
public:
    using TCode = R (*)(void* data, Args... args);

    constexpr TMethod() = default;
    constexpr TMethod(void* data, TCode code) : Data(data), Code(code) {}

    R operator()(Args... args) const { return Code(Data, std::forward<Args>(args)...); }
    explicit operator bool() const { return Code != nullptr; }
    bool operator==(const TMethod&) const = default;

    void* Data = nullptr;
    TCode Code = nullptr;
};

namespace MethodDetail {

template <class Member>
struct TMemberFunction;

template <class C, class R, class... Args>
struct TMemberFunction<R (C::*)(Args...)> {
    using TClassType = C;
    using TSignature = R(Args...);
    template <R (C::*Member)(Args...)>
    static R Call(void* data, Args... args)
    {
        return (static_cast<C*>(data)->*Member)(std::forward<Args>(args)...);
    }
};

}

// The signature of the method that the member function Member stands for.
template <auto Member>
using TMethodSignature = typename MethodDetail::TMemberFunction<decltype(Member)>::TSignature;

template <auto Member>
using TMethodOf = TMethod<TMethodSignature<Member>>;

// Binds the member function Member to object: Method<&TForm1::RadioGroup1Click>(form).
template <auto Member, class T>
TMethodOf<Member> Method(T* object)
{
    using TTraits = MethodDetail::TMemberFunction<decltype(Member)>;
    using C = typename TTraits::TClassType;
    return TMethodOf<Member>(static_cast<C*>(object), &TTraits::template Call<Member>);
}

// A method reference with its signature erased, as property tables and the form
// reader pass it; only the signature it was taken from may turn it back.
struct TRawMethod {
    void* Data = nullptr;
    void (*Code)() = nullptr;
    bool operator==(const TRawMethod&) const = default;
};

template <class Signature>
TRawMethod ToRawMethod(const TMethod<Signature>& method)
{
    return {method.Data, reinterpret_cast<void (*)()>(method.Code)};
}

template <class Signature>
TMethod<Signature> FromRawMethod(const TRawMethod& raw)
{
    return TMethod<Signature>(raw.Data, reinterpret_cast<typename TMethod<Signature>::TCode>(raw.Code));
}

// One distinct address per signature, so that tables can tell signatures apart.
template <class Signature>
inline constexpr char SignatureTag = 0;
