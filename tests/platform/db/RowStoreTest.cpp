// Result rows packed as the engines give them, kept in memory or spilled to a temporary file,
// and read back as variants.
#include "platform/db/RowStore.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// One row with a cell of every kind; i varies the values so that rows differ.
TRowBuffer SampleRow(int i) {
    TRowBuffer row;
    row.AddNull();
    row.AddInteger(int64_t{1} << 40 | i);
    row.AddInteger(i);
    row.AddFloat(i + 0.25);
    row.AddBoolean(i % 2 == 0);
    row.AddDateTime(TDateTime(38000.5 + i));
    row.AddUtf8("\xE4\xB8\xAD" + std::to_string(i)); // a Chinese character, then the number
    row.AddAnsi(std::string(static_cast<size_t>(i % 7) * 100, 'x'));
    row.Add(Variant(std::string("v") + std::to_string(i)));
    return row;
}

void ExpectSampleRow(const TRowBuffer& row, int i) {
    ASSERT_EQ(row.Count(), 9);
    EXPECT_TRUE(row.Value(0).IsNull());
    EXPECT_EQ(row.Value(1).Type(), varInt64);
    EXPECT_EQ(row.Value(1).AsInt64(), int64_t{1} << 40 | i);
    EXPECT_EQ(row.Value(2).Type(), varInteger);
    EXPECT_EQ(row.Value(2).AsInteger(), i);
    EXPECT_EQ(row.Value(3).AsDouble(), i + 0.25);
    EXPECT_EQ(row.Value(4).AsBoolean(), i % 2 == 0);
    EXPECT_EQ(row.Value(5).Type(), varDate);
    EXPECT_EQ(row.Value(5).AsDate(), TDateTime(38000.5 + i));
    EXPECT_EQ(row.Value(6).AsString(), Utf8ToAnsi("\xE4\xB8\xAD") + std::to_string(i));
    EXPECT_EQ(row.Value(7).AsString(), std::string(static_cast<size_t>(i % 7) * 100, 'x'));
    EXPECT_EQ(row.Value(8).AsString(), "v" + std::to_string(i));
    // Numbers read straight from the cells agree with their variants; other cells have none.
    for (int column : {1, 2, 3}) {
        double number = 0;
        EXPECT_TRUE(row.Number(column, number));
        EXPECT_EQ(number, row.Value(column).AsDouble());
    }
    double untouched = -1;
    for (int column : {0, 4, 5, 6, 8})
        EXPECT_FALSE(row.Number(column, untouched));
    EXPECT_EQ(untouched, -1);
    for (int column : {6, 7, 8}) {
        AnsiString text;
        EXPECT_TRUE(row.Text(column, text));
        EXPECT_EQ(text, row.Value(column).AsString());
    }
    AnsiString unchanged = "-";
    for (int column : {0, 1, 3, 5})
        EXPECT_FALSE(row.Text(column, unchanged));
    EXPECT_EQ(unchanged, "-");
}

TEST(RowStore, GivesBackEveryRowInOrderFromMemoryAndFromTheFile) {
    struct {
        size_t MemoryBound;
        bool Spills;
    } const cases[] = {{8u << 20, false}, {1000, true}, {1, true}};
    constexpr int kRows = 3000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.MemoryBound);
        TRowStore store(c.MemoryBound);
        for (int i = 0; i < kRows; ++i)
            store.Append(SampleRow(i));
        EXPECT_EQ(store.Spilled(), c.Spills);
        ASSERT_EQ(store.Count(), size_t{kRows});
        TRowBuffer row;
        // Twice, as a query read to its end and then from its first record again.
        for (int pass = 0; pass < 2; ++pass) {
            store.Rewind();
            for (int i = 0; i < kRows; ++i) {
                store.ReadNext(row);
                ExpectSampleRow(row, i);
            }
            EXPECT_EQ(store.Read(), store.Count());
        }
    }
}

// Rows appended and read at once, some read back, some appended as read (as a query fetches
// its current record), all come back in order from the first.
TEST(RowStore, ReadsRowsAppendedWhileItIsRead) {
    TRowStore store(500);
    TRowBuffer row;
    for (int i = 0; i < 400; ++i) {
        if (i % 3 == 0) {
            store.AppendRead(SampleRow(i));
            continue;
        }
        store.Append(SampleRow(i));
        store.ReadNext(row);
        ExpectSampleRow(row, i);
    }
    EXPECT_TRUE(store.Spilled());
    EXPECT_EQ(store.Read(), store.Count());
    store.Rewind();
    for (int i = 0; i < 400; ++i) {
        store.ReadNext(row);
        ExpectSampleRow(row, i);
    }
    store.Append(SampleRow(400));
    EXPECT_THROW(store.AppendRead(SampleRow(401)), EDatabaseError);
    store.Clear();
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_FALSE(store.Spilled());
    store.Append(SampleRow(5));
    store.ReadNext(row);
    ExpectSampleRow(row, 5);
}

} // namespace
