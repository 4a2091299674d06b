// TResultController: what the controllers of the test batch libraries share.
#pragma once

#include "contract/DLLBaseSvrCtrller.h"

// A controller whose job sets a result code and message, with nothing to reserve or release.
class TResultController : public TDLLBaseSvrController {
public:
    void Reserved() override {}
    WideString GetResultCode() override { return AnsiToWide(resultCode_); }
    WideString GetResultMessage() override { return AnsiToWide(resultMessage_); }
    void ReleaseModule() override {}

protected:
    AnsiString resultCode_ = "-1";
    AnsiString resultMessage_;
};
