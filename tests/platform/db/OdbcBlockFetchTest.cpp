// The PostgreSQL ODBC driver reads the result of a statement without parameters through a
// cursor, a block at a time, while other statements run on the connection; a statement with
// parameters is read whole, without a cursor; an alias that sets the mode itself keeps it.
#include "platform/db/Connect.h"
#include "platform/db/OdbcDriver.h"
#include "platform/db/Param.h"
#include "platform/db/RowBuffer.h"
#include "tests/platform/db/DbFixture.h"

#include <gtest/gtest.h>

namespace {

// Statements of the test, and a count of the cursors that the driver declared on the connection,
// read by a statement with a parameter (which itself declares none).
class TOdbcSession {
public:
    explicit TOdbcSession(const std::string& options = "") {
        const TPgServer server = *TestPgServer();
        TAlias alias;
        alias.Driver = TDriverKind::Odbc;
        alias.Dialect = "POSTGRESQL";
        alias.ConnectionString =
            "Driver={PostgreSQL Unicode};Server=" + server.Host + ";Port=" + server.Port + options;
        connection_ = ConnectDatabase(alias, {server.User, server.Password, "postgres"});
        cursors_ =
            connection_->Prepare("SELECT COUNT(*) AS N FROM pg_cursors WHERE name LIKE :Names");
        cursorParams_.CreateParam("Names")->SetAsString("SQL_CUR%");
    }

    TDbConnection& Connection() { return *connection_; }

    int64_t OpenCursors() {
        cursors_->Execute(cursorParams_);
        TRowBuffer row;
        EXPECT_TRUE(cursors_->Fetch(row));
        int64_t count = row.Value(0).AsInt64();
        cursors_->CloseCursor();
        return count;
    }

private:
    std::unique_ptr<TDbConnection> connection_;
    std::unique_ptr<TDbStatement> cursors_;
    TParams cursorParams_;
};

// Reads the statement's rows (one number each) to the end, counting the connection's cursors
// after the first row.
std::vector<int64_t> ReadAll(TOdbcSession& session, TDbStatement& statement, const TParams& params,
                             int64_t& cursorsWhileOpen) {
    statement.Execute(params);
    std::vector<int64_t> numbers;
    TRowBuffer row;
    while (statement.Fetch(row)) {
        numbers.push_back(row.Value(0).AsInt64());
        if (numbers.size() == 1)
            cursorsWhileOpen = session.OpenCursors();
    }
    statement.CloseCursor();
    return numbers;
}

std::vector<int64_t> Numbers(int64_t count) {
    std::vector<int64_t> numbers;
    for (int64_t n = 1; n <= count; ++n)
        numbers.push_back(n);
    return numbers;
}

class OdbcBlockFetch : public testing::Test {
protected:
    void SetUp() override {
        if (std::string why = EngineUnavailable(TEngine::Odbc); !why.empty())
            GTEST_SKIP() << why;
    }
    // More rows than two blocks and a part of one.
    const int64_t rows_ = 2 * kOdbcFetchRows + kOdbcFetchRows / 2;
};

TEST_F(OdbcBlockFetch, StatementWithoutParametersIsReadThroughACursor) {
    TOdbcSession session;
    std::unique_ptr<TDbStatement> all = session.Connection().Prepare(
        "SELECT g AS N FROM generate_series(1, " + std::to_string(rows_) + ") AS g ORDER BY g");
    int64_t cursors = 0;
    EXPECT_EQ(ReadAll(session, *all, TParams(), cursors), Numbers(rows_));
    EXPECT_EQ(cursors, 1);
    // The cursor is gone with the result, and a second execution reads the same rows.
    EXPECT_EQ(session.OpenCursors(), 0);
    EXPECT_EQ(ReadAll(session, *all, TParams(), cursors), Numbers(rows_));
}

TEST_F(OdbcBlockFetch, StatementWithParametersIsReadWhole) {
    TOdbcSession session;
    std::unique_ptr<TDbStatement> upTo = session.Connection().Prepare(
        "SELECT g AS N FROM generate_series(1, CAST(:Last AS integer)) AS g ORDER BY g");
    TParams params;
    params.CreateParam("Last")->SetAsInteger(static_cast<int32_t>(rows_));
    int64_t cursors = -1;
    EXPECT_EQ(ReadAll(session, *upTo, params, cursors), Numbers(rows_));
    EXPECT_EQ(cursors, 0);
}

TEST_F(OdbcBlockFetch, AliasThatSetsTheModeKeepsIt) {
    TOdbcSession session(";UseDeclareFetch=0");
    std::unique_ptr<TDbStatement> all = session.Connection().Prepare(
        "SELECT g AS N FROM generate_series(1, " + std::to_string(rows_) + ") AS g ORDER BY g");
    int64_t cursors = -1;
    EXPECT_EQ(ReadAll(session, *all, TParams(), cursors), Numbers(rows_));
    EXPECT_EQ(cursors, 0);
}

} // namespace
