// TEngineTest: a test that runs once per engine against a connected fixture database.
#include "tests/platform/db/EngineTest.h"

void TEngineTest::SetUp() {
    // GTEST_SKIP returns from SetUp, so Fixture and Database stay null and the test body does not
    // run.
    if (std::string why = EngineUnavailable(GetParam()); !why.empty())
        GTEST_SKIP() << why;
    Fixture = std::make_unique<TDbFixture>(GetParam(), true);
    // Database is declared after Fixture and so is destroyed first, while the fixture's directory
    // and hive still exist.
    Database = Fixture->NewDatabase();
    Database->Open();
}

std::string TEngineTest::Sql(const std::string& sql) const {
    return ResolvePrefix(sql, Fixture->Prefix());
}

std::vector<std::string> TEngineTest::FirstColumn(TDatabase& database, const std::string& sql) {
    TQuery query(nullptr);
    query.SetDatabase(&database);
    query.SQL().SetText(Sql(sql));
    query.Open();
    std::vector<std::string> values;
    // A freshly opened query already stands on its first row, so the value is read before Next; no
    // rows give an empty list.
    for (; !query.Eof(); query.Next())
        values.push_back(query.Fields(0)->AsString());
    return values;
}

void TEngineTest::Execute(TDatabase& database, const std::string& sql) {
    TQuery query(nullptr);
    query.SetDatabase(&database);
    query.SQL().SetText(Sql(sql));
    query.ExecSQL();
}

std::string EngineTestName(const testing::TestParamInfo<TEngine>& info) {
    return EngineName(info.param);
}
