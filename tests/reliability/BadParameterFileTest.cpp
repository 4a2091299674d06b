// A batch parameter file that cannot be used is refused by `vantrel run` with a message naming
// the file and the usage exit status: never a crash, however large or strange the file.
#include "platform/os/Files.h"
#include "tests/support/JobProcess.h"

#include <gtest/gtest.h>

namespace {

std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(BadParameterFile, IsRefusedWithAMessage) {
    struct TBadFile {
        const char* Name;
        std::string Text;
    };
    const TBadFile files[] = {
        {"arrays nested far too deep", Nested(200000)},
        {"arrays nested one level too deep", Nested(33)},
        {"a number beyond a double", "[\"Q1\", 1e400]"},
        {"no array", "{\"date\": \"2004-02-29\"}"},
        {"an object of no variant form", "[{\"date\": \"2004-02-30\"}]"},
        {"two keys in a special kind", "[{\"empty\": true, \"date\": \"2004-02-29\"}]"},
        {"malformed text", "[\"Q1\", "},
        {"broken UTF-8", "[\"\xC3\x28\"]x"},
        {"an empty file", ""},
        {"bytes of no text", std::string("\x00\xFF\xFE\x01", 4)},
    };
    TTempDir io;
    for (const TBadFile& file : files) {
        SCOPED_TRACE(file.Name);
        std::string path = io / "params.json";
        WriteFileBytes(path, file.Text);
        TJobExit run = RunJob({VANTREL_COMMAND, "run", PLANNING_LIBRARY, path});
        EXPECT_EQ(run.Signal, 0);
        EXPECT_EQ(run.ExitCode, 2) << run.Err;
        EXPECT_EQ(run.Err.rfind("vantrel: " + path + ": ", 0), 0u) << run.Err;
    }
}

TEST(BadParameterFile, NestedWithinTheLimitIsRead) {
    TTempDir io;
    std::string path = io / "params.json";
    WriteFileBytes(path, Nested(32));
    TJobExit run = RunJob({VANTREL_COMMAND, "run", PLANNING_LIBRARY, path});
    // The file is read; the host then finds that it is no batch parameter array of the job.
    EXPECT_EQ(run.Signal, 0);
    EXPECT_EQ(run.Err, "vantrel: " + path + ": the batch parameter array has 1 element; " +
                           "Tolvek47S.DLL takes 6: [0] queue, [1] company, [2] user, [3] the " +
                           "job's parameters, [4] company database, [5] log suffix\n");
}

} // namespace
