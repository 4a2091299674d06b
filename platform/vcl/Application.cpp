// TApplication: the process-wide application settings (hint showing, title).
#include "platform/vcl/Application.h"

#include <memory>

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

void TApplication::SetShowHint(bool showHint) {
    showHint_ = showHint;
}

namespace {

// Owns the application while the library that carries the toolkit is loaded, like the screen.
struct TApplicationHolder {
    std::unique_ptr<TApplication> Owned = std::make_unique<TApplication>(nullptr);
    ~TApplicationHolder();
} applicationHolder;

} // namespace

TApplication* Application = applicationHolder.Owned.get();

TApplicationHolder::~TApplicationHolder() {
    Application = nullptr;
}
