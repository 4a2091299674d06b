// Bad input: unknown aliases, unreachable databases, refused logins, unbound parameters and
// statements the engine rejects raise EDBEngineError with the engine's message, and leave
// neither a connection nor a transaction behind.
#include "platform/rtl/Exceptions.h"
#include "tests/platform/db/EngineTest.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

// The message of the EDBEngineError that action raises, or a failure.
template <typename Action>
std::string EngineError(Action action) {
    // Only EDBEngineError is caught, so an exception of another type escapes and fails the test.
    // An action that returns normally records a failure and yields an empty text.
    try {
        action();
    } catch (const EDBEngineError& error) {
        // The engine code test takes Errors.front(), which needs at least one entry.
        EXPECT_FALSE(error.Errors.empty());
        return error.Message;
    }
    ADD_FAILURE() << "no EDBEngineError";
    return "";
}

using Errors = TEngineTest;

TEST_P(Errors, AnUnreachableDatabaseRaisesTheEnginesMessage) {
    struct {
        TEngine Engine;
        const char* Alias;
        const char* Password;
        const char* Message;
    } const cases[] = {
        {TEngine::Sqlite, "NoSuchAlias", "", "Unknown alias: NoSuchAlias"},
        {TEngine::Sqlite, "VtNoDirectory", "", "unable to open database file"},
        {TEngine::Postgres, "VtPostgres", "wrong", "password authentication failed"},
        {TEngine::Odbc, "VtOdbc", "wrong", "password authentication failed"},
    };
    // An engine runs only its own rows: two for SQLite, one each for PostgreSQL and ODBC.
    for (const auto& c : cases) {
        if (c.Engine != GetParam())
            continue;
        SCOPED_TRACE(c.Alias);
        std::unique_ptr<TDatabase> database = Fixture->NewDatabase("dbnBad");
        database->SetAliasName(c.Alias);
        // Only the password of the fixture's login is replaced, so the refusal comes from it
        // alone; the SQLite rows fail on the alias instead.
        if (GetParam() != TEngine::Sqlite)
            database->Params().SetValue("PASSWORD", c.Password);
        EXPECT_THAT(EngineError([&] { database->Open(); }), HasSubstr(c.Message));
        EXPECT_FALSE(database->Connected());
        // Opening a query on the closed database makes it connect by itself, so the same message
        // must come out this way too, and the failed query must not stay counted among the open
        // datasets.
        TQuery query(nullptr);
        query.SetDatabase(database.get());
        query.SQL().SetText("select 1");
        EXPECT_THAT(EngineError([&] { query.Open(); }), HasSubstr(c.Message));
        EXPECT_FALSE(query.Active());
        EXPECT_EQ(database->DataSetCount(), 0);
    }
}

TEST_P(Errors, AParameterWithoutValueRaisesBeforeTheStatementRuns) {
    TQuery insert(nullptr);
    insert.SetDatabase(Database.get());
    insert.SQL().SetText(Sql("INSERT INTO $$MRPXG(XG001,XG002,XG003,XG019,XG020) "
                             "values('N1',:XG002,'20040101','1','G1')"));
    EXPECT_EQ(EngineError([&] { insert.ExecSQL(); }), "No value for parameter 'XG002'");
    // A count of 0 shows that the insert left no row.
    EXPECT_EQ(FirstColumn("Select COUNT(*) From $$MRPXG Where XG001='N1'"),
              std::vector<std::string>{"0"});
}

TEST_P(Errors, AStatementTheEngineRejectsRaisesItsMessageAndKeepsTheTransaction) {
    // Indexed by the order of TEngine: Sqlite, Postgres, Odbc. A new engine needs an entry at its
    // position.
    const char* kMessages[] = {"no such table", "does not exist", "does not exist"};
    // After an error PostgreSQL refuses further statements in a transaction until it is rolled
    // back, wholly or to a savepoint. The second insert passing and the final count of 2 show that
    // both failures were undone without losing Z1.
    Database->StartTransaction();
    Execute(
        "INSERT INTO $$MRPXG(XG001,XG002,XG003,XG019,XG020) values('N1','Z1','20040101','1','G1')");
    EXPECT_THAT(EngineError([&] { FirstColumn("Select * From $$NO_SUCH_TABLE"); }),
                HasSubstr(kMessages[static_cast<int>(GetParam())]));
    EXPECT_THAT(EngineError([&] { Execute("Selec nothing"); }), testing::Not(testing::IsEmpty()));
    EXPECT_TRUE(Database->InTransaction());
    Execute(
        "INSERT INTO $$MRPXG(XG001,XG002,XG003,XG019,XG020) values('N1','Z2','20040101','1','G1')");
    Database->Commit();
    EXPECT_EQ(FirstColumn("Select COUNT(*) From $$MRPXG Where XG001='N1'"),
              std::vector<std::string>{"2"});
}

TEST_P(Errors, EngineErrorsCarryTheEnginesCode) {
    try {
        // The key P9, Z999 is already in the fixture rows, so the insert breaks the primary key.
        Execute("INSERT INTO $$MRPXG(XG001,XG002,XG003,XG019,XG020) "
                "values('P9','Z999','20040101','1','G9')");
        FAIL() << "the key violation was not reported";
    } catch (const EDBEngineError& error) {
        const TDBError& first = error.Errors.front();
        if (GetParam() == TEngine::Sqlite)
            EXPECT_EQ(first.ErrorCode, 1555); // a primary key constraint
        else
            EXPECT_EQ(first.SqlState, "23505"); // unique violation
    }
}

INSTANTIATE_ENGINE_TESTS(Errors);

} // namespace
