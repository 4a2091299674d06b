// CheckRegistryHive: what a command says about the process's registry hive before it uses it.
#pragma once

#include <ostream>

// Checks the hive of VANTREL_REGISTRY (else /etc/vantrel/system.reg). A hive that cannot be used
// (missing, a directory, unreadable, not a hive, without the installation's key or its
// ServerPath) is a configuration error: its path and cause go to err and the result is false.
// Malformed lines of a usable hive, which reading skips, are named as warnings.
bool CheckRegistryHive(std::ostream& err);
