// TSummaryCase: one end-to-end case of the planning summary: a fixture, the job parameters and
// what the run must leave in the summary tables, the result and the log.
#pragma once

#include "tests/planning/PlanFixture.h"
#include "tests/planning/PlanningRun.h"
#include "tests/planning/SummaryTables.h"

#include <ostream>
#include <string>
#include <vector>

// The lines UnitLines keeps from a log.
inline constexpr char kBegin[] = "----------- Begin -----------";
inline constexpr char kEnd[] = "----------- End -----------";
inline constexpr char kStep1End[] = "---------------------STEP 1 END --------------------- ";
inline constexpr char kStep2End[] = "---------------------STEP 2 END --------------------- ";
inline constexpr char kCommit[] = "Commit !!";
inline constexpr char kRollBack[] = "RollBack !!";
inline constexpr char kNoMatch[] = "QueryA 没有符合的信息!! ";

struct TSummaryCase {
    const char* Name = "";
    std::vector<TPlanRow> Rows{};
    std::string ExtraRows{}; // further company rows as INSERT statements (BOMMF, summary rows)
    TTolvek47Params Params{};
    TSummaryRows Expected{};
    std::string ResultMessage{};
    std::vector<std::string> Units{}; // UnitLines of the log
    // The result message starts with the engine's error text (its wording is the engine's own),
    // then ResultMessage follows.
    bool EngineReason = false;
};

inline void PrintTo(const TSummaryCase& c, std::ostream* out) {
    *out << c.Name;
}

inline void PrintTo(TInstallEngine engine, std::ostream* out) {
    *out << EngineName(engine);
}

// Makes a site on the engine, puts the case's rows in, runs the job and checks everything the
// case expects.
void RunSummaryCase(TInstallEngine engine, const TSummaryCase& c);

// Test names "<case>_<engine>" for a suite of (engine, case) parameters.
std::string SummaryCaseName(const std::tuple<TInstallEngine, TSummaryCase>& param);
