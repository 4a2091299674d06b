// Fuzz target: the HTML log page of a batch run, with any texts for its name, heading and lines.
//
// Whatever the texts, the page's markup is the frame the framework writes (the texts show as
// text), and no file appears anywhere but directly in the log directory.
#include "batch/BaseBatchSD.h"
#include "platform/os/Files.h"
#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzScratch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The site is <scratch>/site; the log directory two levels below it, so that a name climbing out
// of it would land in a directory the check looks at.
std::string SiteDirectory() {
    return IncludeTrailingPathDelimiter(FuzzScratchDirectory()) + "site";
}

std::string LogDirectory() {
    return SiteDirectory() + "/batch/log/";
}

struct TPageTexts {
    AnsiString Queue;
    AnsiString Suffix;
    AnsiString BatchId;
    AnsiString User;
    std::vector<AnsiString> Lines;
};

// Runs StartLog, WriteLog and SaveLog as a run does; the page's text, or "" when none was written.
std::string WritePage(const TPageTexts& texts) {
    TComponentPtr<TdmBatch> module(CreateBatchModule<TdmBatch>(nullptr));
    module->LogEnabled = true;
    module->LogPath = LogDirectory();
    module->QueueID = texts.Queue;
    module->LogSuffix = texts.Suffix;
    module->BatchID = texts.BatchId;
    module->UserID = texts.User;
    module->StartLog();
    for (const AnsiString& line : texts.Lines)
        module->WriteLog(line);
    module->SaveLog();
    std::string page;
    for (const auto& entry : fs::recursive_directory_iterator(SiteDirectory())) {
        if (entry.is_directory())
            continue;
        if (entry.path().parent_path().string() + "/" != LogDirectory()) {
            // Standard error is the last place to report to.
            (void)std::fprintf(stderr, "log file outside the log directory: %s\n",
                               entry.path().c_str());
            std::abort();
        }
        page = ReadFileBytes(entry.path().string());
        fs::remove(entry.path());
    }
    return page;
}

size_t MarkupCount(const std::string& page) {
    return std::count(page.begin(), page.end(), '<');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const size_t frameMarkup = MarkupCount(WritePage({"Q", "", "", "", {}}));
    TFuzzBytes bytes(data, size);
    TPageTexts texts{bytes.Text(), bytes.Text(), bytes.Text(), bytes.Text(), {}};
    while (!bytes.Empty())
        texts.Lines.push_back(bytes.Text(200));
    std::string page = WritePage(texts);
    if (!page.empty() && MarkupCount(page) != frameMarkup) {
        (void)std::fprintf(stderr, "a text became markup:\n%s\n", page.c_str());
        std::abort();
    }
    return 0;
}
