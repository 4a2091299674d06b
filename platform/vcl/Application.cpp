// TApplication: the process-wide application settings (hint showing, title).
#include "platform/vcl/Application.h"

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

void TApplication::SetShowHint(bool showHint) {
    showHint_ = showHint;
}

// The application lives as long as the process, like the screen.
TApplication* Application = new TApplication(nullptr);
