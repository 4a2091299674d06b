// ServerProbeS.DLL: a batch library for the batch server's tests. Element 0 of its parameters
// says what the job does: "abort" kills its process, "sleep" sleeps element 1 seconds (ten at
// most), "append" adds element 1 as a line to the file element 2, "trace" adds element 1 to the
// file element 2, sleeps element 3 seconds and kills its process when element 4 is "abort",
// "page" plants a page at the path element 1 (element 2: "file" holding element 3, "symlink" or
// "hardlink" to element 3, "fifo", or "replaced": a file holding element 3 that another one
// replaces once it is reported) and reports it as its log page, and anything else returns.
#include "lib/ProgressReport.h"
#include "tests/support/ResultController.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

AnsiString Element(const Variant& params, int index) {
    return params.IsArray() && params.HighBound() >= params.LowBound() + index
               ? VarToStr(params[params.LowBound() + index])
               : AnsiString();
}

void SleepSeconds(const AnsiString& seconds) {
    std::this_thread::sleep_for(std::chrono::seconds(std::min(10, std::stoi(seconds))));
}

// The page at path, of the kind given, named to the host as the job's log page the way the
// batch framework names it.
void PlantPage(const std::string& path, const AnsiString& kind, const std::string& content) {
    std::filesystem::remove(path);
    if (kind == "file" || kind == "replaced")
        std::ofstream(path, std::ios::binary) << content;
    else if (kind == "symlink")
        std::filesystem::create_symlink(content, path);
    else if (kind == "hardlink")
        std::filesystem::create_hard_link(content, path);
    else if (kind == "fifo")
        mkfifo(path.c_str(), 0600);
    ReportLogPage(path);
    // Another job's page of the same name, put in place after this one was named.
    if (kind == "replaced") {
        std::ofstream(path + ".next", std::ios::binary) << content;
        std::filesystem::rename(path + ".next", path);
    }
}

class TProbeController : public TResultController {
public:
    void Execute(const Variant& params) override {
        const AnsiString action = Element(params, 0);
        if (action == "abort")
            std::abort();
        if (action == "sleep")
            SleepSeconds(Element(params, 1));
        if (action == "append" || action == "trace")
            std::ofstream(Element(params, 2), std::ios::app) << Element(params, 1) << "\n";
        if (action == "trace")
            SleepSeconds(Element(params, 3));
        if (action == "trace" && Element(params, 4) == "abort")
            std::abort();
        if (action == "page")
            PlantPage(Element(params, 1), Element(params, 2), Element(params, 3));
        resultCode_ = '0';
        resultMessage_ = "Commits: 2 Records, RollBacks: 1 Records";
    }
};

} // namespace

extern "C" VANTREL_EXPORT TDLLBaseSvrController* GetSvrController() {
    return NewSvrController<TProbeController>(); // the host owns the controller
}
