// Tests of ExecParamSQL and of audited statements on real databases.
#include "batch/BaseBatchSD.h"
#include "platform/os/MessageBox.h"
#include "tests/batch/BatchSite.h"

#include <gtest/gtest.h>

namespace {

// Runs statements through a batch module on a real database and reads the results back over a
// separate connection of the site. SetUp creates the site first, since the module connects through
// its hive, and then gives the module the company, user, group and date that end up in the audit
// columns. A test obtains a query from Prepared, passes values to ExecParamSQL and compares what
// the tables hold afterwards.
class ExecParamSqlTest : public ::testing::TestWithParam<TInstallEngine> {
protected:
    void SetUp() override {
        // The macro returns from SetUp when it skips, so no site is built without a server.
        SKIP_WITHOUT_ENGINE(GetParam());
        site_ = std::make_unique<TBatchSite>(GetParam());
        module_.reset(CreateBatchModule<TdmBatch>(nullptr));
        module_->SetCompanyID("COMP01");
        module_->DataBaseName = "COMP01";
        module_->UserID = "U01";
        module_->UserGroup = "G01";
        module_->TodayText = "20240131";
        // A fatal failure in SetUp keeps the test body from running on a module without a
        // connection.
        ASSERT_TRUE(module_->dbBatch->Connected());
    }

    // The statement through PrepareSQL and ResolveTablePrefix, as a job prepares it.
    TQuery* Prepared(const AnsiString& statement) {
        // PrepareSQL takes the query itself, ResolveTablePrefix its component name; both must mean
        // the same query. The module owns it, and another call to Prepared replaces its statement.
        module_->PrepareSQL(module_->qryOther, statement);
        module_->ResolveTablePrefix("qryOther");
        return module_->qryOther;
    }

    std::vector<std::string> Column(const std::string& sql) const { return site_->Column(sql); }

    // Declared before module_ so that the module goes first and the site drops its database
    // afterwards.
    std::unique_ptr<TBatchSite> site_;
    TComponentPtr<TdmBatch> module_;
};

// Three values meet two parameters and the third is ignored. The second insert reuses the query
// without preparing it again, so the audit columns added for the first run must not disturb it.
TEST_P(ExecParamSqlTest, InsertsWithAuditColumnsAndIgnoresSurplusValues) {
    TQuery* insert = Prepared(" Insert into $$PROBEW (W001, W002) values (:W001, :W002)");
    ASSERT_TRUE(module_->ExecParamSQL(
        insert, Variant::ArrayOf({Variant("K1"), Variant("first"), Variant("surplus")})));
    ASSERT_TRUE(
        module_->ExecParamSQL(insert, Variant::ArrayOf({Variant("K2"), Variant("second")})));
    // Column logs in to the system database, hence the COMP01.. qualifier on company tables.
    EXPECT_EQ(Column("select W002 from COMP01..PROBEW order by W001"),
              (std::vector<std::string>{"first", "second"}));
    const std::pair<const char*, const char*> audit[] = {
        {"COMPANY", "COMP01"},       {"CREATOR", "U01"}, {"USR_GROUP", "G01"},
        {"CREATE_DATE", "20240131"}, {"FLAG", "1"},
    };
    for (const auto& [column, value] : audit)
        EXPECT_EQ(Column(std::string("select ") + column + " from COMP01..PROBEW where W001='K1'"),
                  std::vector<std::string>{value})
            << column;
}

// Values go to the parameters in the order of the statement text, so W002 gets "new" and W001 the
// key. FLAG 5 becomes 6, while 999 starts again at 1, not at 0 or 1000. The statement itself sets
// only W002; the modifier and date come from the module.
TEST_P(ExecParamSqlTest, UpdateCountsTheChangeFlagAndWrapsAfter999) {
    site_->ExecCompany("INSERT INTO PROBEW (W001, W002, FLAG) VALUES ('A', 'old', 5);\n"
                       "INSERT INTO PROBEW (W001, W002, FLAG) VALUES ('B', 'old', 999);\n");
    TQuery* update = Prepared(" update $$PROBEW SET W002=:W002 where W001=:W001");
    for (const char* key : {"A", "B"})
        ASSERT_TRUE(
            module_->ExecParamSQL(update, Variant::ArrayOf({Variant("new"), Variant(key)})));
    EXPECT_EQ(Column("select FLAG from COMP01..PROBEW order by W001"),
              (std::vector<std::string>{"6", "1"}));
    EXPECT_EQ(Column("select MODIFIER from COMP01..PROBEW where W001='B'"),
              std::vector<std::string>{"U01"});
    EXPECT_EQ(Column("select MODI_DATE from COMP01..PROBEW where W001='B'"),
              std::vector<std::string>{"20240131"});
    EXPECT_EQ(Column("select W002 from COMP01..PROBEW where W001='B'"),
              std::vector<std::string>{"new"});
}

TEST_P(ExecParamSqlTest, TooFewValuesShowAMessageAndRunNothing) {
    std::vector<AnsiString> boxes;
    // The sink collects the message in place of showing a box and answers OK, so the test needs
    // nobody to close it.
    TMessageBoxSink previous =
        SetMessageBoxSink([&](const AnsiString& text, const AnsiString&, unsigned) {
            boxes.push_back(text);
            return IDOK;
        });
    TQuery* insert = Prepared(" Insert into $$PROBEW (W001, W002) values (:W001, :W002)");
    // Prepared and saved up front, so the checks below can show that a refused call leaves the
    // query prepared and adds no audit columns to its text.
    insert->Prepare();
    const AnsiString text = insert->SQL().Text();
    EXPECT_FALSE(module_->ExecParamSQL(insert, Variant::ArrayOf({Variant("K1")})));
    // The sink refers to the local boxes, so it has to be replaced before the test returns.
    SetMessageBoxSink(previous);
    EXPECT_EQ(boxes, std::vector<AnsiString>{Ansi("注意 !! Sql 参数值传不够 .....")});
    EXPECT_TRUE(insert->Prepared());
    EXPECT_EQ(insert->SQL().Text(), text);
    EXPECT_TRUE(Column("select W001 from COMP01..PROBEW").empty());
}

// The row is read without calling Open or First: ExecParamSQL opens the query itself. Both rows
// match 'x', and the order makes A1 the first.
TEST_P(ExecParamSqlTest, SelectIsLeftOpenOnItsFirstRecord) {
    site_->ExecCompany("INSERT INTO PROBEA (P001, P002) VALUES ('A1', 'x');\n"
                       "INSERT INTO PROBEA (P001, P002) VALUES ('A2', 'x');\n");
    TQuery* select = Prepared("  select P001 from $$PROBEA where P002=:P002 order by P001");
    ASSERT_TRUE(module_->ExecParamSQL(select, Variant::ArrayOf({Variant("x")})));
    ASSERT_TRUE(select->Active());
    EXPECT_EQ(select->FieldByName("P001")->AsString(), "A1");
}

INSTANTIATE_TEST_SUITE_P(Engines, ExecParamSqlTest,
                         ::testing::Values(TInstallEngine::Sqlite, TInstallEngine::Postgres),
                         [](const auto& info) { return EngineName(info.param); });

// SQLite keeps the kind of every bound value, so it shows how each variant kind was bound.
TEST(ExecParamSql, BindsEachVariantKindAsItsParameterKind) {
    TBatchSite site(TInstallEngine::Sqlite);
    TComponentPtr<TdmBatch> module(CreateBatchModule<TdmBatch>(nullptr));
    module->SetCompanyID("COMP01");
    // Currency is bound as a floating-point number, dates and booleans as text. An Empty variant
    // becomes text too and not NULL, for which typeof would answer "null".
    const std::pair<Variant, const char*> cases[] = {
        {Variant(int16_t(5)), "integer"},
        {Variant(int32_t(7)), "integer"},
        {Variant(uint8_t(9)), "integer"},
        {Variant(2.5f), "real"},
        {Variant(2.5), "real"},
        {Variant(Currency::FromDouble(1.25)), "real"},
        {Variant(EncodeDate(2004, 2, 29)), "text:2004-02-29 00:00:00"},
        {Variant(true), "text:True"},
        {Variant(), "text:"},
        {Variant("abc"), "text:abc"},
    };
    // One statement bound with every kind in turn, forwards and back, so that each value
    // replaces one of another kind.
    module->PrepareSQL(module->qryMain, " select typeof(:V) as T, :V as V");
    auto expectBound = [&](const Variant& value, const char* expected) {
        // One value fills both occurrences of :V. A failed assert leaves only this lambda, so the
        // loops go on to the next value.
        ASSERT_TRUE(module->ExecParamSQL(module->qryMain, Variant::ArrayOf({value})));
        AnsiString kind = module->qryMain->FieldByName("T")->AsString();
        // Several kinds end up as text, so for these the value is compared as well, for example
        // "text:True".
        if (kind == "text")
            kind += ":" + module->qryMain->FieldByName("V")->AsString();
        EXPECT_EQ(kind, expected) << VarTypeName(value.Type());
    };
    for (const auto& [value, expected] : cases)
        expectBound(value, expected);
    // The way back covers the opposite changes of kind, such as a real number after a date.
    for (auto c = std::rbegin(cases); c != std::rend(cases); ++c)
        expectBound(c->first, c->second);
}

} // namespace
