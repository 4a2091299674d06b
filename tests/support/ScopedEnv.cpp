// TScopedEnv: sets or removes an environment variable for the life of the object.
#include "tests/support/ScopedEnv.h"

#include <cstdlib>

namespace {

void SetOrRemove(const std::string& name, const std::optional<std::string>& value) {
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
}

} // namespace

TScopedEnv::TScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
    if (const char* current = std::getenv(name_.c_str()))
        saved_ = current;
    SetOrRemove(name_, value);
}

TScopedEnv::~TScopedEnv() {
    SetOrRemove(name_, saved_);
}
