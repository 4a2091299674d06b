// The installation-writing steps that `vantrel demo` and `vantrel init` share.
#pragma once

#include "examples/Installation.h"

#include <optional>
#include <ostream>
#include <string>

// What was written: the installation's files and the batch server's token file.
struct TWrittenInstallation {
    TInstallationSettings Settings;
    TInstallation Files;
    std::string TokenPath;
    std::string PlanningLibrary;
};

// Registers the back-end service objects and the language objects of the installation to the
// libraries this vantrel finds; false when one is missing (the places looked in are on standard
// error).
bool RegisterServiceLibraries(TInstallationSettings& settings);

// Makes the installation (MakeInstallation), then the batch server's token and [Server] section
// with the planning library's directory as Libraries and runStore, unless empty, as RunStore. A
// failure goes to standard error, naming the directory, and gives nullopt.
std::optional<TWrittenInstallation> WriteInstallation(const TInstallationSettings& settings,
                                                      const std::string& runStore = "");

// How to start the batch server on the installation and reach it with its token.
void PrintServerHints(const TWrittenInstallation& written, std::ostream& out);
