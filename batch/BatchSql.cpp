// TdmBatch: SQL text services: table-prefix resolution, audit columns and parameter binding.
#include "batch/BaseBatchSD.h"

#include "lib/FixedText.h"
#include "lib/LibSys.h"
#include "platform/db/SqlToken.h"
#include "platform/os/MessageBox.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <span>

namespace {

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when text holds upperWord, its letters compared in upper case.
bool ContainsUpper(std::string_view text, std::string_view upperWord) {
    auto found = std::search(text.begin(), text.end(), upperWord.begin(), upperWord.end(),
                             [](char a, char b) { return UpperAscii(a) == b; });
    return found != text.end();
}

// True when the first word of the text that the lines make (each line followed by a line
// break; leading blanks and control characters skipped; the word ends at the first blank)
// holds upperWord in upper case. The lines are read in place: ExecParamSQL asks this once per
// row, and only a word that runs over a line break is copied.
bool FirstWordContains(std::span<const AnsiString> lines, std::string_view upperWord) {
    AnsiString spanning;
    bool started = false;
    for (const AnsiString& line : lines) {
        size_t begin = 0;
        if (!started) {
            while (begin < line.size() && static_cast<unsigned char>(line[begin]) <= ' ')
                ++begin;
            if (begin == line.size())
                continue;
            started = true;
        }
        size_t end = line.find(' ', begin);
        std::string_view piece = std::string_view(line).substr(begin, end - begin);
        if (end != AnsiString::npos && spanning.empty())
            return ContainsUpper(piece, upperWord);
        spanning += piece;
        if (end != AnsiString::npos)
            return ContainsUpper(spanning, upperWord);
        spanning += kLineBreak;
    }
    return ContainsUpper(spanning, upperWord);
}

bool FirstWordContains(const AnsiString& statement, std::string_view upperWord) {
    return FirstWordContains(std::span<const AnsiString>(&statement, 1), upperWord);
}

// The override when it is not blank, else the default.
const AnsiString& AuditValue(const AnsiString& override, const AnsiString& defaultValue) {
    return TrimView(override).empty() ? defaultValue : override;
}

// The n-th (0-based) blank-separated word of text.
std::string_view WordAt(std::string_view text, int n) {
    size_t pos = 0;
    for (int i = 0;; ++i) {
        pos = text.find_first_not_of(' ', pos);
        if (pos == std::string_view::npos)
            return {};
        size_t end = std::min(text.find(' ', pos), text.size());
        if (i == n)
            return text.substr(pos, end - pos);
        pos = end;
    }
}

// Splits text at the first occurrence of separator into the parts before and after it; without
// one, the whole text is the head.
std::pair<std::string_view, std::string_view> SplitAt(std::string_view text,
                                                      std::string_view separator) {
    size_t pos = text.find(separator);
    if (pos == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, pos), text.substr(pos + separator.size())};
}

// The FLAG change counter of an UPDATE: SQL Server counts 1 to 999, Oracle (and DB2) 0 to 999.
AnsiString FlagAssignment(uint8_t dbKind, std::string_view table) {
    if (dbKind == 1 || dbKind == 2)
        return " FLAG=MOD(" + AnsiString(table) + ".FLAG+1,1000), ";
    return " FLAG=(convert(int," + AnsiString(table) + ".FLAG))%999+1,";
}

void BindValue(TParam& param, const Variant& value) {
    // A value already of the kind its parameter binds is copied as it is, the common case of a
    // row of values bound per record.
    switch (value.Type()) {
    case varInteger:
        param.BindAs(ftInteger, value);
        return;
    case varDouble:
        param.BindAs(ftFloat, value);
        return;
    case varString:
        param.BindAs(ftString, value);
        return;
    case varSmallint:
    case varByte:
        param.SetAsInteger(value.AsInteger());
        return;
    case varSingle:
    case varCurrency:
        param.SetAsFloat(value.AsDouble());
        return;
    case varDate:
        param.SetAsDateTime(value.AsDate());
        return;
    default:
        param.SetAsString(value.AsString());
    }
}

} // namespace

AnsiString TdmBatch::TablePrefix(const AnsiString& qualifier) const {
    if (TrimView(qualifier).empty())
        return {};
    if (!IsPlainDatabaseName(qualifier))
        throw EDatabaseError(AnsiString(kInvalidDataBaseName));
    return qualifier + (DBKind == 1 || DBKind == 2 ? "." : "..");
}

void TdmBatch::ResolveQueryPrefix(TQuery& query, const AnsiString& qualifier) const {
    TStringList& sql = query.SQL();
    auto holdsPrefix = [](const AnsiString& line) { return line.find("$$") != AnsiString::npos; };
    if (std::none_of(sql.Lines().begin(), sql.Lines().end(), holdsPrefix))
        return;
    AnsiString prefix = TablePrefix(qualifier);
    sql.BeginUpdate();
    for (int i = 0; i < sql.Count(); ++i)
        if (holdsPrefix(sql[i]))
            sql.SetString(i, Trim(ReplaceOutsideStrings(sql[i], "$$", prefix)));
    sql.EndUpdate();
}

void TdmBatch::ResolveTablePrefix(const AnsiString& componentName) {
    bool all = SameText(componentName, "All");
    for (TComponent* component : ComponentList()) {
        auto* query = dynamic_cast<TQuery*>(component);
        if (query == nullptr || (!all && !SameText(query->Name(), componentName)))
            continue;
        ResolveQueryPrefix(*query, DataBaseName);
        if (!all)
            return;
    }
}

bool TdmBatch::PrepareSQL(TQuery* query, const AnsiString& statement) {
    bool changesRows =
        FirstWordContains(statement, "INSERT") || FirstWordContains(statement, "UPDATE");
    const AnsiString text = changesRows && AddAuditFields ? AddAuditColumns(statement) : statement;
    query->Close();
    TStringList& sql = query->SQL();
    sql.BeginUpdate();
    sql.Clear();
    sql.Add(text);
    sql.EndUpdate();
    query->Prepare();
    return true;
}

AnsiString TdmBatch::AddAuditColumns(const AnsiString& statement) const {
    const AnsiString trimmed = Trim(statement);
    const AnsiString company = QuotedStr(AuditValue(AuditCompany, CompanyID));
    const AnsiString user = QuotedStr(AuditValue(AuditUser, UserID));
    const AnsiString group = QuotedStr(AuditValue(AuditGroup, UserGroup));
    const AnsiString date = QuotedStr(AuditValue(AuditDate, TodayText));

    if (FirstWordContains(trimmed, "UPDATE")) {
        auto [head, rest] = SplitAt(trimmed, " SET ");
        std::string_view table = TrimView(WordAt(head, 1));
        return AnsiString(head) + " SET COMPANY=" + company + ", MODIFIER=" + user +
               ", MODI_DATE=" + date + ", " + FlagAssignment(DBKind, table) + AnsiString(rest);
    }

    auto [columns, rest] = SplitAt(trimmed, ")");
    const AnsiString head = AnsiString(columns) + ",COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG)";
    const AnsiString values = "," + company + "," + user + "," + group + "," + date + ",1";
    if (rest.find("FROM") != std::string_view::npos) {
        auto [selectList, tail] = SplitAt(rest, "FROM");
        return head + AnsiString(selectList) + values + " FROM " + AnsiString(tail);
    }
    auto [valueList, tail] = SplitAt(rest, ")");
    return head + AnsiString(valueList) + values + ")" + AnsiString(tail);
}

bool TdmBatch::ExecParamSQL(TQuery* query, const Variant& values) {
    if (!BindParamValues(query, values))
        return false;
    if (FirstWordContains(query->SQL().Lines(), "SELECT"))
        query->Open();
    else
        query->ExecSQL();
    return true;
}

bool TdmBatch::ExecParamSQLQueued(TQuery* query, const Variant& values,
                                  const TQueuedOutcome& outcome) {
    if (!BindParamValues(query, values))
        return false;
    query->ExecSQLQueued(outcome);
    return true;
}

bool TdmBatch::BindParamValues(TQuery* query, const Variant& values) {
    TParams& params = query->Params();
    const int count = params.Count();
    if (values.HighBound() + 1 < count) {
        ShowMessageBox(FixedText("注意 !! Sql 参数值传不够 ....."));
        return false;
    }
    query->Close();
    query->UnPrepare();
    for (int i = 0; i < count; ++i)
        BindValue(params[i], values[i]);
    return true;
}
