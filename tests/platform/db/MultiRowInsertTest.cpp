// The multi-row form of a single-row INSERT, and the parameters a query reads from it.
#include "platform/db/MultiRowInsert.h"
#include "platform/db/Query.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// RowInsert is the single-row statement, Rows the number of value lists wanted, and Text the whole
// expected result.
struct TMultiRowCase {
    const char* Name;
    const char* RowInsert;
    int Rows;
    const char* Text;
};

// Parameters get the row number as a suffix, from 1, even for a single row. In the second case the
// doubled quote and the parenthesis inside the literal must not end the value list. In the third
// the list ends at the parenthesis that matches its first one, the tail is kept once, and :B in
// the comment is not renamed.
const TMultiRowCase kCases[] = {
    {"one row keeps the text, its parameters renamed", " INSERT INTO T(A,B) values(:A,:B)", 1,
     " INSERT INTO T(A,B) values(:A_1,:B_1)"},
    {"audit literals repeat with every row",
     " INSERT INTO $$MRPXG(XG001,COMPANY ) values(:XG001,'C''1; x)' )", 3,
     " INSERT INTO $$MRPXG(XG001,COMPANY ) values(:XG001_1,'C''1; x)' ),(:XG001_2,'C''1; x)' ),"
     "(:XG001_3,'C''1; x)' )"},
    {"keyword in any case, nested parentheses, a tail",
     "insert into T (A) VALUES ( convert(int, :A) ) -- :B", 2,
     "insert into T (A) VALUES ( convert(int, :A_1) ),( convert(int, :A_2) ) -- :B"},
};

class MultiRowInsertTest : public testing::TestWithParam<TMultiRowCase> {};

TEST_P(MultiRowInsertTest, RepeatsTheValueList) {
    EXPECT_EQ(MultiRowInsertText(GetParam().RowInsert, GetParam().Rows), GetParam().Text);
}

// GoogleTest accepts just letters, digits and underscores in a test name, so other characters of
// the case name become underscores. Two case names must still differ after that.
INSTANTIATE_TEST_SUITE_P(Cases, MultiRowInsertTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TMultiRowCase>& info) {
                             std::string name;
                             // The cast is needed because isalnum is undefined for negative char
                             // values.
                             for (const char* c = info.param.Name; *c != 0; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The first text has no values keyword at all; the second has the keyword but no parenthesis after
// it.
TEST(MultiRowInsert, TextWithoutValueListRaises) {
    EXPECT_THROW(MultiRowInsertText("INSERT INTO T SELECT * FROM U", 2), EDatabaseError);
    EXPECT_THROW(MultiRowInsertText("INSERT INTO T(A) values", 2), EDatabaseError);
}

// The parameters of row 1 come first, then those of row 2: binding values row by row fills them.
// Thousands of them (a batch of wide rows) are read in linear time.
TEST(MultiRowInsert, QueryParametersAreRowByRow) {
    std::string columns;
    std::string values;
    for (int c = 1; c <= 160; ++c) {
        columns += c > 1 ? "," : "";
        columns += 'C' + std::to_string(c);
        values += (c > 1 ? ",:C" : ":C") + std::to_string(c);
    }
    TQuery query(nullptr);
    query.SQL().Add(
        MultiRowInsertText("INSERT INTO T(" + columns + ") values(" + values + ")", 64));
    // An assertion that stops the test, since the index checks below need all 10240 parameters.
    ASSERT_EQ(query.Params().Count(), 160 * 64);
    EXPECT_EQ(query.Params()[0].Name(), "C1_1");
    // Index 159 is the last column of row 1, 160 the first column of row 2, and 10239 the last
    // column of row 64.
    EXPECT_EQ(query.Params()[159].Name(), "C160_1");
    EXPECT_EQ(query.Params()[160].Name(), "C1_2");
    EXPECT_EQ(query.Params()[160 * 64 - 1].Name(), "C160_64");
}

} // namespace
