// TScopedEnv: sets or removes an environment variable for the life of the object.
#pragma once

#include <optional>
#include <string>
#include <utility>

// Sets the variable to value, or removes it for std::nullopt, and restores the earlier state at
// the end.
class TScopedEnv {
public:
    TScopedEnv(std::string name, const std::optional<std::string>& value);
    // As above, nullptr standing for std::nullopt.
    TScopedEnv(std::string name, const char* value)
        : TScopedEnv(std::move(name), value ? std::optional<std::string>(value) : std::nullopt) {}
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;
    ~TScopedEnv();

private:
    std::string name_;
    std::optional<std::string> saved_;
};
