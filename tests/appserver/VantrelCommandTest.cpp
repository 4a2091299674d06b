// The vantrel command run as a process on a real batch library loaded with dlopen.
#include "lib/SQLSa.h"
#include "platform/os/Files.h"
#include "tests/support/HiveText.h"
#include "tests/support/JobProcess.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using TEnv = std::vector<std::pair<std::string, std::string>>;

// The echo library reads no installation; a hive with the installation's key and ServerPath
// is what vantrel asks for before it runs a job.
std::string EmptyHive(const TTempDir& dir) {
    // The chain ends in the path of the written file, which the fixture uses as the value of
    // VANTREL_REGISTRY.
    return THiveText().Key(kInstallKey).Value("ServerPath", dir.Path()).WriteTo(dir / "system.reg");
}

// Gives each test its own directory and a hive that vantrel accepts, so that a test has to set up
// only what it wants to be wrong. The command is a separate process and learns of the hive through
// the environment, so registry_ must be alive whenever RunJob is called.
class VantrelCommandTest : public ::testing::Test {
protected:
    std::string Params(const std::string& json) {
        // The counter gives params1.json, params2.json and so on, so one test can hold several
        // parameter files at once.
        std::string path = dir_ / ("params" + std::to_string(++files_) + ".json");
        WriteFileBytes(path, json);
        return path;
    }

    TTempDir dir_;
    // Has to stay below dir_: members are initialized in order of declaration, and EmptyHive
    // writes its file into that directory.
    TScopedEnv registry_{"VANTREL_REGISTRY", EmptyHive(dir_)};
    int files_ = 0;
};

TEST_F(VantrelCommandTest, RunPrintsTheResultOfTheJob) {
    std::string params = Params(R"(["完成", 12, 0.5, true, null, {"empty": true},
        {"date": "2004-02-29T00:00:00"}, {"currency": "12.3400"}, ["A", "B"]])");
    TJobExit result = RunJob({VANTREL_COMMAND, "run", ECHO_BATCH_LIBRARY, params});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // The code lists the kinds of the nine parameters in order, the message their values. Null and
    // Empty both print as nothing, which leaves three bars between True and the date; 12.3400
    // loses its trailing zeros, and the inner array gets brackets of its own.
    EXPECT_EQ(result.Out,
              "ResultCode: OleStr,Integer,Double,Boolean,Null,Empty,Date,Currency,Array\n"
              "ResultMessage: [完成|12|0.5|True|||2004/02/29|12.34|[A|B]]\n");
    EXPECT_EQ(result.Err, "");
}

TEST_F(VantrelCommandTest, ExceptionOfTheJobGivesExitOneWithItsMessage) {
    TJobExit result = RunJob(
        {VANTREL_COMMAND, "run", ECHO_BATCH_LIBRARY, Params(R"(["raise", "计划汇总失败"])")});
    EXPECT_EQ(result.ExitCode, 1);
    // The text of the job's exception stands alone, without the "vantrel: " that opens the
    // command's own complaints. The result lines still go to standard output, with what the job
    // had set before it failed.
    EXPECT_EQ(result.Err, "计划汇总失败\n");
    EXPECT_EQ(result.Out, "ResultCode: E;-1; \nResultMessage: started; \n");
}

// Each wrong input is named with its cause: the element, the option or the file and what is
// wrong with it; the usage and configuration errors exit 2 before any job runs.
TEST_F(VantrelCommandTest, WrongInputNamesItsCause) {
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        TEnv Env; // variables of the case; VANTREL_REGISTRY is the fixture's hive unless set
        int ExitCode;
        std::string Err;
    };
    // Has the thirteen elements that the planning library takes, so that in arrayCompany the
    // company at [1] is the only element left to complain about.
    const std::string jobParams =
        R"(["", "MRP0401", "0", null, null, ["\u0004", "20040101", "20040331"],
            ["\u0004", "200401", "200403"], "1", "1", null, "3", "Y", ""])";
    const std::string shortBatch = Params(R"(["Q0001", "COMP01"])");
    // The outer array has its six elements, so the check gets as far as [3], whose array has two
    // instead of thirteen.
    const std::string shortJob =
        Params(R"(["Q0001", "COMP01", "DEMO", ["", "MRP0401"], "COMP01", ""])");
    const std::string arrayCompany =
        Params(R"(["Q0001", ["COMP01"], "DEMO", )" + jobParams + R"(, "COMP01", ""])");
    // Both lengths are right here, and the array sits at index 10 of the inner array; the message
    // has to give the whole path, [3][10].
    const std::string arrayRunMode =
        Params(R"(["Q0001", "COMP01", "DEMO", ["", "MRP0401", "0", null, null, null, null, "1",
            "1", null, ["3"], "Y", ""], "COMP01", ""])");
    // Enough for the cases that are wrong in something other than their parameters.
    const std::string one = Params("[1]");
    // Only a path: the file is never created.
    const std::string missingHive = dir_ / "nowhere.reg";
    const std::string garbageHive = dir_.Write("garbage.reg", "garbage\n");
    // Has the header of a hive but no key, so it passes as a hive and fails at the next check.
    const std::string noKeyHive = THiveText().WriteTo(dir_ / "nokey.reg");
    // The key is there with another value under it, so that ServerPath alone is missing.
    const std::string noServerPathHive =
        THiveText().Key(kInstallKey).Value("ProfileType", "0").WriteTo(dir_ / "nopath.reg");
    // Line 5, after the header, a blank line, the key and its ServerPath.
    const std::string skippedLineHive = dir_.Write(
        "skipped.reg",
        THiveText().Key(kInstallKey).Value("ServerPath", dir_.Path()).Text() + "Value=1\r\n");
    // Closes the messages about the --workers option and VANTREL_ACP, which name the option or
    // variable first and lack the "vantrel: " prefix.
    const std::string moreHelp = "Run with --help for more information.\n";
    const std::string batchElements = "Tolvek47S.DLL takes 6: [0] queue, [1] company, [2] user, "
                                      "[3] the job's parameters, [4] company database, [5] log "
                                      "suffix\n";
    // Every case but the last exits 2. In the last one the key and its ServerPath stand before the
    // bad line, so skipping that line loses nothing the command needs: it warns, runs the job and
    // exits 0.
    const Case cases[] = {
        {"batch parameter array of the wrong length",
         {"run", PLANNING_LIBRARY, shortBatch},
         {},
         2,
         "vantrel: " + shortBatch + ": the batch parameter array has 2 elements; " + batchElements},
        {"job array of two elements",
         {"run", PLANNING_LIBRARY, shortJob},
         {},
         2,
         "vantrel: " + shortJob +
             ": element [3] (the job's parameters) has 2 elements; "
             "Tolvek47S.DLL takes 13: [0] unused, [1] plan number, [2] category kind, [3] category "
             "selection, [4] item selection, [5] date range, [6] month range, [7] BOMMF quantity "
             "kind, [8] step-1 layout, [9] TB025 selection, [10] run mode, [11] log switch, [12] "
             "trailing text\n"},
        {"array for a text of the batch",
         {"run", PLANNING_LIBRARY, arrayCompany},
         {},
         2,
         "vantrel: " + arrayCompany + ": element [1] (company) must be a text, not an array\n"},
        {"array for a text of the job",
         {"run", PLANNING_LIBRARY, arrayRunMode},
         {},
         2,
         "vantrel: " + arrayRunMode +
             ": element [3][10] (run mode) must be a text, not an array\n"},
        {"no workers",
         {"serve", "--workers", "0"},
         {},
         2,
         "--workers: Value 0 not in range 1 to 4096\n" + moreHelp},
        {"library that is a directory",
         {"run", dir_.Path(), one},
         {},
         2,
         "vantrel: " + dir_.Path() + ": a directory, not a batch library\n"},
        {"missing hive",
         {"run", ECHO_BATCH_LIBRARY, one},
         {{"VANTREL_REGISTRY", missingHive}},
         2,
         "vantrel: the registry hive " + missingHive + " (from VANTREL_REGISTRY) does not exist\n"},
        {"hive that is a directory",
         {"run", ECHO_BATCH_LIBRARY, one},
         {{"VANTREL_REGISTRY", dir_.Path()}},
         2,
         "vantrel: the registry hive " + dir_.Path() +
             " (from VANTREL_REGISTRY) is a directory, not a hive file\n"},
        {"garbage hive",
         {"run", ECHO_BATCH_LIBRARY, one},
         {{"VANTREL_REGISTRY", garbageHive}},
         2,
         "vantrel: the registry hive " + garbageHive +
             " (from VANTREL_REGISTRY) is not a hive: its first line must be \"REGEDIT4\" or "
             "\"Windows Registry Editor Version 5.00\"\n"},
        {"hive without the installation's key",
         {"run", ECHO_BATCH_LIBRARY, one},
         {{"VANTREL_REGISTRY", noKeyHive}},
         2,
         "vantrel: the registry hive " + noKeyHive +
             " (from VANTREL_REGISTRY) has no key HKEY_LOCAL_MACHINE\\Software\\QVM\\Vantrel\n"},
        {"hive without ServerPath",
         {"run", ECHO_BATCH_LIBRARY, one},
         {{"VANTREL_REGISTRY", noServerPathHive}},
         2,
         "vantrel: the registry hive " + noServerPathHive +
             " (from VANTREL_REGISTRY) has no ServerPath under "
             "HKEY_LOCAL_MACHINE\\Software\\QVM\\Vantrel (the directory of VantrelS.ini)\n"},
        {"code page that is no number",
         {"run", ECHO_BATCH_LIBRARY, one},
         {{"VANTREL_ACP", "GBK"}},
         2,
         "VANTREL_ACP: GBK is not a code page this system converts (936 GBK, 950 Big5)\n" +
             moreHelp},
        {"code page that is not converted",
         {"run", ECHO_BATCH_LIBRARY, one},
         {{"VANTREL_ACP", "12345"}},
         2,
         "VANTREL_ACP: 12345 is not a code page this system converts (936 GBK, 950 Big5)\n" +
             moreHelp},
        {"malformed line of a hive",
         {"run", ECHO_BATCH_LIBRARY, one},
         {{"VANTREL_REGISTRY", skippedLineHive}},
         0,
         "vantrel: warning: " + skippedLineHive +
             ":5: not a key or value line of a hive; skipped\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> commandLine = {VANTREL_COMMAND};
        commandLine.insert(commandLine.end(), c.Args.begin(), c.Args.end());
        // Declared inside the loop, so the variables of one case are gone before the next begins,
        // and they outlive RunJob, whose process has to see them. The unique_ptr lets the vector
        // grow without moving the TScopedEnv objects themselves.
        std::vector<std::unique_ptr<TScopedEnv>> env;
        for (const auto& [name, value] : c.Env)
            env.push_back(std::make_unique<TScopedEnv>(name, value));
        TJobExit result = RunJob(commandLine);
        EXPECT_EQ(result.ExitCode, c.ExitCode);
        // Compares the whole of standard error, so an additional warning fails the case as much as
        // a changed word does.
        EXPECT_EQ(result.Err, c.Err);
    }
}

TEST_F(VantrelCommandTest, WithoutRegistryVariableTheDefaultHiveIsNamed) {
    const std::string defaultHive = "/etc/vantrel/system.reg";
    // The expected message says that the default hive does not exist, so the test can hold only on
    // a machine without one.
    if (FileExists(defaultHive))
        GTEST_SKIP() << "this machine has an installation at " << defaultHive;
    // A null value takes the variable away for this test, on top of the fixture's registry_, which
    // had set it.
    TScopedEnv registry("VANTREL_REGISTRY", nullptr);
    TJobExit result = RunJob({VANTREL_COMMAND, "run", ECHO_BATCH_LIBRARY, Params("[1]")});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Err, "vantrel: the registry hive " + defaultHive +
                              " (the default; set VANTREL_REGISTRY) does not exist\n");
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
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_NE(result.Err.find(c.ErrPart), std::string::npos) << result.Err;
        // These errors come before any job has run, so no result lines may appear.
        EXPECT_EQ(result.Out, "");
    }
}

TEST_F(VantrelCommandTest, PasswordPrintsTheStoredForm) {
    for (const char* password : {"s3cret", ""}) {
        SCOPED_TRACE(password);
        // The CR and LF end the input line and are not part of the password: the decoded text
        // below must come back without them.
        TJobExit result = RunJob({VANTREL_COMMAND, "password"}, std::string(password) + "\r\n");
        EXPECT_EQ(result.ExitCode, 0);
        // Stops the test here on empty output, since back() and size() - 1 below need at least one
        // character.
        ASSERT_FALSE(result.Out.empty());
        EXPECT_EQ(result.Out.back(), '\n');
        // Cuts off the closing newline and checks the stored form by decoding it, so the test does
        // not depend on how that form looks.
        EXPECT_EQ(DecodeSQLSa(result.Out.substr(0, result.Out.size() - 1)), password);
    }
}

} // namespace
