// Tests of the SQL text services: table-prefix resolution, audit columns and PrepareSQL.
#include "batch/BaseBatchSD.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// A job module with a query of its own, as the planning job has.
class TdmWithJobQuery : public TdmBatch {
public:
    explicit TdmWithJobQuery(TComponent* owner) : TdmBatch(owner) {
        // The tests count on ResolveTablePrefix("All") reaching this query too, beside qryMain,
        // qryOther and qryMsg, which come from TdmBatch.
        qryJob = CreateQuery("qryJob");
    }
    TQuery* qryJob = nullptr;
};

// Each call makes a module of its own, so settings and SQL text of one case cannot carry over into
// the next.
TComponentPtr<TdmWithJobQuery> NewModule() {
    return TComponentPtr<TdmWithJobQuery>(CreateComponent<TdmWithJobQuery>(nullptr));
}

// Clearing first makes the line the only one, so the tests can read the result back as SQL()[0].
void SetText(TQuery* query, const AnsiString& line) {
    query->SQL().Clear();
    query->SQL().Add(line);
}

struct TPrefixCase {
    uint8_t DBKind;
    const char* DataBaseName;
    const char* Line;
    const char* Expected;
};

// Kind 0 puts two dots between database and table, kinds 1 and 2 one dot: $$INVMB becomes
// COMP01..INVMB or COMP01.INVMB. An empty or blank database name drops the qualifier together with
// its dots. The last case holds no $$ and keeps its outer blanks, whereas a line that is rewritten
// loses them.
const TPrefixCase kPrefixCases[] = {
    {0, "COMP01", " select * from $$INVMB ", "select * from COMP01..INVMB"},
    {1, "COMP01", " select * from $$INVMB ", "select * from COMP01.INVMB"},
    {2, "COMP01", "$$INVMB", "COMP01.INVMB"},
    {0, "COMP01", " from $$MRPTA join $$MRPTB on TA001=TB001",
     "from COMP01..MRPTA join COMP01..MRPTB on TA001=TB001"},
    {0, "", " from $$MRPTA join $$MRPTB ", "from MRPTA join MRPTB"},
    {0, "   ", " from $$MRPTA ", "from MRPTA"},
    {0, "COMP01", " where TB001=:TB001 ", " where TB001=:TB001 "},
};

TEST(ResolveTablePrefix, ReplacesThePrefixByTheQualifierOfTheDatabaseKind) {
    for (const TPrefixCase& c : kPrefixCases) {
        auto module = NewModule();
        module->DBKind = c.DBKind;
        module->DataBaseName = c.DataBaseName;
        SetText(module->qryMain, c.Line);
        module->ResolveTablePrefix("qryMain");
        EXPECT_EQ(module->qryMain->SQL()[0], c.Expected) << c.Line << " on " << c.DataBaseName;
    }
}

// DBKind is not set here, so the two dots expected below also pin kind 0 as the default behaviour.
TEST(ResolveTablePrefix, TakesOneQueryByNameOrAllOfThem) {
    auto module = NewModule();
    module->DataBaseName = "COMP01";
    for (TQuery* query : {module->qryMain, module->qryOther, module->qryMsg, module->qryJob})
        SetText(query, "$$T");
    // The query name is matched without regard to case, and the other queries must keep their $$
    // until they are asked for.
    module->ResolveTablePrefix("QRYOTHER");
    EXPECT_EQ(module->qryOther->SQL()[0], "COMP01..T");
    EXPECT_EQ(module->qryMain->SQL()[0], "$$T");
    module->ResolveTablePrefix("all");
    for (TQuery* query : {module->qryMain, module->qryMsg, module->qryJob})
        EXPECT_EQ(query->SQL()[0], "COMP01..T") << query->Name();
}

// The name becomes part of the SQL text, so a bad one must raise before the text is touched; the
// second check proves that the line is unchanged. Even a trailing blank is refused, although a
// wholly blank name counts as no qualifier in kPrefixCases.
TEST(ResolveTablePrefix, RefusesADatabaseNameThatIsNoPlainName) {
    for (const char* hostile : {"COMP01..T; DROP TABLE T; --", "COMP01 ", "x'y", "1COMP"}) {
        auto module = NewModule();
        module->DataBaseName = hostile;
        SetText(module->qryJob, " select * from $$T ");
        EXPECT_THROW(module->ResolveTablePrefix("All"), EDatabaseError) << hostile;
        EXPECT_EQ(module->qryJob->SQL()[0], " select * from $$T ") << hostile;
    }
}

// A name starts with a letter, _, @ or #; digits and $ may only follow, so "@c$1" passes while
// "9COMP" and "$c" fail. The empty name is not plain either.
TEST(IsPlainDatabaseName, AcceptsUndelimitedServerNamesOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"COMP01", true}, {"_c", true},     {"@c$1", true}, {"#t", true},    {"a_B9#@$", true},
        {"", false},      {"9COMP", false}, {"$c", false},  {"a.b", false},  {"a b", false},
        {"a;--", false},  {"a'b", false},   {"a]b", false}, {"a\"b", false},
    };
    for (const auto& [name, plain] : cases)
        EXPECT_EQ(IsPlainDatabaseName(name), plain) << name;
}

struct TAuditCase {
    uint8_t DBKind;
    const char* Statement;
    const char* Expected;
};

// The comparison is exact, down to the doubled and missing blanks in the expected text. An update
// gets its columns right after SET, and FLAG counts up in a cycle: kind 0 takes 999 to 999%999+1 =
// 1, the other kinds take it to MOD(1000,1000) = 0. An insert gets names at the end of the column
// list and values at the end of VALUES, or before FROM when it selects its rows. The $$ prefixes
// stay for ResolveTablePrefix to replace.
const TAuditCase kAuditCases[] = {
    {0, "update $$MRPXA SET XA002=:XA002 where XA001=:XA001",
     "update $$MRPXA SET COMPANY='COMP01', MODIFIER='U01', MODI_DATE='20240131',  "
     "FLAG=(convert(int,$$MRPXA.FLAG))%999+1,XA002=:XA002 where XA001=:XA001"},
    {1, " UPDATE $$MRPXA SET XA002=:XA002 ",
     "UPDATE $$MRPXA SET COMPANY='COMP01', MODIFIER='U01', MODI_DATE='20240131',  "
     "FLAG=MOD($$MRPXA.FLAG+1,1000), XA002=:XA002"},
    {2, "UPDATE T SET A=1",
     "UPDATE T SET COMPANY='COMP01', MODIFIER='U01', "
     "MODI_DATE='20240131',  FLAG=MOD(T.FLAG+1,1000), A=1"},
    {0, " INSERT INTO $$MRPXA (XA001, XA002) VALUES (:XA001, :XA002) ",
     "INSERT INTO $$MRPXA (XA001, XA002,COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG) "
     "VALUES (:XA001, :XA002,'COMP01','U01','G01','20240131',1)"},
    {0, "INSERT INTO $$MRPXA (XA001) SELECT TA001 FROM $$MRPTA WHERE TA003='M'",
     "INSERT INTO $$MRPXA (XA001,COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG) "
     "SELECT TA001 ,'COMP01','U01','G01','20240131',1 FROM  $$MRPTA WHERE TA003='M'"},
};

TEST(AddAuditColumns, AddsTheAuditColumnsOfInsertAndUpdate) {
    for (const TAuditCase& c : kAuditCases) {
        auto module = NewModule();
        module->DBKind = c.DBKind;
        module->CompanyID = "COMP01";
        module->UserID = "U01";
        module->UserGroup = "G01";
        // A fixed date keeps the expected text independent of the day the test runs.
        module->TodayText = "20240131";
        EXPECT_EQ(module->AddAuditColumns(c.Statement), c.Expected) << c.Statement;
    }
}

// The plain fields are all filled so that a fallback shows. The blank AuditUser gives way to U01,
// while " O'K " keeps its outer blanks and has its quote doubled, giving ' O''K '.
TEST(AddAuditColumns, UsesOverridesThatAreNotBlankAsWrittenAndQuotesThem) {
    auto module = NewModule();
    module->CompanyID = "COMP01";
    module->UserID = "U01";
    module->UserGroup = "G01";
    module->TodayText = "20240131";
    module->AuditCompany = " O'K ";
    module->AuditUser = "   ";
    module->AuditGroup = "G'2";
    module->AuditDate = "20000101";
    EXPECT_EQ(module->AddAuditColumns("insert into T (A) values (1)"),
              "insert into T (A,COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG) "
              "values (1,' O''K ','U01','G''2','20000101',1)");
}

// Blanks before the verb must not hide an update. A select or delete has to come through character
// for character, which the comparison with the whole statement checks.
TEST(PrepareSQL, AddsAuditColumnsToStatementsThatChangeRows) {
    const std::pair<const char*, bool> cases[] = {
        {"  update T SET A=1 ", true},
        {"INSERT INTO T (A) VALUES (1)", true},
        {"select * from T", false},
        {"delete from T where A=1", false},
    };
    for (const auto& [statement, audited] : cases) {
        auto module = NewModule();
        module->CompanyID = "COMP01";
        ASSERT_TRUE(module->PrepareSQL(module->qryJob, statement));
        // This has to hold before the next line takes a reference to the first line of the text.
        ASSERT_EQ(module->qryJob->SQL().Count(), 1);
        const AnsiString& text = module->qryJob->SQL()[0];
        EXPECT_EQ(text.find("COMPANY") != AnsiString::npos, audited) << statement;
        EXPECT_EQ(text == statement, !audited) << statement;
        EXPECT_TRUE(module->qryJob->Prepared());
    }
}

// The leading blank must survive as well. The test above leaves AddAuditFields alone and still
// gets audit columns, so they are on by default.
TEST(PrepareSQL, LeavesStatementsAsTheyAreWithoutAuditFields) {
    auto module = NewModule();
    module->AddAuditFields = false;
    module->PrepareSQL(module->qryJob, " update T SET A=1");
    EXPECT_EQ(module->qryJob->SQL()[0], " update T SET A=1");
}

} // namespace
