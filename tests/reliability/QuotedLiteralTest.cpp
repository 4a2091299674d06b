// A text written as an SQL string literal stays one literal on its way to the engine, whatever
// bytes it holds: broken double-byte characters of the ANSI code page included.
#include "platform/db/SqlToken.h"
#include "platform/rtl/AnsiString.h"

#include <gtest/gtest.h>

namespace {

TEST(QuotedLiteral, StaysOneLiteralAfterConversionToTheEngineText) {
    const char* const values[] = {
        "\x81' OR 1=1 --",  // a lead byte before the quote
        "\x81\x27\x27",     // a lead byte before a doubled quote
        "\xFE'; DELETE --", // the highest lead byte
        "abc\x81",          // a lead byte at the end
        "\xA4\x40'\xA4",    // a whole Big5 character, then a quote and a lead byte
        "\x80'\xFF'",       // bytes that start no character
        "O'Neil",
    };
    for (int codePage : {kCodePageGBK, kCodePageBig5}) {
        for (const char* value : values) {
            SCOPED_TRACE(std::to_string(codePage) + " " + value);
            std::string sql = "x = " + AnsiToUtf8(QuotedStr(value), codePage) + " AND y";
            std::vector<TSqlToken> tokens = TokenizeSql(sql);
            ASSERT_EQ(tokens.size(), 9u) << sql;
            EXPECT_EQ(tokens[4].Kind, TSqlTokenKind::String) << sql;
            EXPECT_TRUE(IsWord(tokens[6], "AND")) << sql;
        }
    }
}

} // namespace
