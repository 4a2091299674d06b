// SpawnWithOutput: starts a program in a child process with its standard output and error in a
// file, for a long-running process (a server) that the caller watches and ends itself.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Starts commandLine[0] with the arguments after it; outputPath is created owner-only (or
// emptied). Returns the child's process id; raises std::runtime_error when fork fails.
pid_t SpawnWithOutput(const std::vector<std::string>& commandLine, const std::string& outputPath);
