// IDispatch: the late-bound automation interface that a variant can hold.
#pragma once

#include <memory>
#include <span>
#include <string_view>

// The runtime library exports everything declared here.
#pragma GCC visibility push(default)

class Variant;

// An automation object called by method name. Names are matched without regard to case.
// Arguments passed by reference are variants made with Variant::ByRef; the object writes its
// results through them. An unknown method or a failing call raises EOleError.
class IDispatch {
public:
    virtual ~IDispatch(); // the key function, so that one typeinfo serves every library
    virtual Variant Invoke(std::string_view method, std::span<Variant> args) = 0;
};

using DispatchPtr = std::shared_ptr<IDispatch>;

#pragma GCC visibility pop
