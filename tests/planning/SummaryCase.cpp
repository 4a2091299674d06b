// TSummaryCase: one end-to-end case of the planning summary, run and checked.
#include "tests/planning/SummaryCase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

void RunSummaryCase(TInstallEngine engine, const TSummaryCase& c) {
    TBatchSite site(engine);
    // One script, with ExtraRows last, so they can add to the fixture's rows.
    site.ExecCompany(PlanScript(c.Rows) + c.ExtraRows);
    TPlanningRun run = RunPlanning(site, c.Params);
    // EXPECT rather than ASSERT: after a failed run the message, log and tables are still
    // compared.
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    // Here ResultMessage is part of a regular expression, so its special characters count as such;
    // in the other branch it is literal text.
    if (c.EngineReason)
        EXPECT_THAT(run.Out,
                    testing::ContainsRegex("\nResultMessage: [^;\n]+; " + c.ResultMessage));
    else
        EXPECT_THAT(run.Out, testing::HasSubstr("\nResultMessage: " + c.ResultMessage + "\n"));
    EXPECT_EQ(UnitLines(run.LogLines), c.Units);
    ExpectSummaryRows(site, c.Expected);
}

std::string SummaryCaseName(const std::tuple<TInstallEngine, TSummaryCase>& param) {
    return std::string(std::get<1>(param).Name) + "_" + EngineName(std::get<0>(param));
}
