// The text connections on real SQLite files and the private PostgreSQL: numbered parameters in
// any order, a "$" that is no parameter, and every failure raised with the engine's message.
#include "platform/db/SqliteTextConnection.h"
#include "tests/platform/db/DbFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using testing::HasSubstr;
using TValue = TTextConnection::TValue;
using TRows = std::vector<TTextConnection::TRow>;

// A table of runs in the shape of the server's, with a column whose quoted name holds a "$".
class TextConnection : public testing::TestWithParam<TEngine> {
protected:
    // GTEST_SKIP returns from SetUp, and GoogleTest then leaves the test body out, so a body that
    // does run finds connection_ set.
    void SetUp() override {
        if (std::string reason = EngineUnavailable(GetParam()); !reason.empty())
            GTEST_SKIP() << reason;
        // The SQLite database is a file of this test's own directory, new with each fixture
        // object. The PostgreSQL branch connects to a database that other tests can also reach, so
        // its isolation rests on the temporary table.
        if (GetParam() == TEngine::Sqlite)
            connection_ = OpenSqliteTextConnection(dir_ / "runs.db");
        else
            connection_ = ConnectTestPg(*TestPgServer(), "postgres");
        // A temporary table is the session's own on PostgreSQL, and goes with it.
        connection_->ExecScript("CREATE TEMPORARY TABLE BATCHRUN (ID INTEGER PRIMARY KEY, "
                                "STATE TEXT, REASON TEXT, \"COST$1\" TEXT)");
    }

    // Values travel as text and a missing optional stands for NULL, so integer columns are written
    // as "7" and compared as "7" in the rows that come back.
    TRows Exec(const std::string& sql, const std::vector<TValue>& params = {}) {
        return connection_->Exec(sql, params);
    }

    // The message of the std::runtime_error that the statement raises, or a failure.
    std::string Failure(const std::string& sql, const std::vector<TValue>& params) {
        // Only std::runtime_error counts as the expected failure. An exception of another type
        // leaves this method and fails the test.
        try {
            Exec(sql, params);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        // Reached only when the statement succeeded. ADD_FAILURE does not stop the test, so the
        // caller goes on with an empty message and its remaining cases still run.
        ADD_FAILURE() << "no std::runtime_error: " << sql;
        return "";
    }

    // Declared before connection_ and therefore destroyed after it: the connection to runs.db ends
    // while the directory object still exists. Keep this order.
    TTempDir dir_;
    std::unique_ptr<TTextConnection> connection_;
};

// Two values are given, so just the bare $1 and $2 in VALUES may count. Taking $3 or $4 from the
// comments as parameters would ask for more values than there are, and replacing the marks inside
// the literal would change REASON. The value "12$" shows that a dollar in the data passes through
// unchanged.
TEST_P(TextConnection, ADollarInALiteralANameOrACommentIsNoParameter) {
    EXPECT_EQ(Exec("INSERT INTO BATCHRUN (ID, STATE, REASON, \"COST$1\") /* $3 */ "
                   "VALUES ($1, 'queued', 'cost $2, not $1', $2) -- or $4\n"
                   "RETURNING ID",
                   {"7", "12$"}),
              (TRows{{"7"}}));
    // Here the comment ends with the statement, without a line break, and its $2 must still not
    // ask for a second value.
    EXPECT_EQ(Exec("SELECT STATE, REASON, \"COST$1\" FROM BATCHRUN WHERE ID = $1 -- $2", {"7"}),
              (TRows{{"queued", "cost $2, not $1", "12$"}}));
}

TEST_P(TextConnection, ParametersComeInAnyOrderAndAsOftenAsNeeded) {
    // The number decides, not the position: $2 comes first and takes "1" for ID, while $1 fills
    // both STATE and REASON with "failed". Binding in order of appearance would put "failed" into
    // ID.
    Exec("INSERT INTO BATCHRUN (ID, STATE, REASON) VALUES ($2, $1, $1)", {"failed", "1"});
    // NULL and the empty string must stay distinct on the way in and on the way out, which the
    // second expected row checks.
    Exec("INSERT INTO BATCHRUN (ID, STATE, REASON) VALUES ($1, $2, $3)", {"2", std::nullopt, ""});
    EXPECT_EQ(Exec("SELECT ID, STATE, REASON FROM BATCHRUN WHERE STATE = $2 OR ID = $1 ORDER BY ID",
                   {"2", "failed"}),
              (TRows{{"1", "failed", "failed"}, {"2", std::nullopt, ""}}));
}

TEST_P(TextConnection, AFailureRaisesTheEnginesMessageAndTheConnectionGoesOn) {
    // Each case has one fragment of the message per engine, since the wording differs.
    struct {
        const char* Sql;
        std::vector<TValue> Params;
        const char* Sqlite;
        const char* Postgres;
    } const cases[] = {
        {"SELECT ID FROM BATCHRUN WHERE ID = $1 AND STATE = $2",
         {"1"},
         "1 value(s) given",
         "bind message supplies 1 parameters"},
        {"SELECT ID FROM BATCHRUN WHERE ID = $1",
         {"1", "2"},
         "2 value(s) given",
         "bind message supplies 2 parameters"},
        {"SELECT ID FROM BATCHRUN WHERE STATE = '$1'",
         {"1"},
         "1 value(s) given",
         "bind message supplies 1 parameters"},
        {"SELEKT ID FROM BATCHRUN", {}, "syntax error", "syntax error"},
        {"INSERT INTO BATCHRUN (ID) VALUES ($1)",
         {"x"},
         "datatype mismatch",
         "invalid input syntax for type integer"},
        {"DELETE FROM BATCHRUN; DELETE FROM BATCHRUN",
         {},
         "more than one statement",
         "cannot insert multiple commands"},
        {"-- nothing", {}, "holds no statement", "holds no statement"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql);
        EXPECT_THAT(Failure(c.Sql, c.Params),
                    HasSubstr(GetParam() == TEngine::Sqlite ? c.Sqlite : c.Postgres));
        // Run after each failure on the same connection, this shows that it still accepts
        // statements and that the refused INSERT left no row.
        EXPECT_EQ(Exec("SELECT COUNT(*) FROM BATCHRUN"), (TRows{{"0"}}));
    }
}

// ExecScript takes several statements in one call, which Exec refuses in the cases above.
TEST_P(TextConnection, AScriptRunsUntilItsFirstFailure) {
    connection_->ExecScript("INSERT INTO BATCHRUN (ID) VALUES (1);\n"
                            "INSERT INTO BATCHRUN (ID) VALUES (2);");
    EXPECT_EQ(Exec("SELECT COUNT(*) FROM BATCHRUN"), (TRows{{"2"}}));
    try {
        // The middle statement cannot be parsed, so the call has to throw although the one before
        // it is valid.
        connection_->ExecScript("DELETE FROM BATCHRUN; SELEKT 1; DELETE FROM BATCHRUN");
        ADD_FAILURE() << "the script ran";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("syntax error"));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TextConnection,
                         testing::Values(TEngine::Sqlite, TEngine::Postgres),
                         [](const testing::TestParamInfo<TEngine>& info) {
                             // The engine's name becomes the suffix of the test name, so it must
                             // be unique and hold only characters GoogleTest accepts there.
                             return EngineName(info.param);
                         });

TEST(SqliteTextConnection, KeepsItsFileInWalModeSyncedAtCheckpoints) {
    TTempDir dir;
    std::unique_ptr<TTextConnection> connection = OpenSqliteTextConnection(dir / "runs.db");
    EXPECT_EQ(connection->Exec("PRAGMA journal_mode", {}), (TRows{{"wal"}}));
    // SQLite reports the level as a number: 1 is NORMAL, which in WAL mode syncs at checkpoints
    // instead of at each commit.
    EXPECT_EQ(connection->Exec("PRAGMA synchronous", {}), (TRows{{"1"}}));
    EXPECT_EQ(connection->Engine(), TTextConnection::TEngine::Sqlite);
}

TEST(SqliteTextConnection, AFileThatCannotBeOpenedIsNamed) {
    TTempDir dir;
    try {
        // SQLite can create a missing database file but not its missing parent directory, so this
        // open fails.
        OpenSqliteTextConnection(dir / "missing/runs.db");
        ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr(dir / "missing/runs.db: unable to open"));
    }
}

} // namespace
