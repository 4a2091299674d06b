// vantrel password: the stored form of a database password for "VantrelS.ini".
#include "appserver/PasswordCommand.h"

#include "appserver/ExitCodes.h"
#include "lib/SQLSa.h"

#include <iostream>
#include <string>

namespace {

// The password is the first line of standard input without its line end, taken as UTF-8 and
// stored in the ANSI code page like every other text of the configuration.
int PrintStoredPassword() {
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::cout << EncodeSQLSa(Utf8ToAnsi(line)) << std::endl;
    return kExitSuccess;
}

} // namespace

void AddPasswordCommand(CLI::App& app, int& exitCode) {
    CLI::App* password = app.add_subcommand(
        "password", "Read a password from standard input and print its stored form");
    password->callback([&exitCode] { exitCode = PrintStoredPassword(); });
}
