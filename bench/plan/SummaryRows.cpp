// SummaryRowTexts: the rows of the benchmark's summary tables as texts, to compare runs with.
#include "bench/plan/SummaryRows.h"

#include "lib/VantrelINI.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/ValueText.h"

#include <cstdio>
#include <stdexcept>

namespace {

// Reads the three summary tables through the database layer and turns each row into one line of
// text. The table list drives it: name, column prefix, column count and sort key give the SELECT,
// whose rows are made into texts, masked where a header may differ between engines, and joined. A
// second query on the same database, kept for the whole pass, decides which headers are masked.
struct TSummaryTable {
    const char* Name;
    const char* Prefix;
    int Columns;
    const char* Key;
};
// Each key gives the ORDER BY. It leaves out XA004 and XA006, the columns that may be masked, so a
// differing choice there cannot move a header to another place.
const TSummaryTable kTables[] = {{"MRPXA", "XA", 156, "XA001,XA005,XA010"},
                                 {"MRPXB", "XB", 151, "XB001,XB002,XB003,XB005"},
                                 {"MRPXG", "XG", 21, "XG001,XG002,XG003,XG019,XG020"}};

// Columns XA004, XA005, XA006 and XA010 of MRPXA: fields 4, 5, 6 and 10 of a row's texts (the
// table's name is field 0).
constexpr size_t kTa004 = 4, kTb025 = 5, kTb026 = 6, kStep = 10;
const char kCandidate[] = "(candidate)";

// Numbers the columns from 1 with three digits, as in "XA001,XA002" up to "XA156". As the caller
// selects the table's name before them, column n becomes field n.
std::string ColumnList(const TSummaryTable& table) {
    std::string list;
    for (int c = 1; c <= table.Columns; ++c) {
        char name[16];
        // The buffer holds the longest text.
        (void)std::snprintf(name, sizeof name, "%s%03d", table.Prefix, c);
        list += c > 1 ? "," : "";
        list += name;
    }
    return list;
}

// Takes the alias, user, password and database name from columns 0, 1, 2 and 4 of the first
// settings row; it must run before a query uses the database.
void LogIn(TDatabase& database) {
    TVantrelIniS config;
    if (!config.ErrorCode.empty() || !config.DBSettings.IsArray())
        throw std::runtime_error("the installation's configuration names no database (" +
                                 config.ErrorCode + ")");
    database.SetAliasName(config.DBSettings.At({0, 0}).AsString());
    database.Params().Add("USER NAME=" + config.DBSettings.At({0, 1}).AsString());
    database.Params().Add("PASSWORD=" + config.DBSettings.At({0, 2}).AsString());
    database.Params().Add("DATABASE NAME=" + config.DBSettings.At({0, 4}).AsString());
}

// Whether the header's TA004 and TB026 (texts of the ANSI code page) are a row of the job's
// header query for its group.
bool IsHeaderCandidate(TQuery& candidates, const std::vector<std::string>& header) {
    // The one query object serves every header, so the previous result is closed before new
    // parameters are set.
    candidates.Close();
    candidates.ParamByName("TB001")->SetAsString(header[1]);
    candidates.ParamByName("TB025")->SetAsString(header[kTb025]);
    candidates.ParamByName("TA004")->SetAsString(header[kTa004]);
    candidates.ParamByName("TB026")->SetAsString(header[kTb026]);
    candidates.Open();
    return !candidates.Eof();
}

// The separator depends on the line being non-empty, which works because the first field is the
// table's name: later empty fields still get their own "|". Conversion to UTF-8 waits until here
// because the candidate query needs the ANSI texts.
std::string Joined(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) {
        line += line.empty() ? "" : "|";
        line += AnsiToUtf8(field);
    }
    return line;
}

} // namespace

std::vector<std::string> SummaryRowTexts() {
    TDatabase database(nullptr);
    LogIn(database);
    TQuery candidates(nullptr);
    candidates.SetDatabase(&database);
    candidates.SQL().SetText("SELECT TB001 FROM COMP01..MRPTB AS MRPTB INNER JOIN COMP01..MRPTA "
                             "AS MRPTA ON TA001=TB001 AND TA002=TB002 WHERE TB001=:TB001 AND "
                             "TB025=:TB025 AND TA003='M' AND TA004=:TA004 AND TB026=:TB026");
    std::vector<std::string> rows;
    for (const TSummaryTable& table : kTables) {
        TQuery query(nullptr);
        query.SetDatabase(&database);
        query.SQL().SetText("SELECT '" + std::string(table.Name) + "'," + ColumnList(table) +
                            " FROM COMP01.." + table.Name + " ORDER BY " + table.Key);
        for (query.Open(); !query.Eof(); query.Next()) {
            std::vector<std::string> fields;
            for (int i = 0; i < query.FieldCount(); ++i) {
                const Variant& value = query.Fields(i)->Value();
                fields.push_back(value.IsNumeric() ? SqlFloatText(value.AsDouble())
                                                   : value.AsString());
            }
            // Just step-1 headers are looked up; the table test comes first because field 10 means
            // something else in the other tables.
            if (fields[0] == "MRPXA" && fields[kStep] == "1" &&
                IsHeaderCandidate(candidates, fields))
                fields[kTa004] = fields[kTb026] = kCandidate;
            rows.push_back(Joined(fields));
        }
    }
    return rows;
}
