// vantrel run: one job of a batch library, with its parameters from a JSON file.
#pragma once

#include "platform/rtl/Variant.h"

#include <CLI/App.hpp>
#include <string>

// Adds the subcommand "run LIBRARY PARAMS.json". Its exit status goes to exitCode: 0 when the
// job's Execute returned, 1 when it raised, 2 for unusable arguments.
void AddRunCommand(CLI::App& app, int& exitCode);

// Loads the batch library and runs one job with the batch parameter array, printing the
// "ResultCode: " and "ResultMessage: " lines; gives the exit status of the subcommand.
int RunBatchJob(const std::string& libraryPath, const Variant& params);
