// vantrel serve: the batch server, which takes runs over HTTP and runs them from a queue.
#pragma once

#include <CLI/App.hpp>

// Adds the subcommand "serve [--listen ADDRESS:PORT] [--workers N]". It runs until SIGINT or
// SIGTERM; its exit status goes to exitCode (2 when the server cannot start).
void AddServeCommand(CLI::App& app, int& exitCode);
