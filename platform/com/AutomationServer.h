// The C entry that a shared library serving automation objects exports.
#pragma once

#include "platform/os/DynamicLibrary.h"
#include "platform/rtl/Dispatch.h"

// A library named by the hive as the InprocServer32 of a ProgID exports
//
//     extern "C" VANTREL_EXPORT IDispatch* CreateAutomationObject(const char* progId);
//
// It returns a new object for progId (matched without regard to case) and hands it over: the
// caller frees it with delete, through the virtual destructor, so the library's own code frees
// it. It returns nullptr for a ProgID the library does not serve. The library stays loaded for
// the life of the process, so its objects may live as long as anybody holds them.
using TCreateAutomationObject = IDispatch* (*)(const char* progId);

inline constexpr char kCreateAutomationObjectName[] = "CreateAutomationObject";
