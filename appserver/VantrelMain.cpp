// The vantrel command: the application server stand-in that runs batch jobs.
#include "appserver/DemoCommand.h"
#include "appserver/ExitCodes.h"
#include "appserver/InitCommand.h"
#include "appserver/PasswordCommand.h"
#include "appserver/RunCommand.h"
#include "appserver/ServeCommand.h"
#include "appserver/TokenCommand.h"

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Environment.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <exception>
#include <iostream>

namespace {

// VANTREL_ACP, when set, must name a code page that the conversions know: another value would
// be taken as 936, or its texts as ASCII, without a word.
void CheckCodePageVariable() {
    const char* value = EnvironmentValue("VANTREL_ACP");
    if (value == nullptr || *value == '\0')
        return;
    int codePage = 0;
    if (!TryStrToInt(value, codePage) || codePage <= 0 || !IsKnownCodePage(codePage))
        throw CLI::ValidationError("VANTREL_ACP", std::string(value) +
                                                      " is not a code page this system converts "
                                                      "(936 GBK, 950 Big5)");
}

} // namespace

int main(int argc, char** argv) try {
    CLI::App app{"Runs batch jobs of the application server"};
    app.name("vantrel");
    app.require_subcommand(1);
    app.preparse_callback([](size_t) { CheckCodePageVariable(); });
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
