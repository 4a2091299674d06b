// The vantrel command run as a process on a real batch library loaded with dlopen.
#include "lib/SQLSa.h"
#include "platform/os/Files.h"
#include "tests/support/HiveText.h"
#include "tests/support/JobProcess.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

// The echo library reads no installation; an empty hive keeps vantrel from warning of a missing
// one.
std::string EmptyHive(const TTempDir& dir) {
    // The returned text becomes the value of VANTREL_REGISTRY through registry_.
    return THiveText().WriteTo(dir / "system.reg");
}

// Each test starts vantrel as a child process and judges it by exit code, standard output and
// error text. The child inherits the environment, which is how registry_ reaches it.
class VantrelCommandTest : public ::testing::Test {
protected:
    // The counter gives each call its own file, params1.json, params2.json and so on, so one test
    // can prepare several parameter sets before it runs any of them.
    std::string Params(const std::string& json) {
        std::string path = dir_ / ("params" + std::to_string(++files_) + ".json");
        WriteFileBytes(path, json);
        return path;
    }

    TTempDir dir_;
    // Must stay below dir_, because its initializer writes the hive into that directory.
    TScopedEnv registry_{"VANTREL_REGISTRY", EmptyHive(dir_)};
    int files_ = 0;
};

// The first line names the variant types, the second shows the values. Null and Empty both print
// as nothing, which gives the three bars between True and the date; only the type line tells them
// apart. Currency 12.3400 loses its trailing zeros.
TEST_F(VantrelCommandTest, RunPrintsTheResultOfTheJob) {
    std::string params = Params(R"(["完成", 12, 0.5, true, null, {"empty": true},
        {"date": "2004-02-29T00:00:00"}, {"currency": "12.3400"}, ["A", "B"]])");
    TJobExit result = RunJob({VANTREL_COMMAND, "run", ECHO_BATCH_LIBRARY, params});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out,
              "ResultCode: OleStr,Integer,Double,Boolean,Null,Empty,Date,Currency,Array\n"
              "ResultMessage: [完成|12|0.5|True|||2004/02/29|12.34|[A|B]]\n");
    EXPECT_EQ(result.Err, "");
}

// A failing job exits with 1, and the result code and message it had set before raising are still
// printed.
TEST_F(VantrelCommandTest, ExceptionOfTheJobGivesExitOneWithItsMessage) {
    TJobExit result = RunJob(
        {VANTREL_COMMAND, "run", ECHO_BATCH_LIBRARY, Params(R"(["raise", "计划汇总失败"])")});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "计划汇总失败\n");
    EXPECT_EQ(result.Out, "ResultCode: E;-1; \nResultMessage: started; \n");
}

TEST_F(VantrelCommandTest, MissingHiveIsNamedBeforeTheJobRuns) {
    std::string missing = dir_ / "nowhere.reg";
    // Replaces the fixture's hive for the rest of this test. The missing file costs only a
    // warning: the job still runs and the exit code stays 0.
    TScopedEnv registry("VANTREL_REGISTRY", missing);
    TJobExit result = RunJob({VANTREL_COMMAND, "run", ECHO_BATCH_LIBRARY, Params("[1]")});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "vantrel: warning: the registry hive " + missing +
                              " does not exist (set VANTREL_REGISTRY)\n");
}

TEST_F(VantrelCommandTest, UnusableArgumentsGiveExitTwoWithAClearMessage) {
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        const char* ErrPart;
    };
    std::string good = Params("[1]");
    const Case cases[] = {
        {"library without the export",
         {"run", COM_TEST_NO_ENTRY, good},
         "does not export GetSvrController"},
        {"missing library", {"run", dir_ / "Missing.DLL", good}, "Missing.DLL: no such file"},
        {"malformed JSON", {"run", ECHO_BATCH_LIBRARY, Params("[1,\n 2 3]")}, "line 2, column 4"},
        {"parameters not an array",
         {"run", ECHO_BATCH_LIBRARY, Params(R"({"empty": true})")},
         "must be a JSON array"},
        {"unknown variant form", {"run", ECHO_BATCH_LIBRARY, Params(R"([1, {"x": 1}])")}, "[1]: "},
        {"missing parameter file",
         {"run", ECHO_BATCH_LIBRARY, dir_ / "none.json"},
         "none.json: No such file or directory"},
        {"missing parameter argument", {"run", ECHO_BATCH_LIBRARY}, "PARAMS is required"},
        {"no subcommand", {}, "subcommand"},
        {"unknown subcommand", {"launch"}, "subcommand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> commandLine = {VANTREL_COMMAND};
        commandLine.insert(commandLine.end(), c.Args.begin(), c.Args.end());
        TJobExit result = RunJob(commandLine);
        // Exit code 2 means that no job ran, as opposed to 1 for a job that raised; nothing may
        // reach standard output.
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_NE(result.Err.find(c.ErrPart), std::string::npos) << result.Err;
        EXPECT_EQ(result.Out, "");
    }
}

TEST_F(VantrelCommandTest, PasswordPrintsTheStoredForm) {
    for (const char* password : {"s3cret", ""}) {
        SCOPED_TRACE(password);
        // The input ends in CR LF, and neither character may become part of the password.
        TJobExit result = RunJob({VANTREL_COMMAND, "password"}, std::string(password) + "\r\n");
        EXPECT_EQ(result.ExitCode, 0);
        ASSERT_FALSE(result.Out.empty());
        EXPECT_EQ(result.Out.back(), '\n');
        // The final newline is cut off before decoding. The assert above keeps size() - 1 from
        // wrapping around on empty output.
        EXPECT_EQ(DecodeSQLSa(result.Out.substr(0, result.Out.size() - 1)), password);
    }
}

} // namespace
