// vantrel run: one job of a batch library, with its parameters from a JSON file.
#pragma once

#include <CLI/App.hpp>

// Adds the subcommand "run LIBRARY PARAMS.json". Its exit status goes to exitCode: 0 when the
// job's Execute returned, 1 when it raised, 2 for unusable arguments.
void AddRunCommand(CLI::App& app, int& exitCode);
