// TDLLBaseSvrController: the abstract server controller and the GetSvrController export.
#pragma once

#include "platform/os/DynamicLibrary.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Variant.h"

#include <memory>

// The controller that a batch library hands to the host. The five operations come first, in
// this order, which is the contract with the host; the destructor follows them. The host owns
// the controller and destroys it through the destructor, whose code is the library's own.
class TDLLBaseSvrController {
public:
    virtual void Reserved() = 0;
    virtual WideString GetResultCode() = 0;
    virtual WideString GetResultMessage() = 0;
    virtual void Execute(const Variant& params) = 0;
    virtual void ReleaseModule() = 0;
    virtual ~TDLLBaseSvrController() = default;
};

// The single export of a batch library: a new controller on every call.
extern "C" VANTREL_EXPORT TDLLBaseSvrController* GetSvrController();

// The export as the host finds it with dlsym.
using TGetSvrController = TDLLBaseSvrController* (*)();
inline constexpr char kGetSvrControllerName[] = "GetSvrController";

// A class reference to a controller class: makes a new controller of that class, owned by the
// caller.
using TDLLSvrControllerClass = TDLLBaseSvrController* (*)();

template <class T>
TDLLBaseSvrController* NewSvrController() {
    return std::make_unique<T>().release(); // the caller takes ownership
}

// The controller class that GetSvrController creates; set by the start-up code of the library's
// controller unit, unset until then. Each batch library has its own.
extern TDLLSvrControllerClass DLLSvrControllerClass;
