// plan_reference: the engine-only references of the planning benchmark, and the summary tables.
//
// Usage, on the installation in DIR (made by make_plan_company):
//   plan_reference clear DIR          empties MRPXA, MRPXB and MRPXG
//   plan_reference counts DIR         prints the rows of MRPXA, MRPXB and MRPXG
//   plan_reference rows DIR           prints every row of MRPXA, MRPXB and MRPXG, one a line
//   plan_reference replay DIR TRACE [--slowest N]
//                                     replays a trace recorded with VANTREL_DB_TRACE=TRACE
//   plan_reference set-based DIR      writes the summary rows with set-based INSERT ... SELECT
// Times are printed as "seconds: S"; the other figures as "name: value" lines.
#include "bench/plan/RawConnection.h"
#include "bench/plan/SetBasedSummary.h"
#include "bench/plan/SummaryRows.h"
#include "bench/plan/SummaryTables.h"
#include "bench/plan/TraceReplay.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

void Counts() {
    for (const auto& [table, rows] : CountSummaryRows(*ConnectInstallation()))
        std::printf("%s: %lld\n", table.c_str(), static_cast<long long>(rows));
}

void Replay(const std::string& tracePath, int slowest) {
    TReplayFigures figures = ReplayTrace(tracePath, slowest);
    for (const TStatementTime& time : figures.Slowest)
        std::printf("%9.3f s %8ld x  %s\n", time.Seconds, time.Executions, time.Text.c_str());
    std::printf("executions: %ld\nrejected: %ld\nstatements: %ld\nread seconds: %.3f\n"
                "cpu seconds: %.3f\nseconds: %.3f\n",
                figures.Executions, figures.Rejected, figures.Statements, figures.ReadSeconds,
                figures.CpuSeconds, figures.Seconds);
}

void SetBased() {
    std::unique_ptr<TRawConnection> connection = ConnectInstallation();
    const std::vector<TSetBasedStatement> statements = SetBasedSummaryStatements();
    auto start = std::chrono::steady_clock::now();
    connection->Begin();
    for (const TSetBasedStatement& statement : statements) {
        auto statementStart = std::chrono::steady_clock::now();
        connection->Run(statement.Sql);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - statementStart;
        std::printf("statement %s: %.3f s\n", statement.Label.c_str(), took.count());
    }
    connection->Commit();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("seconds: %.3f\n", elapsed.count());
}

} // namespace

int main(int argc, char** argv) try {
    CLI::App app{"Engine-only references of the planning benchmark"};
    app.name("plan_reference");
    app.require_subcommand(1);
    std::string directory;
    std::string tracePath;
    auto addDirectory = [&](CLI::App* command) {
        command->add_option("DIR", directory, "installation directory")->required();
        return command;
    };
    CLI::App* clear = addDirectory(app.add_subcommand("clear", "empty the summary tables"));
    CLI::App* counts = addDirectory(app.add_subcommand("counts", "rows of the summary tables"));
    CLI::App* rows = addDirectory(app.add_subcommand("rows", "every row of the summary tables"));
    CLI::App* replay = addDirectory(app.add_subcommand("replay", "replay a statement trace"));
    replay->add_option("TRACE", tracePath, "trace file")->required();
    int slowest = 0;
    replay->add_option("--slowest", slowest, "time each execution; list the N slowest statements");
    CLI::App* setBased =
        addDirectory(app.add_subcommand("set-based", "the summary rows, set-based"));
    CLI11_PARSE(app, argc, argv);

    try {
        setenv("VANTREL_REGISTRY", (directory + "/system.reg").c_str(), 1);
        if (clear->parsed())
            ClearSummaryTables(*ConnectInstallation());
        else if (counts->parsed())
            Counts();
        else if (rows->parsed())
            for (const std::string& row : SummaryRowTexts())
                std::printf("%s\n", row.c_str());
        else if (replay->parsed())
            Replay(tracePath, slowest);
        else if (setBased->parsed())
            SetBased();
        return 0;
    } catch (const std::exception& error) {
        // Standard error is the last place to report to.
        (void)std::fprintf(stderr, "plan_reference: %s\n", error.what());
        return 1;
    }
} catch (const std::exception& error) {
    (void)std::fprintf(stderr, "plan_reference: %s\n", error.what());
    return 1;
}
