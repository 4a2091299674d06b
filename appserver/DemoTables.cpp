// The short tables that vantrel demo prints of what the planning summary wrote.
#include "appserver/DemoTables.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <algorithm>
#include <vector>

namespace {

// Prints a short extract of three summary tables of the first company. PrintSummaryTables sets up
// one database object and, for each entry of kViews, counts the table's rows, reads its first rows
// as text and prints them in aligned columns. The column names travel as row 0 of the same text
// table, so PrintRows measures and prints them like data.
constexpr int kShownRows = 5;

// Columns and Order go unchanged into the SELECT, so both must be valid SQL lists; Caption only
// reaches the output.
struct TSummaryView {
    const char* Table;
    const char* Caption;
    const char* Columns; // key columns first, then figures
    const char* Order;
};

const TSummaryView kViews[] = {
    {"MRPXA", "summary headers", "XA001, XA005, XA010, XA002, XA003, XA009", "XA010, XA001, XA005"},
    {"MRPXB",
     "item buckets; XB149-XB151 the months from DateFrom, XB131 and XB132 the BOMMF quantity and "
     "ratio",
     "XB001, XB002, XB003, XB005, XB149, XB150, XB151, XB131, XB132", "XB002, XB001, XB003, XB005"},
    {"MRPXG", "movements; XG004 the opening value, XG018 the closing value",
     "XG001, XG002, XG003, XG019, XG020, XG004, XG018", "XG019, XG001, XG002, XG020, XG003"},
};

using TTextRows = std::vector<std::vector<std::string>>;

// The column names of a view's list, then its first rows, as UTF-8 texts.
TTextRows ReadView(TDatabase& database, const std::string& company, const TSummaryView& view) {
    TQuery query(nullptr);
    query.SetDatabase(&database);
    // The two dots leave out the schema, as in "FROM company..MRPXA". Without the ORDER BY, TOP
    // could pick any five rows, and the extract could differ between runs.
    query.SQL().Add("SELECT TOP " + std::to_string(kShownRows) + " " + view.Columns + " FROM " +
                    company + ".." + view.Table + " ORDER BY " + view.Order);
    query.Open();
    // The one row made here takes the column names. PrintRows needs rows[0] even when the table is
    // empty.
    TTextRows rows(1);
    for (int i = 0; i < query.FieldCount(); ++i)
        rows[0].push_back(UpperCase(query.Fields(i)->FieldName()));
    for (; !query.Eof(); query.Next()) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int i = 0; i < query.FieldCount(); ++i)
            row.push_back(AnsiToUtf8(query.Fields(i)->AsString()));
    }
    return rows;
}

int RowCount(TDatabase& database, const std::string& company, const char* table) {
    TQuery query(nullptr);
    query.SetDatabase(&database);
    query.SQL().Add("SELECT COUNT(*) FROM " + company + ".." + table);
    query.Open();
    return query.Fields(0)->AsInteger();
}

// Characters of a UTF-8 text, for lining up the columns.
size_t TextWidth(const std::string& text) {
    // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). The three bytes E4
    // B8 AD count as one character, since only E4 passes the test.
    return std::count_if(text.begin(), text.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

void PrintRows(const TTextRows& rows, std::ostream& out) {
    // Sized from the header row, so no later row may have more columns; ReadView fills all rows
    // from the same field count.
    std::vector<size_t> widths(rows[0].size(), 0);
    for (const std::vector<std::string>& row : rows)
        for (size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], TextWidth(row[c]));
    for (const std::vector<std::string>& row : rows) {
        out << " ";
        for (size_t c = 0; c < row.size(); ++c) {
            out << " " << row[c];
            // The last column is not padded, which keeps trailing blanks off the line. The
            // unsigned subtraction cannot wrap, because widths[c] is the maximum over these same
            // rows.
            if (c + 1 < row.size())
                out << std::string(widths[c] - TextWidth(row[c]), ' ');
        }
        out << "\n";
    }
}

} // namespace

void PrintSummaryTables(const TInstallationSettings& settings, std::ostream& out) {
    TDatabase database(nullptr);
    database.SetAliasName(settings.AliasName);
    database.Params().Add("USER NAME=" + settings.DbUser);
    database.Params().Add("PASSWORD=" + settings.DbPassword);
    database.Params().Add("DATABASE NAME=" + settings.SystemDatabase);
    // Raises std::out_of_range when the settings name no company.
    const std::string& company = settings.Companies.at(0);
    for (const TSummaryView& view : kViews) {
        int count = RowCount(database, company, view.Table);
        out << "\n" << view.Table << " " << view.Caption << ": " << count << " rows\n";
        PrintRows(ReadView(database, company, view), out);
    }
}
