// Transactions: statement-level rollback, commit, rollback, a second reader meanwhile, and a
// transaction started beside an open query.
#include "platform/rtl/Exceptions.h"
#include "tests/platform/db/EngineTest.h"

#include <functional>

namespace {

// Checks on each engine which rows remain after transactions that commit, roll back, meet a
// failing statement or run beside another connection. Most tests insert rows whose XG001 is 'N1'
// and count them with this statement, so the number tells which inserts survived. FirstColumn
// gives text, hence the comparisons with "0", "1" and "2". An expected "0" relies on the fixture
// holding no such row of its own.
const char kCountNewRows[] = "Select COUNT(*) From $$MRPXG Where XG001='N1'";

// The values are joined into the text as they are, so callers pass plain codes without quotes. The
// pair P9 and Z999 is refused by the fixture's key, while the N1 rows go in.
std::string InsertMovement(const std::string& plan, const std::string& item) {
    return "INSERT INTO $$MRPXG(XG001,XG002,XG003,XG019,XG020) values('" + plan + "','" + item +
           "','20040101','1','G9')";
}

using Transactions = TEngineTest;

TEST_P(Transactions, AFailingInsertUndoesOnlyItself) {
    Database->StartTransaction();
    EXPECT_THROW(Execute(InsertMovement("P9", "Z999")), EDBEngineError); // the fixture's key
    // Works only if the failure above undid no more than its own statement: PostgreSQL otherwise
    // refuses every further command until the transaction is rolled back.
    Execute(InsertMovement("N1", "Z001"));
    Database->Commit();
    EXPECT_FALSE(Database->InTransaction());
    EXPECT_EQ(FirstColumn(kCountNewRows), std::vector<std::string>{"1"});
}

// A statement can fail when the engine parses it or when it runs, on its first run or on a later
// one of the same prepared statement; each time only the statement is undone.
TEST_P(Transactions, EveryWayAStatementFailsUndoesOnlyItself) {
    const char kInsertParam[] = "INSERT INTO $$MRPXG(XG001,XG002,XG003,XG019,XG020) "
                                "values(:Plan,:Item,'20040101','1','G9')";
    TQuery insert(nullptr);
    insert.SetDatabase(Database.get());
    insert.SQL().SetText(Sql(kInsertParam));
    // Prepared once and then run four times, twice failing on the key and twice succeeding, so a
    // failure must leave the prepared statement usable.
    insert.Prepare();
    auto insertRow = [&](const char* plan, const char* item) {
        insert.ParamByName("Plan")->SetAsString(plan);
        insert.ParamByName("Item")->SetAsString(item);
        insert.ExecSQL();
    };
    const struct {
        const char* Name;
        std::function<void()> Fail;
    } cases[] = {
        {"key, first run", [&] { insertRow("P9", "Z999"); }},
        {"key, again", [&] { insertRow("P9", "Z999"); }},
        {"unknown table", [&] { Execute("INSERT INTO $$NOSUCH(A) values(1)"); }},
        {"syntax", [&] { Execute("SELEC 1 From $$INVMB"); }},
        {"unknown column", [&] { FirstColumn("Select NOSUCH From $$INVMB"); }},
    };
    Database->StartTransaction();
    // The row that every failure below must spare: the count has to be 1 after each case.
    insertRow("N1", "Z001");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_THROW(c.Fail(), EDBEngineError);
        EXPECT_TRUE(Database->InTransaction());
        EXPECT_EQ(FirstColumn(kCountNewRows), std::vector<std::string>{"1"});
    }
    // The statement that failed twice runs again, which brings the count to 2.
    insertRow("N1", "Z002");
    Database->Commit();
    EXPECT_EQ(FirstColumn(kCountNewRows), std::vector<std::string>{"2"});
}

TEST_P(Transactions, RollbackAndCloseUndoTheTransaction) {
    Database->StartTransaction();
    Execute(InsertMovement("N1", "Z001"));
    Database->Rollback();
    Database->StartTransaction();
    Execute(InsertMovement("N1", "Z002"));
    // Closing with a transaction still open must undo it, so Z002 is lost as Z001 was by Rollback,
    // and the count after reopening is 0.
    Database->Close();
    EXPECT_FALSE(Database->InTransaction());
    Database->Open();
    EXPECT_EQ(FirstColumn(kCountNewRows), std::vector<std::string>{"0"});
}

TEST_P(Transactions, ASecondConnectionReadsWhileOneIsOpen) {
    std::unique_ptr<TDatabase> reader = Fixture->NewDatabase("dbnReader");
    Database->StartTransaction();
    Execute(InsertMovement("N1", "Z001"));
    // The row is not yet committed, so the other connection must see none, and must get its answer
    // without waiting for the commit.
    EXPECT_EQ(FirstColumn(*reader, kCountNewRows), std::vector<std::string>{"0"});
    Database->Commit();
    EXPECT_EQ(FirstColumn(*reader, kCountNewRows), std::vector<std::string>{"1"});
}

// A query left open part-read must neither keep the transaction from starting once another
// connection has committed meanwhile, nor lose the rows it had still to give.
TEST_P(Transactions, StartsWhileAPartReadQueryIsOpenAndTheQueryKeepsItsRows) {
    const char kItems[] = "Select MB001 From $$INVMB ORDER BY MB001";
    const std::vector<std::string> items = FirstColumn(kItems);
    // With a single row there would be nothing left to lose once the query is open.
    ASSERT_GT(items.size(), 1u);
    TQuery open(nullptr);
    open.SetDatabase(Database.get());
    open.SQL().SetText(Sql(kItems));
    open.Open();
    std::unique_ptr<TDatabase> writer = Fixture->NewDatabase("dbnWriter");
    writer->Open();
    writer->StartTransaction();
    Execute(*writer, InsertMovement("N1", "Z001"));
    // This commit falls between the opening of the query and the start of the transaction. In
    // SQLite's WAL mode a connection still reading from a snapshot older than such a commit cannot
    // go on to write.
    writer->Commit();

    Database->StartTransaction();
    Execute(InsertMovement("N1", "Z002"));
    Database->Commit();
    std::vector<std::string> read;
    // Reads on from the record the query stands on. Calling First here could run the query afresh
    // and hide the loss of its remaining rows.
    for (; !open.Eof(); open.Next())
        read.push_back(open.Fields(0)->AsString());
    EXPECT_EQ(read, items);
    // One row from the writer and one from this connection.
    EXPECT_EQ(FirstColumn(kCountNewRows), std::vector<std::string>{"2"});
}

// Commit and Rollback need a transaction in progress, and transactions do not nest. The refused
// second start must leave the first one intact, which the last Rollback confirms.
TEST_P(Transactions, MisuseRaisesAndChangesNothing) {
    EXPECT_THROW(Database->Commit(), EDatabaseError);
    EXPECT_THROW(Database->Rollback(), EDatabaseError);
    Database->StartTransaction();
    EXPECT_THROW(Database->StartTransaction(), EDatabaseError);
    EXPECT_TRUE(Database->InTransaction());
    Database->Rollback();
}

INSTANTIATE_ENGINE_TESTS(Transactions);

} // namespace
