// EnvironmentValue, SetEnvironmentValue: the process's environment variables.
#pragma once

// The runtime library exports everything declared here.
#pragma GCC visibility push(default)

// The value of the variable name, nullptr when it is not set. The system changes its environment
// only on the main thread of a one-shot command before it starts any other thread, so a read is
// safe on every thread.
const char* EnvironmentValue(const char* name);

// Sets the variable name to value; only where no other thread runs yet (see EnvironmentValue).
void SetEnvironmentValue(const char* name, const char* value);

#pragma GCC visibility pop
