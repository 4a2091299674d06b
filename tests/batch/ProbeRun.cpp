// Runs of the probe library ProbeS.DLL: its batch parameters and a run through vantrel.
#include "tests/batch/ProbeRun.h"

#include "platform/os/Files.h"
#include "tests/support/JobProcess.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

Variant Text(const std::string& utf8) {
    return Variant(Utf8ToAnsi(utf8));
}

// Arrays nest, so the job parameters become an array inside the outer one. Values that are not
// arrays are written as JSON strings, numbers included.
nlohmann::json JsonOf(const Variant& value) {
    if (!value.IsArray())
        return AnsiToUtf8(value.AsString());
    nlohmann::json array = nlohmann::json::array();
    for (int i = value.LowBound(); i <= value.HighBound(); ++i)
        array.push_back(JsonOf(value[i]));
    return array;
}

// The text after "label: " up to the end of its line.
std::string OutputValue(const std::string& out, const std::string& label) {
    size_t start = out.find(label + ": ");
    if (start == std::string::npos)
        return {};
    start += label.size() + 2;
    // When no line end follows, find gives npos and the length is still larger than the rest, so
    // substr stops at the end of the text.
    return out.substr(start, out.find('\n', start) - start);
}

} // namespace

// The order of the elements is the contract with the library, which reads them by position.
// Arguments go between the services and the log switch, and "end" keeps the switch second to last.
Variant TProbeParams::AsVariant() const {
    std::vector<Variant> job = {Text(""), Text(Scenario), Text(BatchId),
                                Text(std::to_string(Services))};
    for (const std::string& arg : Args)
        job.push_back(Text(arg));
    job.push_back(Text(LogSwitch));
    job.push_back(Text("end"));
    return Variant::ArrayOf({Text(Queue), Text(Company), Text(User), Variant::ArrayOf(job),
                             Text(DataBase), Text(Suffix)});
}

std::string TProbeParams::Json() const {
    return JsonOf(AsVariant()).dump();
}

// The directory with the parameter file is removed when io goes out of scope, so the command has
// to finish within this function.
TProbeRun RunProbe(const TProbeParams& params) {
    TTempDir io;
    WriteFileBytes(io / "params.json", params.Json());
    TJobExit command = RunJob({VANTREL_COMMAND, "run", PROBE_BATCH_LIBRARY, io / "params.json"});
    return {command.ExitCode, OutputValue(command.Out, "ResultCode"),
            OutputValue(command.Out, "ResultMessage"), command.Err};
}

std::vector<std::string> ReadLogPage(const std::string& path) {
    std::string page = ReadFileBytes(path);
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < page.size()) {
        // An unfinished last line is an error, not a shorter line: a page cut off in the middle
        // must fail the test.
        size_t end = page.find("\r\n", pos);
        if (end == std::string::npos)
            throw std::runtime_error("log line without CR LF in " + path);
        // Converted after cutting. A GBK trail byte is 0x40 or higher, so the search for CR LF
        // cannot hit the middle of a character.
        lines.push_back(AnsiToUtf8(page.substr(pos, end - pos)));
        pos = end + 2;
    }
    return lines;
}
