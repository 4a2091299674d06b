// The back-end service objects, created through the hive and called directly, on SQLite and
// PostgreSQL.
#include "platform/com/OleObject.h"
#include "platform/rtl/Exceptions.h"
#include "tests/appserver/ServiceInstallation.h"

#include <gtest/gtest.h>

namespace {

// Runs the service objects against a new installation for each test and engine. SetUp builds the
// installation, the test inserts its own rows, creates a service by its ProgID and calls it
// through Invoke, and the answer comes back as a Variant that is an array or Empty. A service has
// to be created after installation_, because the class is looked up through the hive that the
// installation provides. SimpleSQL packs the arguments of the counter service and needs counter_
// to be set first.
class ServicesTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so the bodies can
        // use installation_ without a null check. The text must match the engine name in the
        // instantiation at the end exactly.
        if (GetParam() == "POSTGRESQL" && !TServiceInstallation::PostgresAvailable())
            GTEST_SKIP() << "no PostgreSQL test server: run the tests with scripts/test";
        installation_ = std::make_unique<TServiceInstallation>(GetParam());
    }

    // The opening value request of the planning job: "SimpleSQL" with its statement.
    Variant SimpleSQL(const std::string& statement, const std::string& databaseName = "COMP01") {
        // GetCounter takes its first two arguments by reference, so both need named variables that
        // outlive the call.
        Variant name("SimpleSQL");
        Variant value =
            Variant::ArrayOf({Variant(statement), Variant(" TB006 "), Variant(""), Variant("N")});
        // The second element chooses the database the statement runs on; the tests vary it to
        // reach other or malformed names.
        Variant context = Variant::ArrayOf({Variant("01"), Variant(databaseName)});
        return counter_.Invoke("GetCounter",
                               {Variant::ByRef(name), Variant::ByRef(value), context});
    }

    // Declared before counter_ and therefore destroyed after it: the service object is released
    // while its installation still exists.
    std::unique_ptr<TServiceInstallation> installation_;
    Variant counter_;
};

// Plan P1, item ITEM1 (and A'B): February rows of two groups, one of them excluded by TB029.
const char* const kPlanRows =
    "INSERT INTO MRPTB (TB001, TB002, TB003, TB005, TB006, TB025, TB029) VALUES "
    "('P1', 'ITEM1', '0001', '20040203', 5, 'G1', 'Y'),"
    "('P1', 'ITEM1', '0002', '20040205', 7, 'G1', 'N'),"
    "('P1', 'ITEM1', '0003', '20040210', 9, 'G2', 'N'),"
    "('P1', 'ITEM1', '0004', '20040301', 11, 'G1', 'N'),"
    "('P1', 'A''B', '0001', '20040220', 13, 'G1', 'N');";

// Each case picks one row of kPlanRows by its quantity in TB006; the five quantities differ, so a
// wrong filter or order shows up as a wrong number.
TEST_P(ServicesTest, SimpleSqlAnswersTheOpeningValueStatements) {
    installation_->ExecCompany(kPlanRows);
    counter_ = CreateOleObject("CounterS.Class1");
    struct Case {
        const char* Name;
        const char* Statement;
        double FirstColumn;
    };
    // Layout 1 drops 0001 (TB029 is 'Y'), 0003 (group G2) and 0004 (March), which leaves 0002 with
    // 7. Layout 2 has no TB029 condition, so the earliest February row, 0001 with 5, wins; with
    // TB025>='G2' only 0003 with 9 remains. Step 2 asks for March and gets 11. The doubled quote
    // in the last case stands for the item A'B, with 13.
    const Case cases[] = {
        {"step 1, layout 1",
         " Select TOP 1 TB006 AS TB006 From $$MRPTB Where TB001='P1' AND TB002='ITEM1' AND "
         "SubString(TB005,1,6)='200402' AND TB029<>'Y' AND TB025='G1' ORDER BY TB005 ",
         7},
        {"step 1, layout 2",
         " Select TOP 1 TB006 From $$MRPTB Where TB001='P1' AND TB002='ITEM1' AND "
         "SubString(TB005,1,6)='200402' AND (1=1) ORDER BY TB005 ",
         5},
        {"step 1, layout 2, group condition",
         " Select TOP 1 TB006 From $$MRPTB Where TB001='P1' AND TB002='ITEM1' AND "
         "SubString(TB005,1,6)='200402' AND (1=1) and  (TB025>= 'G2') ORDER BY TB005 ",
         9},
        {"step 2",
         " Select TOP 1 TB006 From $$MRPTB Where TB001='P1' AND TB002='ITEM1' AND "
         "SubString(TB005,1,6)='200403' ORDER BY TB005 ",
         11},
        {"quoted item",
         " Select TOP 1 TB006 From $$MRPTB Where TB001='P1' AND TB002='A''B' AND "
         "SubString(TB005,1,6)='200402' ORDER BY TB005 ",
         13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Variant reply = SimpleSQL(c.Statement);
        ASSERT_TRUE(reply.IsArray());
        // A reply is an array of rows, each an array of columns. The asserts stop the test before
        // an Empty reply is indexed.
        ASSERT_TRUE(reply[0].IsArray());
        EXPECT_EQ(reply[0][0].AsDouble(), c.FirstColumn);
        // High bound 0 means exactly one row. Neither SQLite nor PostgreSQL knows TOP, so this
        // also shows that the row limit takes effect on both engines.
        EXPECT_EQ(reply.HighBound(), 0);
    }
}

// Group G1 of ITEM1 has the rows 0001, 0002 and 0004, so the high bound is 2 and the last row
// holds 0004 and 11. The March row counts here because the statement has no month condition.
TEST_P(ServicesTest, SimpleSqlRepliesWithEveryRowAndColumn) {
    installation_->ExecCompany(kPlanRows);
    counter_ = CreateOleObject("CounterS.Class1");
    Variant reply = SimpleSQL(" Select TB003, TB006 From $$MRPTB Where TB002='ITEM1' AND "
                              "TB025='G1' ORDER BY TB003 ");
    ASSERT_TRUE(reply.IsArray());
    ASSERT_EQ(reply.HighBound(), 2);
    EXPECT_EQ(reply[2][0].AsString(), "0004");
    EXPECT_EQ(reply[2][1].AsDouble(), 11);
}

// The $$ prefix is resolved in the From clause but must survive inside a quoted literal of the
// select list, where it is plain data.
TEST_P(ServicesTest, SimpleSqlKeepsTheLiteralsThatNoComparisonCompares) {
    installation_->ExecCompany(kPlanRows);
    counter_ = CreateOleObject("CounterS.Class1");
    Variant reply = SimpleSQL(" Select '$$MRPTB', TB006 From $$MRPTB Where TB002='A''B' ");
    ASSERT_TRUE(reply.IsArray());
    EXPECT_EQ(reply[0][0].AsString(), "$$MRPTB");
    EXPECT_EQ(reply[0][1].AsDouble(), 13);
}

// The text is identical in all three calls, so an answer remembered by statement alone would
// return 5 for NOSUCHDB too. The third call shows that the failure in between does not spoil later
// calls on COMP01.
TEST_P(ServicesTest, SimpleSqlRunsTheSameStatementOnTheDatabaseOfEachCall) {
    installation_->ExecCompany(kPlanRows);
    counter_ = CreateOleObject("CounterS.Class1");
    const char* statement = " Select TOP 1 TB006 From $$MRPTB Where TB001='P1' ORDER BY TB005 ";
    EXPECT_EQ(SimpleSQL(statement)[0][0].AsDouble(), 5);
    // A well-formed name of a database that does not exist raises an error, unlike the malformed
    // names in the next test, which give an Empty reply.
    EXPECT_THROW(SimpleSQL(statement, "NOSUCHDB"), EOleError);
    EXPECT_EQ(SimpleSQL(statement)[0][0].AsDouble(), 5);
}

TEST_P(ServicesTest, SimpleSqlRepliesEmptyWhereItHasNothingToSay) {
    installation_->ExecCompany(kPlanRows);
    counter_ = CreateOleObject("CounterS.Class1");
    const char* statement = " Select TOP 1 TB006 From $$MRPTB Where TB001='P1' ORDER BY TB005 ";
    struct Case {
        const char* Name;
        std::string Statement;
        std::string DatabaseName;
    };
    // A query without rows replies Empty, not an array of length zero. The other cases use a
    // statement that would find a row, so their Empty reply comes from the database name alone.
    const Case cases[] = {
        {"no rows", " Select TB006 From $$MRPTB Where TB001='P9' ", "COMP01"},
        {"database name with a quote", statement, "COMP01'"},
        {"database name with a statement", statement, "COMP01;DROP TABLE MRPTB"},
        {"database name with a qualifier", statement, "COMP01..X"},
        {"database name with a blank", statement, "COMP 01"},
        {"no database name", statement, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(SimpleSQL(c.Statement, c.DatabaseName).IsEmpty());
    }
    // A request name other than SimpleSQL, here with a valid database, is answered with Empty as
    // well and does not throw.
    Variant name("NextNumber");
    Variant value("MRP");
    EXPECT_TRUE(counter_
                    .Invoke("GetCounter", {Variant::ByRef(name), Variant::ByRef(value),
                                           Variant::ArrayOf({Variant("01"), Variant("COMP01")})})
                    .IsEmpty());
    EXPECT_FALSE(SimpleSQL(statement).IsEmpty()); // the table is still there
}

// The first statement names an unknown table, the second leaves its literal unterminated. Both
// must arrive as EOleError, so that a caller can tell a failed statement from one that found no
// rows.
TEST_P(ServicesTest, SimpleSqlEngineErrorReachesTheCallerAsOleError) {
    counter_ = CreateOleObject("CounterS.Class1");
    EXPECT_THROW(SimpleSQL(" Select TB006 From $$NOSUCHTABLE "), EOleError);
    EXPECT_THROW(SimpleSQL(" Select TB006 From $$MRPTB Where TB001='P1"), EOleError);
}

// The first dimension selects name (0) or value (1), the second the entry. The rows go in as
// CURRENCY, CLOSING, NAME and are expected sorted by name; the NAME of company 02 must not appear.
TEST_P(ServicesTest, GetSysInfoRepliesNamesAndValuesByColumn) {
    installation_->ExecSystem("INSERT INTO SYSINFO (COMPANY_ID, INFO_NAME, INFO_VALUE) VALUES "
                              "('01', 'CURRENCY', 'RMB'), ('01', 'CLOSING', '200401'),"
                              "('01', 'NAME', 'Demo'), ('02', 'NAME', 'Other');");
    Variant manager = CreateOleObject("VarManagerS.Class1");
    Variant reply = manager.Invoke("GetSysInfo", {Variant("01")});
    ASSERT_EQ(reply.DimCount(), 2);
    // HighBound numbers the dimensions from 1, while the indexes given to At start at 0: two rows
    // by three columns.
    ASSERT_EQ(reply.HighBound(1), 1);
    ASSERT_EQ(reply.HighBound(2), 2);
    const char* const names[] = {"CLOSING", "CURRENCY", "NAME"};
    const char* const values[] = {"200401", "RMB", "Demo"};
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(reply.At({0, column}).AsString(), names[column]);
        EXPECT_EQ(reply.At({1, column}).AsString(), values[column]);
    }
    EXPECT_TRUE(manager.Invoke("GetSysInfo", {Variant("99")}).IsEmpty());
}

// Checks creation only: each ProgID must resolve through the hive and yield an object that can be
// called by name.
TEST_P(ServicesTest, AuditorAndValidatorAreCreated) {
    for (const char* progId : {"TransManager.TxnManager", "ValidatorS.Class1"})
        EXPECT_TRUE(CreateOleObject(progId).IsDispatch()) << progId;
}

// The engine name becomes the suffix of the test name, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, ServicesTest, ::testing::Values("SQLITE", "POSTGRESQL"),
                         [](const auto& info) { return info.param; });

} // namespace
