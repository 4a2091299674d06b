// The log lines of the summary rows show every value as its variant text.
#include "planning/SummaryLogLines.h"

#include <gtest/gtest.h>

namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A row with one value in every column: each of its line's values shows the variant text.
TEST(SummaryLogLines, ShowEveryValueAsItsVariantText) {
    const Variant values[] = {Variant(0.0),   Variant(-0.0),        Variant(7),
                              Variant(-3.0),  Variant(2.5),         Variant(999999999999999.0),
                              Variant(1e15),  Variant(-1e17),       Variant(int64_t{1} << 40),
                              Variant("G01"), Variant::Null(),      Variant(0.1 + 0.2),
                              Variant(true),  Variant(int16_t{-5}), Variant(123456.0)};
    for (const Variant& value : values) {
        SCOPED_TRACE(value.AsString());
        Variant row = Variant::CreateArray({VarArrayBound{0, 155}});
        for (int i = 0; i <= 155; ++i)
            row[i] = value;
        const std::string quoted = "'" + value.AsString() + "'";
        EXPECT_EQ(Occurrences(MrpxgLogLine(row), quoted), 21u);
        EXPECT_EQ(Occurrences(MrpxbLogLine(row), quoted), 148u);
        EXPECT_EQ(Occurrences(MrpxaLogLine(row), quoted), 156u);
    }
}

} // namespace
