// The numbered placeholders that the SQL tokenizer finds, case by case.
#include "platform/db/NumberedParameters.h"

#include <gtest/gtest.h>

namespace {

// The number survives and the dollar sign gives way to the marker passed in. "$1.5" stays,
// although digits follow the dollar, and an unterminated literal reaches to the end of the text.
TEST(NumberedParameters, OnlyADollarWithDigitsOutsideLiteralsNamesAndCommentsIsOne) {
    struct {
        const char* Sql;
        const char* Text;
    } const cases[] = {
        {"a = $1 and b = $12", "a = ?1 and b = ?12"},
        {"($2,$1,$2)", "(?2,?1,?2)"},
        {"x = $1::bigint[]", "x = ?1::bigint[]"},
        {"'$1' || 'it''s $2'", "'$1' || 'it''s $2'"},
        {"\"COST$1\", [N$2], a$3, $$X", "\"COST$1\", [N$2], a$3, $$X"},
        {"-- $1\n/* $2 */ $3", "-- $1\n/* $2 */ ?3"},
        {"$ 1, $x, $1.5", "$ 1, $x, $1.5"},
        {"'unterminated $1", "'unterminated $1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenumberedParameters(c.Sql, "?"), c.Text) << c.Sql;
}

// A semicolon counts as a statement when it stands alone, but not inside a comment.
TEST(NumberedParameters, WhatFollowsAStatementMayHoldOnlyBlanksAndComments) {
    EXPECT_TRUE(HoldsNoStatement(""));
    EXPECT_TRUE(HoldsNoStatement(" -- done\n /* ; */ "));
    EXPECT_FALSE(HoldsNoStatement(" ; "));
    EXPECT_FALSE(HoldsNoStatement(" DELETE FROM T"));
}

} // namespace
