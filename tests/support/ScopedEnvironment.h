// ScopedEnvironment: sets or removes an environment variable for the lifetime of the object.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class ScopedEnvironment {
public:
    // value nullptr removes the variable.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            saved_ = old;
        Apply(value);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() { Apply(saved_ ? saved_->c_str() : nullptr); }

private:
    void Apply(const char* value) {
        if (value == nullptr)
            unsetenv(name_.c_str());
        else
            setenv(name_.c_str(), value, 1);
    }

    std::string name_;
    std::optional<std::string> saved_;
};
