// TEvent: an event handler slot, assigned in code or bound by a stored form to a published method.
#pragma once

#include "platform/classes/Persistent.h"
#include "platform/rtl/AnsiString.h"

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

template <class Signature>
class TEvent;

// Holds a handler like a std::function. A stored form binds the handler to a published method of
// its root and keeps the method's name, so that the form can be written out again; assigning a
// handler in code forgets any name.
template <class R, class... Args>
class TEvent<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;

    TEvent() = default;
    TEvent(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TEvent> && std::is_invocable_r_v<R, F&, Args...>)
        TEvent(F handler)
        : handler_(std::move(handler)) {}

    explicit operator bool() const { return static_cast<bool>(handler_); }
    R operator()(Args... args) const { return handler_(std::forward<Args>(args)...); }

    const AnsiString& MethodName() const { return methodName_; }
    void Bind(Handler handler, AnsiString methodName) {
        handler_ = std::move(handler);
        methodName_ = std::move(methodName);
    }

private:
    Handler handler_;
    AnsiString methodName_;
};

// The plain event: who sent it.
using TNotifyEvent = TEvent<void(TObject* Sender)>;
