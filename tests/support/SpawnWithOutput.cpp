// SpawnWithOutput: a child process with its output in a file.
#include "tests/support/SpawnWithOutput.h"

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

// Builds the null-terminated argv before forking, so the child only opens the file, points both
// output streams at it and executes the program.
pid_t SpawnWithOutput(const std::vector<std::string>& commandLine, const std::string& outputPath) {
    std::vector<std::string> args = commandLine;
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0)
            _exit(126);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers inherited
        // from the parent.
        _exit(127);
    }
    return pid;
}
