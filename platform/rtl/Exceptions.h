// Exceptions of the run-time library: the classes every layer raises and catches.
#pragma once

#include <exception>
#include <string>

namespace rtl {

// Base of every error the system raises; carries a user-visible message.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const std::string& Message() const noexcept { return FMessage; }
    void SetMessage(std::string message) { FMessage = std::move(message); }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// The silent exception: stops an operation without showing anything.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
    explicit EAbort(std::string message) : Exception(std::move(message)) {}
};

class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
};

// A text or a value that does not convert to the requested type.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A variant that cannot be read as the requested type ("Could not convert
// variant of type (Null) into type (Int64)"). A kind of EConvertError, so one
// handler catches both.
class EVariantTypeCastError : public EConvertError {
public:
    using EConvertError::EConvertError;
};

class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

// Arithmetic that leaves the range of its type (Currency, date encoding).
class EOverflow : public Exception {
public:
    using Exception::Exception;
};

class EZeroDivide : public Exception {
public:
    using Exception::Exception;
};

// Index out of bounds, duplicates refused, inserting into a sorted list.
class EStringListError : public Exception {
public:
    using Exception::Exception;
};

// Raises EAbort.
[[noreturn]] inline void Abort()
{
    throw EAbort();
}

// Raises EAssertionFailed with the message when the condition does not hold.
inline void Assert(bool condition, const std::string& message)
{
    if (!condition)
        throw EAssertionFailed(message);
}

} // namespace rtl
