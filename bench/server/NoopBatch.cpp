// NoopS.DLL: the smallest batch job, which returns at once: what is timed around it is the host.
#include "contract/DLLBaseSvrCtrller.h"

namespace {

class TNoopController : public TDLLBaseSvrController {
public:
    void Reserved() override {}
    WideString GetResultCode() override { return u"0"; }
    WideString GetResultMessage() override { return u"Commits: 0 Records, RollBacks: 0 Records"; }
    void Execute(const Variant&) override {}
    void ReleaseModule() override {}
};

} // namespace

extern "C" VANTREL_EXPORT TDLLBaseSvrController* GetSvrController() {
    return NewSvrController<TNoopController>(); // the host owns the controller
}
