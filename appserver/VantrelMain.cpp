// The vantrel command: the application server stand-in that runs batch jobs.
#include "appserver/DemoCommand.h"
#include "appserver/ExitCodes.h"
#include "appserver/InitCommand.h"
#include "appserver/PasswordCommand.h"
#include "appserver/RunCommand.h"
#include "appserver/server/ServeCommand.h"
#include "appserver/server/TokenCommand.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>

int main(int argc, char** argv) try {
    CLI::App app{"Runs batch jobs of the application server"};
    app.name("vantrel");
    app.require_subcommand(1);
    int exitCode = kExitSuccess;
    // Each subcommand adds itself here and leaves its exit status in exitCode.
    AddRunCommand(app, exitCode);
    AddPasswordCommand(app, exitCode);
    AddDemoCommand(app, exitCode);
    AddInitCommand(app, exitCode);
    AddServeCommand(app, exitCode);
    AddTokenCommand(app, exitCode);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? kExitSuccess : kExitUsage;
    }
    return exitCode;
} catch (const std::exception& error) {
    // A fault outside any job's own reporting: its message, instead of an abort.
    std::cerr << "vantrel: " << error.what() << "\n";
    return kExitJobFailed;
}
