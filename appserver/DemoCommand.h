// vantrel demo: the demo installation with a sample plan, and a run of the planning summary on it.
#pragma once

#include <CLI/App.hpp>

// Adds the subcommand "demo [DIR]" (default "demo" in the current directory). Its exit status
// goes to exitCode: that of the job's run as for "run" (0 when Execute returned, 1 when it
// raised), 1 also when the summary tables cannot be read afterwards, 2 when the installation
// cannot be made or a library it needs is missing.
void AddDemoCommand(CLI::App& app, int& exitCode);
