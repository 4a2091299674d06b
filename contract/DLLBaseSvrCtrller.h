// TDLLBaseSvrController: the abstract server controller, its export and the contract's version.
#pragma once

#include "platform/os/DynamicLibrary.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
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

// The version of the contract that this header states. It stands for the controller's operations
// and their order and for the runtime's types that pass between host and library (texts,
// variants, exceptions): a change to any of them takes a new version. A build may set
// VANTREL_SVR_CONTRACT_VERSION to make a library of another version (the tests make one).
#ifndef VANTREL_SVR_CONTRACT_VERSION
#define VANTREL_SVR_CONTRACT_VERSION 1
#endif
inline constexpr uint32_t kSvrContractVersion = VANTREL_SVR_CONTRACT_VERSION;

// The contract version that a library was built against, exported beside GetSvrController. The
// host reads it before anything else of the library. Being inline and used, it is compiled into
// every library that includes this header, with the version of the header it was built with.
extern "C" [[gnu::used]] VANTREL_EXPORT inline uint32_t GetSvrContractVersion() {
    return kSvrContractVersion;
}
using TGetSvrContractVersion = uint32_t (*)();
inline constexpr char kGetSvrContractVersionName[] = "GetSvrContractVersion";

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
