// ServerProbeS.DLL: a batch library for the batch server's tests. Element 0 of its parameters
// says what the job does: "abort" kills its process, "sleep" sleeps element 1 seconds (ten at
// most), "append" adds element 1 as a line to the file element 2, and anything else returns.
#include "tests/support/ResultController.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

AnsiString Element(const Variant& params, int index) {
    return params.IsArray() && params.HighBound() >= params.LowBound() + index
               ? VarToStr(params[params.LowBound() + index])
               : AnsiString();
}

class TProbeController : public TResultController {
public:
    void Execute(const Variant& params) override {
        const AnsiString action = Element(params, 0);
        if (action == "abort")
            std::abort();
        if (action == "sleep")
            std::this_thread::sleep_for(
                std::chrono::seconds(std::min(10, std::atoi(Element(params, 1).c_str()))));
        if (action == "append")
            std::ofstream(Element(params, 2), std::ios::app) << Element(params, 1) << "\n";
        resultCode_ = "0";
        resultMessage_ = "Commits: 2 Records, RollBacks: 1 Records";
    }
};

} // namespace

extern "C" VANTREL_EXPORT TDLLBaseSvrController* GetSvrController() {
    return NewSvrController<TProbeController>(); // the host owns the controller
}
