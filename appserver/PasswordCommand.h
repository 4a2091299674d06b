// vantrel password: the stored form of a database password for "VantrelS.ini".
#pragma once

#include <CLI/App.hpp>

// Adds the subcommand "password": it reads one line from standard input and prints the line's
// scrambled form, as the keys "XXXXXX" and "TempPassword" of [DBE Setting] hold it.
void AddPasswordCommand(CLI::App& app, int& exitCode);
