// vantrel token: the [Server] TokenHash line for a bearer token read from standard input.
#pragma once

#include <CLI/App.hpp>

void AddTokenCommand(CLI::App& app, int& exitCode);
