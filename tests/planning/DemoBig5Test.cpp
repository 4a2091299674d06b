// vantrel demo on a Big5 (950) system, on a terminal as a user runs it: the progress window is
// converted, the run commits and writes its log page; and the framework's fixed texts in the
// result and the log of a run on that installation read in traditional characters under 950 and
// stay GB2312 under 936.
#include "platform/os/Files.h"
#include "platform/rtl/AnsiString.h"
#include "tests/support/JobProcess.h"
#include "tests/support/ScopedEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace {

using testing::HasSubstr;

struct TTerminalRun {
    int ExitCode = -1;
    std::string Output; // standard output and error, as the terminal received them
};

// Runs vantrel with standard output and error on a pseudo-terminal, reading it until the command
// ends; a command still running after two minutes is killed.
TTerminalRun RunVantrelOnTerminal(std::vector<std::string> args) {
    args.insert(args.begin(), VANTREL_COMMAND);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int terminal = -1;
    pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    TTerminalRun run;
    if (pid < 0)
        return run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 200) <= 0)
            continue;
        ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0)
            break; // the command closed its side of the terminal
        run.Output.append(buffer, static_cast<size_t>(n));
    }
    if (std::chrono::steady_clock::now() >= deadline)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(terminal);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The hive without the registration of one ProgID.
std::string WithoutProgId(std::string hive, const std::string& progId) {
    const std::string key = "[HKEY_CLASSES_ROOT\\" + progId + "]";
    size_t start = hive.find(key);
    if (start == std::string::npos)
        return hive;
    size_t end = hive.find('[', start + key.size());
    return hive.erase(start, end == std::string::npos ? std::string::npos : end - start);
}

const char kPlanningParams[] = R"(["Q0001", "COMP01", "DEMO",
 ["", "MRP0401", "0", null, null, ["\u0004", "20040101", "20040331"],
  ["\u0004", "200401", "200403"], "1", "1", null, "3", "Y", ""],
 "COMP01", "_run"])";

TEST(DemoBig5, RunsOnATerminalUnder950) {
    TTempDir dir;
    const std::string demo = dir / "demo";
    TScopedEnv acp("VANTREL_ACP", "950");
    TTerminalRun run = RunVantrelOnTerminal({"demo", demo});
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_THAT(run.Output, testing::Not(HasSubstr("not registered")));
    // The label is GB2312 and is read through the GB2312 font that the conversion gave it; an
    // unconverted window would show it as Big5 bytes.
    for (const char* step : {"STEP1", "STEP2"})
        EXPECT_THAT(run.Output, HasSubstr(std::string("批处理处理进度-[") + step + " DEMO0001]"));
    EXPECT_THAT(run.Output, testing::ContainsRegex("ResultMessage: Commits: [1-9][0-9]* Records, "
                                                   "RollBacks: 0 Records;"));
    const std::string log = ReadFileBytes(demo + "/log/DEMO0001_demo.htm");
    EXPECT_TRUE(log.starts_with("<HTML>\r\n"));
    EXPECT_THAT(log, HasSubstr("Commit !!"));
}

TEST(DemoBig5, FixedTextsOfARunReadInTheSystemsCodePage) {
    TTempDir dir;
    const std::string demo = dir / "demo";
    ASSERT_EQ(RunJob({VANTREL_COMMAND, "demo", demo}).ExitCode, 0);
    WriteFileBytes(dir / "no-counter.reg",
                   WithoutProgId(ReadFileBytes(demo + "/system.reg"), "CounterS.Class1"));
    WriteFileBytes(dir / "params.json", kPlanningParams);
    TScopedEnv hive("VANTREL_REGISTRY", dir / "no-counter.reg");
    struct TCase {
        const char* CodePage;
        const char* Shown; // UTF-8
    };
    const TCase cases[] = {
        {"950", "無法啟動後端櫃檯(Counter)"},
        {"936", "无法启动后端柜台(Counter)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.CodePage);
        TScopedEnv acp("VANTREL_ACP", c.CodePage);
        TJobExit result = RunJob({VANTREL_COMMAND, "run", PLANNING_LIBRARY, dir / "params.json"});
        ASSERT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_THAT(result.Out, HasSubstr(std::string("ResultMessage: ") + c.Shown + "; "));
        const std::string log = ReadFileBytes(demo + "/log/Q0001_run.htm");
        int codePage = std::stoi(c.CodePage);
        EXPECT_THAT(log, HasSubstr(Utf8ToAnsi(c.Shown, codePage)));
    }
}

} // namespace
