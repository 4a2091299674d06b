// TComTestCounter: a small automation object for the tests of the automation layer.
#pragma once

#include "platform/com/AutomationObject.h"

// Methods: Add(n) adds n to the running total and returns it; Swap(a, b) exchanges two
// by-reference arguments; Fail(text) raises EConvertError(text); LiveObjects() counts the
// objects of this class that exist in the module.
class TComTestCounter : public TAutomationObject {
public:
    TComTestCounter();
    ~TComTestCounter() override;

private:
    int total_ = 0;
};
