// Every statement of the framework and the planning job, run on each engine against the fixture.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/db/DbFixture.h"
#include "tests/platform/db/PlanStatementCases.h"

#include <gtest/gtest.h>

namespace {

using TRows = std::vector<std::vector<std::string>>;

// Begins with First, so the rows are collected from the start even after FetchAll has run over the
// result. Cells are looked up by column name and kept as text, so the order of the columns in the
// statement does not matter.
TRows ReadRows(TQuery& query, const std::vector<std::string>& columns) {
    TRows rows;
    for (query.First(); !query.Eof(); query.Next()) {
        std::vector<std::string> row;
        for (const std::string& column : columns)
            row.push_back(query.FieldByName(column)->AsString());
        rows.push_back(row);
    }
    return rows;
}

// "*" in the expected rows accepts any text that is not empty.
TRows Masked(TRows actual, const TRows& expected) {
    // Both sizes bound the loops, so a result with too many or too few rows or cells keeps its
    // shape and fails the comparison afterwards, with no index past the end.
    for (size_t r = 0; r < actual.size() && r < expected.size(); ++r)
        for (size_t c = 0; c < actual[r].size() && c < expected[r].size(); ++c)
            if (expected[r][c] == "*" && !actual[r][c].empty())
                actual[r][c] = "*";
    return actual;
}

// As the framework does: the statement is prepared while it still holds "$$", the prefix is
// resolved into the text, and every run binds its values by kind after an unprepare.
void RunCase(TQuery& query, const TStatementCase& statement, const std::string& prefix) {
    query.SQL().SetText(statement.Sql);
    query.Prepare();
    query.SQL().SetText(ResolvePrefix(statement.Sql, prefix));
    query.Close();
    query.UnPrepare();
    // A mismatch leaves RunCase here, before the loop below can index a parameter that the query
    // does not have. Only this function ends; the test goes on with its next statement.
    ASSERT_EQ(query.Params().Count(), static_cast<int>(statement.Params.size()));
    for (size_t i = 0; i < statement.Params.size(); ++i)
        query.Params()[static_cast<int>(i)].SetValue(statement.Params[i]);
    if (statement.Execute) {
        query.ExecSQL();
        // For a statement that is executed, the first cell of Rows holds the expected number of
        // affected rows, as text.
        EXPECT_EQ(std::to_string(query.RowsAffected()), statement.Rows.at(0).at(0));
        return;
    }
    query.Open();
    query.FetchAll();
    EXPECT_EQ(Masked(ReadRows(query, statement.Columns), statement.Rows), statement.Rows);
    query.Close();
}

// The parameter pairs an engine with the flag that the fixture takes as qualified.
class StatementTable : public testing::TestWithParam<std::tuple<TEngine, bool>> {};

TEST_P(StatementTable, EveryStatementGivesItsRows) {
    auto [engine, qualified] = GetParam();
    // An engine that cannot be used here skips the test with the reason shown, so it does not
    // count as a failure.
    if (std::string why = EngineUnavailable(engine); !why.empty())
        GTEST_SKIP() << why;
    TDbFixture fixture(engine, qualified);
    std::unique_ptr<TDatabase> database = fixture.NewDatabase("dbnBatch");
    // One query runs all the statements, so each case also meets whatever state the one before it
    // left, even when that one ended in an exception.
    TQuery query(nullptr);
    query.SetName("qryMain");
    query.SetDatabaseName("dbnBatch");
    for (const TStatementCase& statement : PlanStatementCases()) {
        SCOPED_TRACE(statement.Name);
        try {
            // Statements marked SystemPrefix have their "$$" resolved with an empty prefix instead
            // of the fixture's.
            RunCase(query, statement, statement.SystemPrefix ? "" : fixture.Prefix());
        } catch (const Exception& error) {
            // Caught inside the loop, so that a failing statement is reported under its own name
            // and the rest still run.
            ADD_FAILURE() << error.ClassName() << ": " << error.Message;
        }
    }
}

// Three engines times two flags give six runs of the test.
INSTANTIATE_TEST_SUITE_P(Engines, StatementTable,
                         testing::Combine(testing::Values(TEngine::Sqlite, TEngine::Postgres,
                                                          TEngine::Odbc),
                                          testing::Bool()),
                         [](const auto& info) {
                             return EngineName(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "Qualified" : "Unqualified");
                         });

} // namespace
