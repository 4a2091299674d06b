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

// The settings of an installation in directory (made absolute) with the back-end service
// objects and the language objects registered to the libraries this vantrel finds; nullopt when
// one is missing (the places looked in are on standard error).
std::optional<TInstallationSettings> CommandInstallationSettings(const std::string& directory);

// Makes the installation (MakeInstallation), then the batch server's token and [Server] section
// with the planning library's directory as Libraries. A failure goes to standard error, naming
// the directory, and gives nullopt.
std::optional<TWrittenInstallation> WriteInstallation(const TInstallationSettings& settings);

// How to start the batch server on the installation and reach it with its token.
void PrintServerHints(const TWrittenInstallation& written, std::ostream& out);
