// The platform's exception hierarchy: every error the system raises is an Exception descendant.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

// The runtime library exports everything declared here, and each class's destructor is its key
// function, defined there: every library then uses the one vtable and typeinfo of a class, so a
// handler catches what another library raised by its class.
#pragma GCC visibility push(default)

// Root of the hierarchy. The message is an ANSI-code-page text; ClassName() names the class at
// run time, as the alert log and error reports need it.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    ~Exception() override;
    const char* what() const noexcept override { return Message.c_str(); }
    virtual const char* ClassName() const { return "Exception"; }

    std::string Message;
};

// An exception class of the runtime; Exceptions.cpp defines its destructor.
#define VANTREL_RUNTIME_EXCEPTION_CLASS(Name, Base)                                                \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
        ~Name() override;                                                                          \
        const char* ClassName() const override { return #Name; }                                   \
    }

// An exception class of a library above the runtime.
#define VANTREL_EXCEPTION_CLASS(Name, Base)                                                        \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
        const char* ClassName() const override { return #Name; }                                   \
    }

// A variant could not be converted or used as asked.
VANTREL_RUNTIME_EXCEPTION_CLASS(EVariantError, Exception);
// A variant could not be converted to the type asked for.
VANTREL_RUNTIME_EXCEPTION_CLASS(EVariantTypeCastError, EVariantError);
// An array index outside the bounds of a variant array.
VANTREL_RUNTIME_EXCEPTION_CLASS(EVariantBadIndexError, EVariantError);
// A text could not be read as a number or date.
VANTREL_RUNTIME_EXCEPTION_CLASS(EConvertError, Exception);
// A string list index out of range.
VANTREL_RUNTIME_EXCEPTION_CLASS(EStringListError, Exception);
// An automation object could not be created or called.
VANTREL_RUNTIME_EXCEPTION_CLASS(EOleError, Exception);
// A dynamic library could not be loaded or lacks a symbol.
VANTREL_RUNTIME_EXCEPTION_CLASS(ELibraryError, Exception);
// A component-toolkit operation that cannot be carried out.
VANTREL_RUNTIME_EXCEPTION_CLASS(EComponentError, Exception);
// A stored form could not be read.
VANTREL_RUNTIME_EXCEPTION_CLASS(EReadError, Exception);

// A file operation failed; ErrorCode is the I/O error number (errno).
class EInOutError : public Exception {
public:
    EInOutError(std::string message, int errorCode)
        : Exception(std::move(message)), ErrorCode(errorCode) {}
    ~EInOutError() override;
    const char* ClassName() const override { return "EInOutError"; }
    int ErrorCode;
};

// An operating-system call failed; ErrorCode is the system error number.
class EWin32Error : public Exception {
public:
    EWin32Error(std::string message, unsigned errorCode)
        : Exception(std::move(message)), ErrorCode(errorCode) {}
    ~EWin32Error() override;
    const char* ClassName() const override { return "EWin32Error"; }
    unsigned ErrorCode;
};

// A database-layer operation that cannot be carried out (no database, field not found, ...).
VANTREL_RUNTIME_EXCEPTION_CLASS(EDatabaseError, Exception);

// One error of a database engine: its numeric code, the five-character SQLSTATE where the engine
// reports one (PostgreSQL, ODBC), and its message.
struct TDBError {
    uint16_t ErrorCode = 0;
    std::string Message;
    std::string SqlState;
};

// A database engine reported one or more errors. Message is the first error's message.
class EDBEngineError : public EDatabaseError {
public:
    explicit EDBEngineError(std::vector<TDBError> errors)
        : EDatabaseError(errors.empty() ? std::string() : errors.front().Message),
          Errors(std::move(errors)) {}
    EDBEngineError(uint16_t code, std::string message)
        : EDBEngineError(std::vector<TDBError>{TDBError{code, std::move(message), {}}}) {}
    ~EDBEngineError() override;
    const char* ClassName() const override { return "EDBEngineError"; }
    int ErrorCount() const { return static_cast<int>(Errors.size()); }
    std::vector<TDBError> Errors;
};

#pragma GCC visibility pop
