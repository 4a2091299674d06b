// The summary tables read back after a run and compared, column by column, with expected rows.
#include "tests/planning/SummaryTables.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

// ReadTable keeps the columns whose names begin with Prefix, and both KeyOf overloads join the
// texts of the Key columns, in the order given here, into the text by which read and expected rows
// are matched.
struct TSummaryTable {
    std::string Name;
    std::string Prefix; // the table's own columns begin with it
    std::vector<std::string> Key;
};

const TSummaryTable kMrpxa{"MRPXA", "XA", {"XA001", "XA005", "XA010"}};
const TSummaryTable kMrpxb{"MRPXB", "XB", {"XB001", "XB002", "XB003", "XB005"}};
const TSummaryTable kMrpxg{"MRPXG", "XG", {"XG001", "XG002", "XG003", "XG019", "XG020"}};

// One value as read: its text (UTF-8) and the text of its kind's empty value.
struct TCell {
    std::string Text;
    // ExpectRow compares with this text when the expected row does not name the column.
    std::string Empty;
};
// The table's own columns of one row, in column order.
using TReadRow = std::vector<std::pair<std::string, TCell>>;
// Column -> value of an expected row.
using TExpectedRow = std::map<std::string, std::string>;

const TSummaryTable& TableNamed(const std::string& name) {
    for (const TSummaryTable* table : {&kMrpxa, &kMrpxb, &kMrpxg})
        if (table->Name == name)
            return *table;
    throw std::invalid_argument("not a summary table: " + name);
}

// Logs in with a database object of its own on each call. The SELECT has no ORDER BY, so the rows
// come in no promised order; both callers sort them by putting them into a map under KeyOf.
std::vector<TReadRow> ReadTable(const TBatchSite& site, const TSummaryTable& table) {
    TDatabase database(nullptr);
    site.LogIn(database);
    TQuery query(nullptr);
    query.SetDatabase(&database);
    query.SQL().Add("SELECT * FROM COMP01.." + table.Name);
    query.Open();
    std::vector<TReadRow> rows;
    for (; !query.Eof(); query.Next()) {
        TReadRow row;
        for (int i = 0; i < query.FieldCount(); ++i) {
            const TField* field = query.Fields(i);
            // The prefixes are upper case, while an engine such as PostgreSQL folds unquoted names
            // to lower case. Columns without the prefix, such as FLAG in MRPXG, are dropped and
            // thus never compared.
            std::string name = UpperCase(field->FieldName());
            if (name.starts_with(table.Prefix))
                row.push_back(
                    {name, {AnsiToUtf8(field->AsString()), field->Value().IsNumeric() ? "0" : ""}});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

const TCell* FindCell(const TReadRow& row, const std::string& column) {
    for (const auto& [name, cell] : row)
        if (name == column)
            return &cell;
    return nullptr;
}

// A step-1 item row of MRPXB gives "MRP0401|1|G1|A100". A key column the table lacks shows as "?".
// The bar is added once the key has text, in the same way as in the overload for expected rows, so
// that equal values give equal keys.
std::string KeyOf(const TSummaryTable& table, const TReadRow& row) {
    std::string key;
    for (const std::string& column : table.Key) {
        const TCell* cell = FindCell(row, column);
        key += (key.empty() ? "" : "|") + (cell != nullptr ? cell->Text : "?");
    }
    return key;
}

// A key column the test left out counts as empty text, so such a row matches a read row whose
// column is empty.
std::string KeyOf(const TSummaryTable& table, const TExpectedRow& row) {
    std::string key;
    for (const std::string& column : table.Key) {
        auto found = row.find(column);
        key += (key.empty() ? "" : "|") + (found != row.end() ? found->second : "");
    }
    return key;
}

// Blanks part the words, so a value cannot hold one. The first "=" ends the column name: "XA006="
// sets XA006 to the empty text, and a further "=" belongs to the value.
TExpectedRow ParseRow(const TRowText& text) {
    TExpectedRow row;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        size_t equals = word.find('=');
        if (equals == std::string::npos)
            throw std::invalid_argument("not a column=value word: " + word);
        row[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return row;
}

// Takes either of ExpectTable's maps. They are sorted by key, so the two lists compare equal
// whatever order the rows were read in.
template <class TRows>
std::vector<std::string> KeysOf(const TRows& rows) {
    std::vector<std::string> keys;
    for (const auto& entry : rows)
        keys.push_back(entry.first);
    return keys;
}

// Compares texts, not numbers: an expected "2.50" does not match a column read as "2.5". The
// checks do not stop the test, so one run reports each differing column.
void ExpectRow(const TSummaryTable& table, const std::string& key, const TReadRow& actual,
               const TExpectedRow& expected) {
    for (const auto& [column, cell] : actual) {
        auto wanted = expected.find(column);
        EXPECT_EQ(cell.Text, wanted != expected.end() ? wanted->second : cell.Empty)
            << table.Name << " [" << key << "] " << column;
    }
    // The loop above walks the table's columns and would pass over a misspelt name in the expected
    // row; this one reports it.
    for (const auto& entry : expected)
        EXPECT_NE(FindCell(actual, entry.first), nullptr)
            << table.Name << " has no column " << entry.first;
}

void ExpectTable(const TBatchSite& site, const TSummaryTable& table,
                 const std::vector<TRowText>& expectedRows) {
    std::map<std::string, TReadRow> actual;
    for (TReadRow& row : ReadTable(site, table))
        actual[KeyOf(table, row)] = std::move(row);
    std::map<std::string, TExpectedRow> expected;
    for (const TRowText& text : expectedRows) {
        TExpectedRow row = ParseRow(text);
        EXPECT_TRUE(expected.emplace(KeyOf(table, row), row).second)
            << "two expected " << table.Name << " rows with one key: " << text;
    }
    // Missing and surplus rows both show up here; the loop below compares just the rows found on
    // both sides.
    EXPECT_EQ(KeysOf(actual), KeysOf(expected)) << table.Name << " rows by key";
    for (const auto& [key, row] : expected) {
        auto found = actual.find(key);
        if (found != actual.end())
            ExpectRow(table, key, found->second, row);
    }
}

} // namespace

void ExpectSummaryRows(const TBatchSite& site, const TSummaryRows& expected) {
    ExpectTable(site, kMrpxa, expected.Mrpxa);
    ExpectTable(site, kMrpxb, expected.Mrpxb);
    ExpectTable(site, kMrpxg, expected.Mrpxg);
}

// Key order is the order of the key texts, so "10" comes before "2". A name other than the three
// tables raises std::invalid_argument.
std::vector<std::vector<std::string>> SummaryTableTexts(const TBatchSite& site,
                                                        const std::string& table) {
    const TSummaryTable& summary = TableNamed(table);
    std::map<std::string, std::vector<std::string>> byKey;
    for (const TReadRow& row : ReadTable(site, summary)) {
        std::vector<std::string>& texts = byKey[KeyOf(summary, row)];
        for (const auto& entry : row)
            texts.push_back(entry.second.Text);
    }
    std::vector<std::vector<std::string>> rows;
    for (auto& entry : byKey)
        rows.push_back(std::move(entry.second));
    return rows;
}
