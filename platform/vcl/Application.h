// TApplication: the process-wide application settings (hint showing, title).
#pragma once

#include "platform/classes/Component.h"
#include "platform/rtl/AnsiString.h"

// The one application of the process (Application).
class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* owner);

    // Whether controls show their hints at all.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool showHint);
    AnsiString Title;
    // There is no message queue: every message is handled when it is sent.
    void ProcessMessages() {}

private:
    bool showHint_ = true;
};

extern TApplication* Application;
