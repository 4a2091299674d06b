// PlanGenerator: a deterministic synthetic company database (masters and MRP plans) as SQL.
#include "examples/PlanGenerator.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// splitmix64: small, fast and the same on every platform.
class TRandom {
public:
    // The whole data set follows from this state, so both the seed and the number and order of the
    // draws decide what is generated.
    explicit TRandom(uint64_t seed) : state_(seed) {}
    // Each call steps the state by a fixed odd constant and returns a scrambled copy; the unsigned
    // arithmetic is meant to wrap around.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A whole number from 0 to bound - 1.
    int Below(int bound) { return static_cast<int>(Next() % static_cast<uint64_t>(bound)); }
    // Uses up one draw whether the answer is true or false, so adding or removing a call shifts
    // every value drawn after it. n must be positive.
    bool OneIn(int n) { return Below(n) == 0; }

private:
    uint64_t state_;
};

// Makes a quoted SQL literal by doubling each single quote: O'Neil becomes 'O''Neil' and an empty
// text becomes ''. Working byte by byte is fine for UTF-8, where the quote's byte never occurs
// inside a longer character.
std::string Text(const std::string& value) {
    std::string literal = "'";
    for (char c : value) {
        literal += c;
        if (c == '\'')
            literal += '\'';
    }
    return literal + "'";
}

std::string Number(double value) {
    char buffer[32];
    // The buffer holds the longest text.
    (void)std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

std::string Code(const char* prefix, int number, int width) {
    char buffer[32];
    (void)std::snprintf(buffer, sizeof buffer, "%s%0*d", prefix, width, number);
    return buffer;
}

// Collects rows of one table and hands them to the sink as multi-row INSERT statements.
class TInsertBatcher {
public:
    // Only a reference to the sink is kept, so the sink must outlive the batcher.
    TInsertBatcher(std::string table, std::string columns, int rowsPerStatement,
                   const TStatementSink& sink)
        : table_(std::move(table)), columns_(std::move(columns)),
          rowsPerStatement_(rowsPerStatement), sink_(sink) {}
    // A copy would hold the same pending rows and send them a second time when destroyed.
    TInsertBatcher(const TInsertBatcher&) = delete;
    // Sends the last, partly filled statement. The scope of a batcher therefore decides when its
    // remaining rows reach the sink.
    ~TInsertBatcher() { Flush(); }

    // The values must already be SQL literals, made by Text or Number, in the order of the column
    // list; their count is not checked here.
    void Add(const std::vector<std::string>& values) {
        std::string row = "(";
        for (size_t i = 0; i < values.size(); ++i)
            row += (i ? "," : "") + values[i];
        rows_ += (rowCount_ ? ",\n" : "") + row + ")";
        // With 200 rows per statement, 450 rows leave as 200, 200 and, from the destructor, 50.
        if (++rowCount_ >= rowsPerStatement_)
            Flush();
    }

    // Does nothing without pending rows, since an INSERT with an empty VALUES list is not valid
    // SQL; the destructor relies on this after a full batch.
    void Flush() {
        if (rowCount_ == 0)
            return;
        sink_("INSERT INTO " + table_ + " (" + columns_ + ") VALUES\n" + rows_ + ";");
        rows_.clear();
        rowCount_ = 0;
    }

private:
    std::string table_;
    std::string columns_;
    int rowsPerStatement_;
    const TStatementSink& sink_;
    std::string rows_;
    int rowCount_ = 0;
};

// The plan date that lies `offset` days after 20040101.
std::string PlanDate(int offset) {
    static const int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = 2004;
    int month = 0;
    int day = offset;
    while (day >= kDaysInMonth[month] + (month == 1 && year % 4 != 0 ? -1 : 0)) {
        day -= kDaysInMonth[month] + (month == 1 && year % 4 != 0 ? -1 : 0);
        if (++month == 12) {
            month = 0;
            ++year;
        }
    }
    char buffer[40];
    (void)std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", year, month + 1, day + 1);
    return buffer;
}

std::string ItemCode(int item) {
    return Code("A", item + 1, 5);
}

// TB025 of an item: kind "M" items fall into four groups and an ungrouped fifth; kind "S" items
// into three groups and an ungrouped fourth.
std::string GroupOf(int item, bool kindS) {
    // Item 5 is of kind "S" and 5 % 4 = 1 gives "S01"; item 8, also "S", leaves 0 and stays
    // ungrouped. Item 6 is of kind "M" and 6 % 5 = 1 gives "G01".
    int group = kindS ? item % 4 : item % 5;
    if (group == 0)
        return "";
    return Code(kindS ? "S" : "G", group, 2);
}

bool IsKindS(int item) {
    return item % 3 == 2;
}

// The small tables sit in blocks of their own, so their rows are sent at each closing brace. The
// four item tables share one loop and send their remainders on return in reverse order of
// declaration, so BOMMF rows can reach the sink before the INVMB rows of their items.
void WriteMasters(const TPlanShape& shape, TRandom& random, const TStatementSink& sink) {
    const int rows = shape.RowsPerStatement;
    {
        TInsertBatcher users("ADMMF", "MF001,MF002,MF004", rows, sink);
        users.Add({Text("DEMO"), Text("演示用户"), Text("PLAN")});
        users.Add({Text("ADMIN"), Text("系统管理员"), Text("ADM")});
    }
    {
        TInsertBatcher classes("KBMMJ", "MJ001,MJ003", rows, sink);
        for (int k = 0; k < 3; ++k)
            classes.Add({Text(Code("K", k, 2)), Text("计划类别 " + std::to_string(k + 1))});
    }
    {
        TInsertBatcher categories("INVMA", "MA001,MA002,MA003", rows, sink);
        for (int kind = 1; kind <= 4; ++kind)
            for (int c = 1; c <= 3; ++c)
                categories.Add({Text(std::to_string(kind)), Text(Code("C", kind * 10 + c, 2)),
                                Text("分类 " + std::to_string(kind) + "-" + std::to_string(c))});
    }
    TInsertBatcher itemRows(
        "INVMB", "MB001,MB002,MB004,MB005,MB006,MB007,MB008,MB010,MB011,MB017,MB040,MB068", rows,
        sink);
    TInsertBatcher planning("KBMMA", "MA001,MA005,MA029", rows, sink);
    TInsertBatcher production("BOMMC", "MC001,MC005", rows, sink);
    TInsertBatcher bom("BOMMF", "MF001,MF002,MF003,MF009,MF010,MF019,MF023,MF024,MF025,MF026", rows,
                       sink);
    for (int i = 0; i < shape.ItemsPerPlan; ++i) {
        std::string item = ItemCode(i);
        // Always picks a code that the INVMA loop above has written: the last digit is 1 to 3.
        // Item 4 with kind 2 gives 20 + 1 + 6 % 3 = 21, hence "C21".
        auto category = [&](int kind) {
            return Text(Code("C", kind * 10 + 1 + (i + kind) % 3, 2));
        };
        // MB010 and MB011 carry the same pair, item code and "01", that the item's BOMMF rows
        // start with.
        itemRows.Add({Text(item), Text("物料 " + item), Text(i % 2 ? "PCS" : "KG"), category(1),
                      category(2), category(3), category(4), Text(item), Text("01"),
                      Text(Code("W", i % 3 + 1, 2)), Number(i % 7), Text(Code("R", i % 4, 3))});
        // Every tenth item gets no KBMMA row. The SEQ codes fall as the item codes rise: of 36
        // items the first has SEQ000036, so sorting by one reverses the other.
        if (i % 10 != 9)
            planning.Add({Text(item), Text(Code("K", i % 3, 2)),
                          Text(Code("SEQ", shape.ItemsPerPlan - i, 6))});
        // Every fifth item has no BOMMC row.
        if (i % 5 != 4)
            production.Add({Text(item), Text(Code("LINE", i % 4 + 1, 1))});
        if (i % 2 == 0) {
            int parts = 1 + random.Below(3);
            bool noBaseQuantity = i % 6 == 0; // SUM3 = 0: the ratio columns stay 0
            // The braced list evaluates its draws from left to right, which fixes their order. The
            // last of several parts gets "N"; a single part keeps "*".
            for (int p = 0; p < parts; ++p)
                bom.Add({Text(item), Text("01"), Text(Code("", p + 1, 4)),
                         Number(1 + random.Below(9)), Number(random.Below(20)),
                         Number(noBaseQuantity ? 0 : 1 + random.Below(4)),
                         Text(p == parts - 1 && parts > 1 ? "N" : "*"), Number(random.Below(50)),
                         Number(random.Below(30)), Number(random.Below(10))});
        }
    }
}

// The values of row r of item i of the plan, dated day, drawn from random.
std::vector<std::string> PlanRowValues(const std::string& plan, int i, const std::string& group,
                                       int r, int day, TRandom& random) {
    std::vector<std::string> values = {Text(plan), Text(ItemCode(i)), Text(Code("", r + 1, 4)),
                                       Text(PlanDate(day)), Number(random.Below(500))};
    for (int c = 7; c <= 19; ++c)
        values.push_back(Number(random.OneIn(3) ? random.Below(40) : 0));
    values.push_back(Text(Code("W", i % 3 + 1, 2)));
    values.push_back(Number(1 + random.Below(100) + (random.OneIn(4) ? 0.5 : 0)));
    values.push_back(Text(group));
    values.push_back(Text(group.empty() ? "" : "计划组 " + group));
    values.push_back(Text(random.OneIn(15) ? "Y" : "N"));
    return values;
}

void WritePlans(const TPlanShape& shape, TRandom& random, const TStatementSink& sink) {
    TInsertBatcher planItems("MRPTA", "TA001,TA002,TA003,TA004", shape.RowsPerStatement, sink);
    std::string columns = "TB001,TB002,TB003,TB005,TB006";
    for (int c = 7; c <= 19; ++c)
        columns += Code(",TB", c, 3);
    columns += ",TB021,TB022,TB025,TB026,TB029";
    TInsertBatcher planRows("MRPTB", columns, shape.RowsPerStatement, sink);
    for (int p = 0; p < shape.Plans; ++p) {
        std::string plan = PlanNumber(p);
        for (int i = 0; i < shape.ItemsPerPlan; ++i) {
            bool kindS = IsKindS(i);
            std::string item = ItemCode(i);
            std::string group = GroupOf(i, kindS);
            planItems.Add(
                {Text(plan), Text(item), Text(kindS ? "S" : "M"), Text(Code("PLN", i % 4 + 1, 2))});
            int count = 1 + random.Below(2 * shape.RowsPerItem - 1);
            int day = random.Below(7);
            for (int r = 0; r < count; ++r) {
                // Mostly forward in time; now and then a second row on the same date.
                if (!random.OneIn(6))
                    day += 1 + random.Below(std::max(1, 2 * shape.Days / std::max(1, count)));
                planRows.Add(PlanRowValues(plan, i, group, r, day % shape.Days, random));
            }
        }
    }
}

} // namespace

std::string PlanNumber(int planIndex) {
    return Code("MRP04", planIndex + 1, 2);
}

// One generator runs through both steps, masters first, so a changed draw in WriteMasters alters
// every plan. Raising only Plans appends plans and leaves the earlier rows as they were.
void GenerateCompany(const TPlanShape& shape, const TStatementSink& sink) {
    TRandom random(shape.Seed);
    WriteMasters(shape, random, sink);
    WritePlans(shape, random, sink);
}
