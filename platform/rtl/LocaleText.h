// Comparison of texts of the ANSI code page as a user of the code page's locale expects, by ICU.
#pragma once

#include <string>
#include <string_view>

// The locale whose collation the texts of a code page follow: "zh" (pinyin) for 936,
// "zh_Hant_TW" (stroke) for 950, the root collation for any other code page.
std::string CollationLocale(int codePage);

// Compares two texts of the code page under its locale: below 0, 0 or above 0. AnsiCompareText
// ignores case (and width) differences; AnsiCompareStr keeps them and finds two texts equal only
// when they are the same bytes.
int AnsiCompareText(std::string_view a, std::string_view b, int codePage);
int AnsiCompareStr(std::string_view a, std::string_view b, int codePage);
// The same under the process's ANSI code page.
int AnsiCompareText(std::string_view a, std::string_view b);
int AnsiCompareStr(std::string_view a, std::string_view b);
