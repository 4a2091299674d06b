// OtherS.DLL: a working batch library built against another version of the host contract (its
// build sets VANTREL_SVR_CONTRACT_VERSION), which a host must refuse before it runs a job.
#include "tests/support/ResultController.h"

namespace {

class TOtherController : public TResultController {
public:
    void Execute(const Variant&) override {
        resultCode_ = '0';
        resultMessage_ = "Commits: 0 Records, RollBacks: 0 Records";
    }
};

} // namespace

extern "C" TDLLBaseSvrController* GetSvrController() {
    return NewSvrController<TOtherController>(); // the host owns the controller
}
