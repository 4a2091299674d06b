// The demo installation's batch server settings: a random token and its [Server] section.
#pragma once

#include <string>

// Writes a random token to DIR/server/token (readable by the owner alone) and appends the
// [Server] section with its hash, the libraries' directory and, unless it is empty, the run
// store (RunStore) to the configuration file; gives the token file's path. Raises
// std::runtime_error when a file cannot be written.
std::string WriteDemoServerSettings(const std::string& demoDirectory,
                                    const std::string& iniFileName,
                                    const std::string& librariesDirectory,
                                    const std::string& runStore = "");
