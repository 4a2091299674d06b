// vantrel run: one job of a batch library, with its parameters from a JSON file.
#include "appserver/RunCommand.h"

#include "appserver/ExitCodes.h"
#include "appserver/jobhost/BatchHost.h"
#include "appserver/jobhost/BatchParamsCheck.h"
#include "appserver/jobhost/HiveCheck.h"
#include "appserver/jobhost/JsonVariant.h"
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysErrorMessage.h"

#include <cstring>
#include <iostream>

namespace {

// The batch parameter array of the file, as far as the host can check it for the library; a
// failure is an unusable argument, reported here.
std::optional<Variant> ReadBatchParams(const std::string& path, const std::string& libraryPath) {
    try {
        Variant params = ReadJsonVariantFile(path);
        if (!params.IsArray()) {
            std::cerr << "vantrel: " << path << ": the batch parameters must be a JSON array\n";
            return std::nullopt;
        }
        std::string problem = BatchParamsProblem(ExtractFileName(libraryPath), params);
        if (problem.empty())
            return params;
        std::cerr << "vantrel: " << path << ": " << problem << "\n";
    } catch (const EInOutError& e) {
        std::cerr << "vantrel: " << path << ": " << SysErrorMessage(e.ErrorCode) << "\n";
    } catch (const EConvertError& e) {
        std::cerr << "vantrel: " << path << ": " << AnsiToUtf8(e.Message) << "\n";
    }
    return std::nullopt;
}

std::unique_ptr<TBatchHost> LoadBatchLibrary(const std::string& path) {
    if (DirectoryExists(path)) {
        std::cerr << "vantrel: " << path << ": a directory, not a batch library\n";
        return nullptr;
    }
    if (!FileExists(path)) {
        std::cerr << "vantrel: " << path << ": no such file\n";
        return nullptr;
    }
    try {
        return std::make_unique<TBatchHost>(path);
    } catch (const ELibraryError& e) {
        std::cerr << "vantrel: " << path << ": " << AnsiToUtf8(e.Message) << "\n";
        return nullptr;
    }
}

int RunJob(const std::string& libraryPath, const std::string& paramsPath) {
    std::optional<Variant> params = ReadBatchParams(paramsPath, libraryPath);
    // Without a usable hive every key reads as missing, so a job cannot find its installation:
    // a configuration error, named before the job's errors could speak of an unknown alias.
    if (!params || !CheckRegistryHive(std::cerr))
        return kExitUsage;
    return RunBatchJob(libraryPath, *params);
}

// A text on one line of the output: each line break of its own (LF or CR LF), as in an engine's
// error with its detail lines, becomes a blank. A bare CR is no line break of the output and
// stays, as the framework's own texts hold it ("MessageType: B\rMessageCode: ...").
std::string OnOneLine(std::string text) {
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        text[out++] = text[i] == '\n' ? ' ' : text[i];
    }
    text.resize(out);
    return text;
}

} // namespace

int RunBatchJob(const std::string& libraryPath, const Variant& params) {
    std::unique_ptr<TBatchHost> host = LoadBatchLibrary(libraryPath);
    if (!host)
        return kExitUsage;
    try {
        TBatchRun run = host->Run(params);
        std::cout << "ResultCode: " << WideToUtf8(run.ResultCode) << "\n"
                  << "ResultMessage: " << OnOneLine(WideToUtf8(run.ResultMessage)) << std::endl;
        if (!run.Failure)
            return kExitSuccess;
        std::cerr << AnsiToUtf8(*run.Failure) << "\n";
    } catch (...) {
        std::cerr << AnsiToUtf8(CurrentExceptionMessage()) << "\n";
    }
    return kExitJobFailed;
}

void AddRunCommand(CLI::App& app, int& exitCode) {
    CLI::App* run = app.add_subcommand("run", "Run one job of a batch library");
    // The options write to these strings and the callback reads them during parsing, after this
    // function has returned, so the callback's shared pointers keep them alive. exitCode is
    // captured by reference and must outlive the parsing.
    auto library = std::make_shared<std::string>();
    auto params = std::make_shared<std::string>();
    run->add_option("LIBRARY", *library, "The batch library (a shared object)")->required();
    run->add_option("PARAMS", *params, "The batch parameter array as JSON (PARAMS.json)")
        ->required();
    run->callback([library, params, &exitCode] { exitCode = RunJob(*library, *params); });
}
