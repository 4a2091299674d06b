// vantrel token: the [Server] TokenHash line for a bearer token read from standard input.
#include "appserver/TokenCommand.h"

#include "appserver/ExitCodes.h"
#include "appserver/token/ServerToken.h"

#include <iostream>
#include <string>

namespace {

// The token is the first line of standard input without its line end.
int PrintTokenHash() {
    std::string token;
    std::getline(std::cin, token);
    if (!token.empty() && token.back() == '\r')
        token.pop_back();
    if (token.empty()) {
        std::cerr << "vantrel token: give the token on standard input\n";
        return kExitUsage;
    }
    try {
        std::cout << "TokenHash=" << HashToken(token) << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "vantrel token: " << e.what() << "\n";
        return kExitJobFailed;
    }
    return kExitSuccess;
}

} // namespace

void AddTokenCommand(CLI::App& app, int& exitCode) {
    CLI::App* token = app.add_subcommand(
        "token", "Read a bearer token from standard input and print its [Server] TokenHash line");
    token->callback([&exitCode] { exitCode = PrintTokenHash(); });
}
