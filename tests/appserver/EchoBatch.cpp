// EchoBatchS.DLL: a small batch library for the host's tests. Its job describes the parameters
// it was given, or raises when element 0 is "raise" (with element 1 as the message).
#include "platform/rtl/Exceptions.h"
#include "tests/support/ResultController.h"

namespace {

// Scalars by their text, arrays as "[a|b|...]".
AnsiString Describe(const Variant& value) {
    if (!value.IsArray())
        return VarToStr(value);
    AnsiString text = "[";
    for (int i = value.LowBound(); i <= value.HighBound(); ++i) {
        text += i > value.LowBound() ? "|" : "";
        text += Describe(value[i]);
    }
    return text + "]";
}

// The kinds of the elements, joined by ",".
AnsiString Kinds(const Variant& params) {
    AnsiString text;
    for (int i = params.LowBound(); i <= params.HighBound(); ++i) {
        text += i > params.LowBound() ? "," : "";
        text += VarTypeName(params[i].Type());
    }
    return text;
}

bool AsksToRaise(const Variant& params) {
    return params.IsArray() && params.HighBound() >= params.LowBound() + 1 &&
           VarToStr(params[params.LowBound()]) == "raise";
}

class TEchoController : public TResultController {
public:
    void Execute(const Variant& params) override {
        resultCode_ = "E;-1; ";
        resultMessage_ = "started; ";
        if (AsksToRaise(params))
            throw Exception(VarToStr(params[params.LowBound() + 1]));
        resultCode_ = Kinds(params);
        resultMessage_ = Describe(params);
    }
};

} // namespace

extern "C" VANTREL_EXPORT TDLLBaseSvrController* GetSvrController() {
    return NewSvrController<TEchoController>(); // the host owns the controller
}
