/*
 * Defines the error classes that framework code throws, together with the message texts that go
 * with them. Each class takes its message through the constructor of its base and answers its own
 * name from ClassName, so a handler can catch a common ancestor and still report the exact class.
 * Texts that hold %s or %d are in the form that Format expands.
 */
#pragma once

#include <exception>
#include <string>
#include <string_view>

// The platform's exception root: a class name and a message.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}

    // Virtual, so a handler that holds only an Exception reference still gets the name of the
    // class that was thrown.
    virtual std::string_view ClassName() const { return "Exception"; }
    const std::string& Message() const { return FMessage; }
    // The pointer belongs to FMessage and lasts only as long as this exception object; a handler
    // that keeps the text must copy it.
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// The inherited constructors take the message, and #Name turns the class identifier itself into
// the answer of ClassName, so the two cannot differ. The closing semicolon comes from each use.
#define TALLYCALC_EXCEPTION(Name, Base)                                      \
    class Name : public Base {                                               \
    public:                                                                  \
        using Base::Base;                                                    \
        std::string_view ClassName() const override { return #Name; }        \
    }

TALLYCALC_EXCEPTION(EAbort, Exception);
TALLYCALC_EXCEPTION(EListError, Exception);
TALLYCALC_EXCEPTION(EInvalidCast, Exception);
TALLYCALC_EXCEPTION(EConvertError, Exception);
TALLYCALC_EXCEPTION(EInvalidOperation, Exception);
TALLYCALC_EXCEPTION(EComponentError, Exception);
TALLYCALC_EXCEPTION(EPropertyError, Exception);
TALLYCALC_EXCEPTION(EVariantError, Exception);
TALLYCALC_EXCEPTION(EVariantTypeCastError, EVariantError);
TALLYCALC_EXCEPTION(EVariantOverflowError, EVariantError);
TALLYCALC_EXCEPTION(EMathError, Exception);
TALLYCALC_EXCEPTION(EOverflow, EMathError);
TALLYCALC_EXCEPTION(EZeroDivide, EMathError);
TALLYCALC_EXCEPTION(EInvalidOp, EMathError);
TALLYCALC_EXCEPTION(EStreamError, Exception);
TALLYCALC_EXCEPTION(EFilerError, EStreamError);
TALLYCALC_EXCEPTION(EReadError, EFilerError);
TALLYCALC_EXCEPTION(EWriteError, EFilerError);
// A descendant of EFilerError and so of EStreamError: a handler for stream errors also catches the
// unknown class name that FindClass reports.
TALLYCALC_EXCEPTION(EClassNotFound, EFilerError);
TALLYCALC_EXCEPTION(EResNotFound, Exception);
TALLYCALC_EXCEPTION(EOSError, Exception);

#undef TALLYCALC_EXCEPTION

// The platform's own texts, used wherever the framework raises these errors.
namespace ErrorTexts {
inline constexpr std::string_view ListIndexError = "List index out of bounds (%d)";
inline constexpr std::string_view InvalidCast = "Invalid class typecast";
inline constexpr std::string_view DuplicateName = "A component named %s already exists";
inline constexpr std::string_view InvalidName = "'%s' is not a valid component name";
inline constexpr std::string_view UnknownProperty = "Property %s does not exist";
inline constexpr std::string_view AssignError = "Cannot assign a %s to a %s";
inline constexpr std::string_view ReadError = "Stream read error";
inline constexpr std::string_view InvalidStreamFormat = "Invalid stream format";
inline constexpr std::string_view InvalidPropertyValue = "Invalid property value";
inline constexpr std::string_view CannotFocus = "Cannot focus a disabled or invisible window";
inline constexpr std::string_view WindowCreate = "Error creating window";
}
