// The SQLite and PostgreSQL schema scripts agree line for line: the same tables, columns, keys
// and defaults in the same order, with each column's type the SQLite affinity of its
// PostgreSQL type.
#include "examples/EmbeddedSchema.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const char* script) {
    std::vector<std::string> lines;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The SQLite affinity that a PostgreSQL column type stands for, or "" for a type not in use.
std::string AffinityOf(const std::string& postgresType) {
    if (std::regex_match(postgresType, std::regex(R"(varchar\(\d+\)|text)")))
        return "TEXT";
    if (postgresType == "double precision" ||
        std::regex_match(postgresType, std::regex(R"(numeric\(.*\))")))
        return "REAL";
    if (postgresType == "integer" || postgresType == "bigint")
        return "INTEGER";
    return "";
}

struct TSchemaPair {
    const char* Name;
    const char* Sqlite;
    const char* Postgres;
};

class SchemaAgreement : public testing::TestWithParam<TSchemaPair> {};

TEST_P(SchemaAgreement, ColumnsAgreeOneForOne) {
    std::vector<std::string> sqlite = Lines(GetParam().Sqlite);
    std::vector<std::string> postgres = Lines(GetParam().Postgres);
    ASSERT_EQ(sqlite.size(), postgres.size());
    const std::regex sqliteColumn(R"(^    (\w+) (TEXT|REAL|INTEGER)( .*)$)");
    const std::regex postgresColumn(
        R"(^    (\w+) ([a-z]+(?: precision)?(?:\(\d+(?:,\d+)?\))?)( .*)$)");
    int columns = 0;
    // The first line names the engine; every other line agrees.
    for (size_t i = 1; i < sqlite.size(); ++i) {
        std::smatch s, p;
        if (!std::regex_match(sqlite[i], s, sqliteColumn)) {
            EXPECT_EQ(sqlite[i], postgres[i]) << "line " << i + 1;
            continue;
        }
        ++columns;
        ASSERT_TRUE(std::regex_match(postgres[i], p, postgresColumn))
            << "line " << i + 1 << ": " << postgres[i];
        EXPECT_EQ(s[1], p[1]) << "line " << i + 1;
        EXPECT_EQ(s[2], AffinityOf(p[2])) << "line " << i + 1 << ": " << postgres[i];
        EXPECT_EQ(s[3], p[3]) << "line " << i + 1;
    }
    EXPECT_GT(columns, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, SchemaAgreement,
    testing::Values(TSchemaPair{"System", kSqliteSystemSchema, kPostgresSystemSchema},
                    TSchemaPair{"Company", kSqliteCompanySchema, kPostgresCompanySchema}),
    [](const testing::TestParamInfo<TSchemaPair>& info) { return std::string(info.param.Name); });

} // namespace
