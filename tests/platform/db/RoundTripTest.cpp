// Round trips of the PostgreSQL driver, as its counter reports them: a statement inside a
// transaction costs one, its savepoint and release included, a failing one a second, and a
// queued one none of its own.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/db/DbFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file VANTREL_DB_ROUND_TRIPS names while it lives; Count() is what the connections wrote.
class TRoundTripCount {
public:
    TRoundTripCount()
        : path_(std::filesystem::temp_directory_path() /
                ("vt-round-trips-" + std::to_string(getpid()))) {
        std::filesystem::remove(path_);
        setenv("VANTREL_DB_ROUND_TRIPS", path_.c_str(), 1);
    }
    ~TRoundTripCount() {
        unsetenv("VANTREL_DB_ROUND_TRIPS");
        std::filesystem::remove(path_);
    }
    std::string Count() const { return ReadAll(path_); }

private:
    std::filesystem::path path_;
};

const char kInsert[] = "INSERT INTO $$MRPXG(XG001,XG002,XG003,XG019,XG020) "
                       "values('N1',:Item,'20040101','1','G9')";

// Gives query the statement, with the fixture's table prefix, on database, and prepares it.
void PrepareOn(TQuery& query, TDatabase& database, const TDbFixture& fixture, const char* sql) {
    query.SetDatabase(&database);
    query.SQL().SetText(ResolvePrefix(sql, fixture.Prefix()));
    query.Prepare();
}

TEST(RoundTrips, OnePerStatementInATransactionAndOneMoreForAFailure) {
    if (std::string why = EngineUnavailable(TEngine::Postgres); !why.empty())
        GTEST_SKIP() << why;
    TDbFixture fixture(TEngine::Postgres, true);
    TRoundTripCount counts;
    {
        std::unique_ptr<TDatabase> database = fixture.NewDatabase();
        database->Open();
        TQuery insert(nullptr);
        PrepareOn(insert, *database, fixture, kInsert);
        database->StartTransaction();                       // 1
        for (const char* item : {"Z001", "Z002", "Z003"}) { // 2 (savepoint and prepare), 1, 1
            insert.ParamByName("Item")->SetAsString(item);
            insert.ExecSQL();
        }
        insert.ParamByName("Item")->SetAsString("Z001"); // 1, and 1 to roll back to the savepoint
        EXPECT_THROW(insert.ExecSQL(), EDBEngineError);
        database->Commit(); // 1
    }                       // 1 to drop the prepared statement
    EXPECT_EQ(counts.Count(), "postgresql round trips: 9\n");
}

// Queued inserts go out with the next statement; a failed one is undone alone and what was sent
// after it goes out again, with every outcome in the order of the inserts.
TEST(RoundTrips, QueuedExecutionsRideWithTheNextStatement) {
    if (std::string why = EngineUnavailable(TEngine::Postgres); !why.empty())
        GTEST_SKIP() << why;
    TDbFixture fixture(TEngine::Postgres, true);
    TRoundTripCount counts;
    std::vector<std::string> outcomes;
    int64_t rows = 0;
    {
        std::unique_ptr<TDatabase> database = fixture.NewDatabase();
        database->Open();
        TQuery insert(nullptr);
        PrepareOn(insert, *database, fixture, kInsert);
        TQuery count(nullptr);
        PrepareOn(count, *database, fixture, "SELECT COUNT(*) AS N FROM $$MRPXG WHERE XG001='N1'");
        auto queue = [&](const char* item) {
            insert.ParamByName("Item")->SetAsString(item);
            insert.ExecSQLQueued([&outcomes, item](std::exception_ptr failure) {
                outcomes.push_back(std::string(item) + (failure == nullptr ? " ok" : " failed"));
            });
        };
        database->StartTransaction(); // 1
        count.Open();                 // 2: savepoint and prepare, execution
        count.Close();
        queue("Z000"); // not prepared yet: at once, 2
        for (const char* item : {"Z001", "Z002"})
            queue(item);
        EXPECT_EQ(outcomes.size(), 1u);
        database->ReadQueuedResults(); // 1
        EXPECT_EQ(outcomes.size(), 3u);
        for (const char* item : {"Z003", "Z001", "Z004"})
            queue(item);
        count.Open(); // 1, 1 to undo the failed insert, 1 for the rest
        rows = count.Fields(0)->AsInteger();
        count.Close();
        database->Commit(); // 1
    }                       // 2 to drop the prepared statements
    EXPECT_EQ(outcomes, (std::vector<std::string>{"Z000 ok", "Z001 ok", "Z002 ok", "Z003 ok",
                                                  "Z001 failed", "Z004 ok"}));
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(counts.Count(), "postgresql round trips: 12\n");
}

} // namespace
