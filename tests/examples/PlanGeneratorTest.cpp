// The synthetic plan generator: the same seed and shape give the same data, loaded into a real
// SQLite company database in the shape asked for.
#include "examples/PlanGenerator.h"
#include "examples/EmbeddedSchema.h"
#include "platform/db/SqliteTextConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Collects the statements in the order the generator emits them, which is also the order
// LoadCompany runs them in.
std::vector<std::string> Generate(const TPlanShape& shape) {
    std::vector<std::string> statements;
    GenerateCompany(shape, [&](const std::string& sql) { statements.push_back(sql); });
    return statements;
}

using TDatabase = std::unique_ptr<TTextConnection>;

// A failed ASSERT returns from this function only, and the caller goes on. Tests that load a
// company therefore ask HasFatalFailure before they count anything.
void Execute(TTextConnection& db, const std::string& sql) {
    std::string message;
    try {
        db.ExecScript(sql);
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    ASSERT_EQ(message, "") << "\n" << sql.substr(0, 200);
}

// Takes the first column of the first row. No row, a null or a text that is no number raises
// inside the try, is reported with the statement and gives -1, which no real count can be.
long long Count(TTextConnection& db, const std::string& sql) {
    try {
        return std::stoll(db.Exec(sql, {}).at(0).at(0).value());
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << "\n" << sql;
        return -1;
    }
}

// A company database in memory, loaded with the generated statements.
TDatabase LoadCompany(const TPlanShape& shape) {
    TDatabase db = OpenSqliteTextConnection(":memory:");
    // The schema comes first, since the generated statements fill its tables.
    Execute(*db, kSqliteCompanySchema);
    for (const std::string& sql : Generate(shape))
        Execute(*db, sql);
    return db;
}

TEST(PlanGenerator, SameSeedAndShapeGiveTheSameStatements) {
    TPlanShape shape{.Plans = 2, .ItemsPerPlan = 12, .RowsPerItem = 5, .Seed = 7};
    std::vector<std::string> first = Generate(shape);
    EXPECT_EQ(Generate(shape), first);
    // Only the seed changes, so the difference checked next can come from nothing else.
    shape.Seed = 8;
    EXPECT_NE(Generate(shape), first);
}

TEST(PlanGenerator, StatementsHoldAtMostTheRowsAskedFor) {
    TPlanShape shape{.ItemsPerPlan = 30, .RowsPerItem = 10, .RowsPerStatement = 7};
    for (const std::string& sql : Generate(shape)) {
        // Rows are counted by the separators between them, so the count starts at 1: seven rows
        // have six separators, and a statement without a separator counts as one row.
        size_t rows = 1;
        for (size_t at = sql.find("),\n("); at != std::string::npos; at = sql.find("),\n(", at + 1))
            ++rows;
        EXPECT_LE(rows, 7u) << sql.substr(0, 80);
    }
}

struct TShapeCase {
    const char* Name;
    TPlanShape Shape;
};

class PlanGeneratorShape : public testing::TestWithParam<TShapeCase> {};

TEST_P(PlanGeneratorShape, LoadsIntoTheCompanySchemaInThatShape) {
    const TPlanShape& shape = GetParam().Shape;
    TDatabase db = LoadCompany(shape);
    if (HasFatalFailure())
        return;
    TTextConnection& company = *db;
    // MRPTA holds one row for each plan and item, while INVMB holds each item once however many
    // plans there are: three plans of ten items give 30 and 10.
    EXPECT_EQ(Count(company, "SELECT COUNT(*) FROM MRPTA"), shape.Plans * shape.ItemsPerPlan);
    EXPECT_EQ(Count(company, "SELECT COUNT(*) FROM INVMB"), shape.ItemsPerPlan);
    for (int plan = 0; plan < shape.Plans; ++plan)
        EXPECT_EQ(
            Count(company, "SELECT COUNT(*) FROM MRPTA WHERE TA001 = '" + PlanNumber(plan) + "'"),
            shape.ItemsPerPlan);
    // The dates are texts with the year first, then month and day, so comparing them as text
    // follows the calendar.
    EXPECT_EQ(Count(company, "SELECT COUNT(*) FROM MRPTB WHERE TB005 < '20040101'"), 0);
    long long rows = Count(company, "SELECT COUNT(*) FROM MRPTB");
    EXPECT_GE(rows, shape.Plans * shape.ItemsPerPlan);
    // The number of plan rows varies with the seed, so only bounds are checked: one plan of 6
    // items with 2 rows per item must give between 6 and 24 rows.
    EXPECT_LE(rows, 2LL * shape.Plans * shape.ItemsPerPlan * shape.RowsPerItem);
    // Every plan row belongs to a plan item.
    EXPECT_EQ(Count(company, "SELECT COUNT(*) FROM MRPTB LEFT JOIN MRPTA ON TA001 = TB001 AND "
                             "TA002 = TB002 WHERE TA001 IS NULL"),
              0);
}

// The cases that the planning summary must meet all occur in the default shape.
TEST(PlanGenerator, DefaultShapeHoldsEveryKindOfRow) {
    TDatabase db = LoadCompany(TPlanShape{});
    if (HasFatalFailure())
        return;
    // Each query counts one kind of row, and both sides of a choice are listed where both must
    // occur, such as TB025 filled and empty. The last one looks for a plan, item and date that
    // share more than one row.
    const char* queries[] = {
        "SELECT COUNT(*) FROM MRPTA WHERE TA003 = 'M'",
        "SELECT COUNT(*) FROM MRPTA WHERE TA003 = 'S'",
        "SELECT COUNT(*) FROM MRPTB WHERE TB025 <> ''",
        "SELECT COUNT(*) FROM MRPTB WHERE TB025 = ''",
        "SELECT COUNT(*) FROM MRPTB WHERE TB029 = 'Y'",
        "SELECT COUNT(*) FROM BOMMF WHERE MF019 = 0",
        ("SELECT COUNT(*) FROM (SELECT 1 FROM MRPTB GROUP BY TB001, TB002, TB005 "
         "HAVING COUNT(*) > 1)"),
    };
    for (const char* query : queries)
        EXPECT_GT(Count(*db, query), 0) << query;
}

// The last shape puts one row in each statement and has a horizon of 5 days. The names become part
// of the test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PlanGeneratorShape,
    testing::Values(
        TShapeCase{"OneSmallPlan", {.Plans = 1, .ItemsPerPlan = 6, .RowsPerItem = 2}},
        TShapeCase{"DefaultShape", {}},
        TShapeCase{"ThreePlansShortHorizon",
                   {.Plans = 3, .ItemsPerPlan = 10, .Days = 5, .Seed = 42, .RowsPerStatement = 1}}),
    [](const testing::TestParamInfo<TShapeCase>& info) { return std::string(info.param.Name); });

} // namespace
