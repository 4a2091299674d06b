// vantrel init: an installation of the batch server for a company database the operator names.
#pragma once

#include <CLI/App.hpp>

// Adds the subcommand "init DIR (--sqlite FILE | --postgres CONNINFO --company NAME)
// [--logs DIR]". Its exit status goes to exitCode: 0 when the installation was made, 2 when an
// argument is wrong, DIR already holds an installation, a library is missing or a database or
// file cannot be made.
void AddInitCommand(CLI::App& app, int& exitCode);
