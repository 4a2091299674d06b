// The key function of IDispatch: its vtable and typeinfo live in the runtime library.
#include "platform/rtl/Dispatch.h"

IDispatch::~IDispatch() = default;
