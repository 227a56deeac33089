/*
 * Tests method references: values that pair an object with one of its member functions and can be
 * called, compared and turned into a raw form and back. TTarget supplies the functions, and its
 * fields reveal which object a call reached. The static assertions fix the layout that the raw
 * form relies on.
 */
#include "platform/classes/Message.h"
#include "platform/classes/Object.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

class TTarget : public TObject {
public:
    // Adding the object's own Offset makes the result tell which instance was called.
    void Handle(TMessage& message) { message.Result = message.Msg + Offset; }
    void Other(TMessage& message) { message.Result = -1; }
    void Clicked(TObject* sender) { LastSender = sender; }

    int Offset = 0;
    TObject* LastSender = nullptr;
};

static_assert(std::is_trivially_copyable_v<TWndMethod>);
static_assert(std::is_trivially_copyable_v<TNotifyEvent>);
// Room for one object pointer and one code pointer, and nothing else.
static_assert(sizeof(TWndMethod) == 2 * sizeof(void*));
static_assert(sizeof(LPARAM) == sizeof(void*) && sizeof(WPARAM) == sizeof(void*) && sizeof(LRESULT) == sizeof(void*));

TEST(MethodReference, EmptyByDefault)
{
    TWndMethod method;
    EXPECT_FALSE(method);
    EXPECT_EQ(method, TWndMethod());
}

TEST(MethodReference, CallsTheBoundObject)
{
    TTarget a;
    a.Offset = 1;
    TTarget b;
    b.Offset = 100;
    TWndMethod toA = Method<&TTarget::Handle>(&a);
    TWndMethod toB = Method<&TTarget::Handle>(&b);
    TMessage message{.Msg = 0xB007};
    // The second object is called first, so a reference that ignored its binding could not pass
    // both checks: 100 is added here and 1 below.
    toB(message);
    EXPECT_EQ(message.Result, 0xB007 + 100);
    toA(message);
    EXPECT_EQ(message.Result, 0xB007 + 1);
}

TEST(MethodReference, EqualExactlyWhenObjectAndCodeAreEqual)
{
    TTarget a;
    TTarget b;
    EXPECT_EQ(Method<&TTarget::Handle>(&a), Method<&TTarget::Handle>(&a));
    EXPECT_NE(Method<&TTarget::Handle>(&a), Method<&TTarget::Handle>(&b));
    EXPECT_NE(Method<&TTarget::Handle>(&a), Method<&TTarget::Other>(&a));
}

TEST(MethodReference, SurvivesTheRoundTripThroughItsRawForm)
{
    TTarget target;
    TNotifyEvent event = Method<&TTarget::Clicked>(&target);
    TRawMethod raw = ToRawMethod(event);
    TNotifyEvent back = FromRawMethod<void(TObject*)>(raw);
    EXPECT_EQ(back, event);
    back(&target);
    EXPECT_EQ(target.LastSender, &target);
    // The tags are told apart by address, so each signature needs an object of its own.
    EXPECT_NE(&SignatureTag<void(TObject*)>, &SignatureTag<void(TMessage&)>);
}

}
