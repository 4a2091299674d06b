// EnvironmentValue, SetEnvironmentValue: the process's environment variables.
#include "platform/rtl/Environment.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

const char* EnvironmentValue(const char* name) {
    // Safe on every thread: nothing changes the environment once threads run (see the header).
    return std::getenv(name); // NOLINT(concurrency-mt-unsafe)
}

void SetEnvironmentValue(const char* name, const char* value) {
    // Called before any other thread starts (see the header).
    if (setenv(name, value, 1) != 0) // NOLINT(concurrency-mt-unsafe)
        throw std::runtime_error(std::string("cannot set the environment variable ") + name);
}
