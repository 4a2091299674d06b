// The daily alert log: time-stamped lines and exception reports of failures handled in place.
#include "lib/AlertLog.h"

#include "lib/FixedText.h"
#include "lib/VantrelKey.h"
#include "platform/os/Files.h"
#include "platform/os/Registry.h"
#include "platform/rtl/DateTime.h"

#include <fmt/format.h>

#include <cstdio>
#include <vector>

namespace {

constexpr std::string_view kLastRoot = "/tmp";
constexpr size_t kHeaderHyphens = 34;

std::string InstallDirectory() {
    TRegistry registry;
    AnsiString directory;
    if (registry.OpenKeyReadOnly(kVantrelRegistryKey))
        directory = registry.ReadString("ClientPath");
    if (directory.empty())
        directory = registry.ReadString("ServerPath"); // "" when the key did not open
    registry.CloseKey();
    return directory;
}

std::string HeaderLine(std::string_view location) {
    std::string hyphens(kHeaderHyphens, '-');
    if (Trim(location).empty())
        return hyphens + hyphens;
    return hyphens + " on " + std::string(location) + " " + hyphens;
}

// The fixed part is formatted; the message follows verbatim, so a "%" in it stays as it is.
std::string ErrorLine(std::string_view className, int number, int64_t code,
                      std::string_view message) {
    return fmt::format("{} Error {:02d}: Code: {}, Message: ", className, number, code) +
           std::string(message);
}

std::vector<std::string> ErrorLines(const Exception& e) {
    if (const auto* engineError = dynamic_cast<const EDBEngineError*>(&e)) {
        std::vector<std::string> lines;
        for (size_t i = 0; i < engineError->Errors.size(); ++i) {
            const TDBError& error = engineError->Errors[i];
            lines.push_back(ErrorLine("EDBEngineError", static_cast<int>(i + 1), error.ErrorCode,
                                      error.Message));
        }
        return lines;
    }
    if (const auto* systemError = dynamic_cast<const EWin32Error*>(&e))
        return {ErrorLine("EWin32Error", 1, systemError->ErrorCode, e.Message)};
    if (const auto* ioError = dynamic_cast<const EInOutError*>(&e))
        return {ErrorLine("EInOutError", 1, ioError->ErrorCode, e.Message)};
    // One line of the log whose text holds a line break: the message line has no time stamp.
    return {fmt::format("Exception is {}\r\nMessage {:02d}: ", e.ClassName(), 1) + e.Message};
}

} // namespace

std::string GetAlertLogRoot() {
    try {
        std::string directory = InstallDirectory();
        if (!directory.empty())
            return directory;
        directory = GetTempDirectory();
        return directory.empty() ? std::string(kLastRoot) : directory;
    } catch (const std::exception&) {
        // The alert log always has a root: a failure on the way falls back to the last one.
        return std::string(kLastRoot);
    }
}

bool WriteAlertLog(std::string_view text) {
    try {
        TDateTime now = Now();
        // A root that ends with a delimiter doubles it, which names the same directory.
        std::string directory = GetAlertLogRoot() + "/Log";
        if (!ForceDirectories(directory))
            return false;
        std::string fileName =
            directory + "/Alert_ZELQAGenerator_" + FormatDateTime("yyyymmdd", now) + ".log";
        AppendFileBytes(fileName, '[' + DateTimeToStr(now) + "] " + std::string(text) + "\r\n");
        return true;
    } catch (const std::exception&) {
        // The alert log is the last resort for reports: a line it cannot take is told by the
        // result alone.
        return false;
    }
}

void ReportException(const Exception* e, std::string_view location,
                     std::string_view programmerMessage) {
    // Each line is tried on its own: one that cannot be written does not stop the next.
    WriteAlertLog(HeaderLine(location));
    if (e != nullptr) {
        WriteAlertLog(FixedText("讯息信息:"));
        std::vector<std::string> lines = ErrorLines(*e);
        for (const std::string& line : lines)
            WriteAlertLog(line);
        WriteAlertLog(fmt::format("ErrorMessage Count: {}", lines.size()));
    }
    if (!Trim(programmerMessage).empty())
        WriteAlertLog("Programer Message: " + std::string(programmerMessage));
}

void ReportConfigurationProblem(std::string_view fileName, std::string_view problem) {
    const std::string text =
        "Configuration file " + std::string(fileName) + ": " + std::string(problem);
    WriteAlertLog(text);
    try {
        // Standard error is the last place to report to.
        (void)std::fprintf(stderr, "vantrel: warning: %s\n", AnsiToUtf8(text).c_str());
    } catch (const std::exception&) {
        // A text that cannot be converted still has its alert line.
    }
}
