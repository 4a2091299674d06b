// Round trips of the PostgreSQL driver, as its counter reports them: a statement inside a
// transaction costs one, its savepoint and release included, and a failing one a second.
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

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(RoundTrips, OnePerStatementInATransactionAndOneMoreForAFailure) {
    if (std::string why = EngineUnavailable(TEngine::Postgres); !why.empty())
        GTEST_SKIP() << why;
    TDbFixture fixture(TEngine::Postgres, true);
    const std::filesystem::path counts =
        std::filesystem::temp_directory_path() / ("vt-round-trips-" + std::to_string(getpid()));
    std::filesystem::remove(counts);
    ASSERT_EQ(setenv("VANTREL_DB_ROUND_TRIPS", counts.c_str(), 1), 0);
    {
        std::unique_ptr<TDatabase> database = fixture.NewDatabase();
        database->Open();
        TQuery insert(nullptr);
        insert.SetDatabase(database.get());
        insert.SQL().SetText(ResolvePrefix(
            "INSERT INTO $$MRPXG(XG001,XG002,XG003,XG019,XG020) values('N1',:Item,'20040101','1',"
            "'G9')",
            fixture.Prefix()));
        insert.Prepare();
        database->StartTransaction();                       // 1
        for (const char* item : {"Z001", "Z002", "Z003"}) { // 2 (savepoint and prepare), 1, 1
            insert.ParamByName("Item")->SetAsString(item);
            insert.ExecSQL();
        }
        insert.ParamByName("Item")->SetAsString("Z001"); // 1, and 1 to roll back to the savepoint
        EXPECT_THROW(insert.ExecSQL(), EDBEngineError);
        database->Commit(); // 1
    }                       // 1 to drop the prepared statement
    unsetenv("VANTREL_DB_ROUND_TRIPS");
    EXPECT_EQ(ReadAll(counts), "postgresql round trips: 9\n");
    std::filesystem::remove(counts);
}

} // namespace
