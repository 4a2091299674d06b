// Open queries beside other work: a query read part-way keeps the rest of its rows while other
// statements run on its connection, and one closed part-way leaves the connection usable.
#include "platform/rtl/Exceptions.h"
#include "tests/platform/db/EngineTest.h"

#include <functional>

namespace {

const char kItems[] = "Select MB001 From $$INVMB ORDER BY MB001";

using OpenQueries = TEngineTest;

TEST_P(OpenQueries, APartReadQueryKeepsItsRowsWhileOtherStatementsRun) {
    const std::vector<std::string> items = FirstColumn(kItems);
    // At least three items, so two or more are still unread after the first row is taken.
    ASSERT_GT(items.size(), 2u);
    // Lives outside the loop so that the query opened by the last case stays open past it; being
    // last, it disturbs no other case.
    TQuery other(nullptr);
    other.SetDatabase(Database.get());
    const struct {
        const char* Name;
        std::function<void()> Meanwhile;
    } cases[] = {
        {"nothing", [] {}},
        {"a query read whole", [&] { EXPECT_EQ(FirstColumn(kItems), items); }},
        {"an insert",
         [&] {
             Execute("INSERT INTO $$MRPXG(XG001,XG002,XG003,XG019,XG020) "
                     "values('N1','Z001','20040101','1','G9')");
         }},
        {"a failing statement", [&] { EXPECT_THROW(Execute("SELEC 1"), EDBEngineError); }},
        {"a second query left open",
         [&] {
             other.SQL().SetText(Sql(kItems));
             other.Open();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TQuery open(nullptr);
        open.SetDatabase(Database.get());
        open.SQL().SetText(Sql(kItems));
        open.Open();
        // One row is taken before the other statement runs and the rest after it, so a lost,
        // repeated or reordered row breaks the comparison.
        std::vector<std::string> read{open.Fields(0)->AsString()};
        c.Meanwhile();
        for (open.Next(); !open.Eof(); open.Next())
            read.push_back(open.Fields(0)->AsString());
        EXPECT_EQ(read, items);
    }
    // Nothing has moved this query since it opened, so it still stands on its first row although
    // another query on the connection was read to its end.
    std::vector<std::string> second;
    for (; !other.Eof(); other.Next())
        second.push_back(other.Fields(0)->AsString());
    EXPECT_EQ(second, items);
}

TEST_P(OpenQueries, AQueryClosedPartWayLeavesTheConnectionUsable) {
    const std::vector<std::string> items = FirstColumn(kItems);
    TQuery query(nullptr);
    query.SetDatabase(Database.get());
    query.SQL().SetText(Sql(kItems));
    // Prepared once and opened four times, so closing it early must leave the prepared statement
    // ready to run again.
    query.Prepare();
    for (int run = 0; run < 2; ++run) {
        query.Open();
        EXPECT_FALSE(query.Eof());
        query.Close();
    }
    query.Open();
    EXPECT_EQ(query.RecordCount(), static_cast<int>(items.size()));
    query.Close();
    // Left open and unread while a transaction starts, another query reads and the commit runs.
    query.Open();
    Database->StartTransaction();
    EXPECT_EQ(FirstColumn(kItems), items);
    Database->Commit();
}

INSTANTIATE_ENGINE_TESTS(OpenQueries);

} // namespace
