// Runs the built vantrel command as a child process and collects what it wrote.
#pragma once

#include "platform/os/Files.h"
#include "tests/support/TempDir.h"

#include <string>
#include <sys/wait.h>
#include <vector>

struct TCommandResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// The arguments are passed to the shell quoted; input is what the command reads on stdin.
inline TCommandResult RunVantrel(const std::vector<std::string>& args,
                                 const std::string& input = "") {
    TTempDir io;
    WriteFileBytes(io / "in", input);
    auto quote = [](const std::string& text) {
        std::string quoted = "'";
        for (char c : text)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    };
    std::string command = quote(VANTREL_COMMAND);
    for (const std::string& arg : args)
        command += " " + quote(arg);
    command += " <" + quote(io / "in") + " >" + quote(io / "out") + " 2>" + quote(io / "err");
    int status = std::system(command.c_str());
    TCommandResult result;
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.Out = ReadFileBytes(io / "out");
    result.Err = ReadFileBytes(io / "err");
    return result;
}
