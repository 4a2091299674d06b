// FormatDateTime: the format tokens, literal text and letter case.
#include "platform/rtl/DateTime.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char* Format;
    const char* Expected;
};

TEST(FormatDateTime, Tokens) {
    TScopedEnv acp("VANTREL_ACP", "936");
    // 9 February 2004, 07:05:03.045
    TDateTime value(EncodeDate(2004, 2, 9).Value + EncodeTime(7, 5, 3, 45).Value);
    const FormatCase cases[] = {
        {"yyyy", "2004"},
        {"yy", "04"},
        {"mm", "02"},
        {"m", "2"},
        {"dd", "09"},
        {"d", "9"},
        {"hh", "07"},
        {"h", "7"},
        {"nn", "05"},
        {"n", "5"},
        {"ss", "03"},
        {"s", "3"},
        {"zzz", "045"},
        {"yyyymmdd", "20040209"},
        {"YYYYMMDD", "20040209"},
        {"yyyymm", "200402"},
        {"yyyy/mm/dd hh:nn:ss", "2004/02/09 07:05:03"},
        {"hh:mm", "07:05"},       // "mm" after an hour means minutes
        {"hh'h'mm", "07h05"},     // quoted text does not end the hour
        {"hh:ss mm", "07:03 02"}, // another token does
        {"'Day' d", "Day 9"},
        {"\"at\" hh", "at 07"},
        {"d-m-yy", "9-2-04"},
        {"yyyy\xC4\xEA"
         "m\xD4\xC2",
         "2004\xC4\xEA"
         "2\xD4\xC2"},            // 年 and 月 in GBK
        {"\x95\x64", "\x95\x64"}, // a GBK character whose trail byte is "d"
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.Format);
        EXPECT_EQ(FormatDateTime(c.Format, value), c.Expected);
    }
}

} // namespace
