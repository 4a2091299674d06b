// TEngineTest: a test that runs once per engine against a connected fixture database.
#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "tests/platform/db/DbFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The fixture is the qualified one: company tables under COMP01, system tables in the login's
// database. Skips with the reason when the engine is not reachable here.
class TEngineTest : public testing::TestWithParam<TEngine> {
protected:
    void SetUp() override;

    // The statement with "$$" resolved to the fixture's prefix.
    std::string Sql(const std::string& sql) const;
    // The first column of every row of a statement, as texts, read on database.
    std::vector<std::string> FirstColumn(TDatabase& database, const std::string& sql);
    std::vector<std::string> FirstColumn(const std::string& sql) {
        return FirstColumn(*Database, sql);
    }
    void Execute(TDatabase& database, const std::string& sql);
    void Execute(const std::string& sql) { Execute(*Database, sql); }

    std::unique_ptr<TDbFixture> Fixture;
    std::unique_ptr<TDatabase> Database;
};

std::string EngineTestName(const testing::TestParamInfo<TEngine>& info);

#define INSTANTIATE_ENGINE_TESTS(Suite)                                                            \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                       \
                             testing::Values(TEngine::Sqlite, TEngine::Postgres, TEngine::Odbc),   \
                             EngineTestName)
