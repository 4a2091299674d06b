// TPlanRow: the INSERT statements of a test's plan rows and of their items' master rows.
#include "tests/planning/PlanFixture.h"

#include "platform/rtl/Variant.h"

#include <set>
#include <utility>

namespace {

// Wraps the value as it stands, so fixture values must not contain a single quote, which would end
// the literal early. An empty value still gives the two quotes.
std::string Text(const std::string& value) {
    return "'" + value + "'";
}

std::string Number(double value) {
    return FloatToStr(value);
}

// TB003 as four digits, so that the rows sort as numbered.
std::string Sequence(int number) {
    // The number must stay below 10000: with five digits the unsigned 4 - size wraps round and the
    // string constructor throws. 7 becomes "0007" and 1234 stays unpadded.
    std::string digits = std::to_string(number);
    return std::string(4 - digits.size(), '0') + digits;
}

// A statement of one row: INSERT INTO table (columns) VALUES (values);
std::string Insert(const char* table, const char* columns, const std::vector<std::string>& values) {
    // The empty list marks the first value, which takes no comma. This relies on no value being an
    // empty string, and Text gives at least its two quotes.
    std::string list;
    for (const std::string& value : values)
        list += (list.empty() ? "" : ", ") + value;
    return std::string("INSERT INTO ") + table + " (" + columns + ") VALUES (" + list + ");\n";
}

// KBMMA.MA005 and KBMMJ.MJ001 must get the same "J" key, since it is what ties the item to its
// MJ003. Call it once per item; PlanScript sees to that.
std::string ItemMasters(const std::string& item) {
    return Insert("INVMB", "MB001, MB004, MB010, MB011, MB017, MB068",
                  {Text(item), Text("U" + item), Text(item), Text("01"), Text("W" + item),
                   Text("P" + item)}) +
           Insert("KBMMA", "MA001, MA005, MA029",
                  {Text(item), Text("J" + item), Text("L" + item)}) +
           Insert("KBMMJ", "MJ001, MJ003", {Text("J" + item), Text("M" + item)}) +
           Insert("BOMMC", "MC001, MC005", {Text(item), Text("C" + item)});
}

// The values are matched to the columns by position alone: 5 leading values, the 13 movements and
// 5 trailing ones make the 23 columns listed. A column added to the list needs its value at the
// same place.
std::string PlanRowInsert(const TPlanRow& row, int sequence) {
    std::vector<std::string> values = {Text(row.Plan), Text(row.Item), Text(Sequence(sequence)),
                                       Text(row.Date), Number(row.Opening)};
    for (double movement : row.Movements)
        values.push_back(Number(movement));
    values.insert(values.end(), {Text("R" + row.Item), Number(row.Quantity), Text(row.Group),
                                 Text(row.Group.empty() ? "" : "N" + row.Group), Text(row.Tb029)});
    return Insert("MRPTB",
                  "TB001, TB002, TB003, TB005, TB006, TB007, TB008, TB009, TB010, TB011, TB012, "
                  "TB013, TB014, TB015, TB016, TB017, TB018, TB019, TB021, TB022, TB025, TB026, "
                  "TB029",
                  values);
}

} // namespace

// Works in two passes, masters and plan items first and then the plan rows. Rows of A100, B200 and
// A100 give two sets of masters, two MRPTA rows and MRPTB rows "0001" to "0003"; the numbering
// runs on across items and plans.
std::string PlanScript(const std::vector<TPlanRow>& rows) {
    std::string script;
    std::set<std::string> items;
    std::set<std::pair<std::string, std::string>> planItems;
    for (const TPlanRow& row : rows) {
        // insert().second is true only for a code not seen before, so repeated items add no
        // duplicate master rows. The plan item has its own set because one item may occur in
        // several plans, each needing an MRPTA row.
        if (items.insert(row.Item).second)
            script += ItemMasters(row.Item);
        if (planItems.insert({row.Plan, row.Item}).second)
            script +=
                Insert("MRPTA", "TA001, TA002, TA003, TA004",
                       {Text(row.Plan), Text(row.Item), Text(row.Kind), Text("T" + row.Item)});
    }
    int sequence = 0;
    for (const TPlanRow& row : rows)
        script += PlanRowInsert(row, ++sequence);
    return script;
}
