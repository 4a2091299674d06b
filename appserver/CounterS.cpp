// TCounterS: the counter service "CounterS.Class1", which answers named requests.
#include "appserver/CounterS.h"

#include "platform/db/SqlToken.h"

#include <algorithm>

namespace {

// The database name is pasted into the SQL text, so it may only be a plain identifier.
bool IsPlainIdentifier(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '@' || c == '#' || c == '$';
    });
}

// Element index of an array counted from its low bound; empty when the array has no such element.
Variant ElementOf(const Variant& array, int index) {
    if (!array.IsArray() || array.LowBound() + index > array.HighBound())
        return Variant();
    return array[array.LowBound() + index];
}

// A statement of the service's callers with its compared string values as parameters, so that
// the statements that differ only in those values share one prepared statement.
struct TStatementShape {
    AnsiString Text;
    std::vector<Variant> Values;
};

// The text of a complete string literal, its doubled quotes single; false when it is not
// complete (an unterminated literal runs to the end of the statement).
bool ReadLiteral(std::string_view literal, AnsiString& text) {
    text.clear();
    for (size_t i = 1; i < literal.size(); ++i) {
        if (literal[i] != '\'')
            text += literal[i];
        else if (i + 1 < literal.size() && literal[i + 1] == '\'')
            text += literal[++i];
        else
            return i + 1 == literal.size();
    }
    return false;
}

bool IsComparison(const TSqlToken& token) {
    static const char* const kOperators[] = {"=", "<>", "!=", "<", ">", "<=", ">="};
    return std::any_of(std::begin(kOperators), std::end(kOperators),
                       [&token](const char* op) { return IsSymbol(token, op); });
}

// Only literals that a comparison compares to become parameters: elsewhere (a select list, a
// GROUP BY) a value and a parameter need not mean the same. A statement that has parameters of
// its own is left as it is.
TStatementShape ShapeOf(const AnsiString& statement) {
    std::vector<TSqlToken> tokens = TokenizeSql(statement);
    TStatementShape shape;
    AnsiString value;
    for (size_t i = 0; i < tokens.size(); ++i) {
        TSqlToken& token = tokens[i];
        if (token.Kind == TSqlTokenKind::Parameter)
            return {statement, {}};
        size_t previous = PreviousSignificant(tokens, i);
        if (token.Kind != TSqlTokenKind::String || previous == std::string::npos ||
            !IsComparison(tokens[previous]) || !ReadLiteral(token.Text, value))
            continue;
        shape.Values.emplace_back(value);
        token.Text = ":CounterValue" + std::to_string(shape.Values.size());
    }
    shape.Text = JoinSqlTokens(tokens);
    return shape;
}

Variant RowsReply(const std::vector<std::vector<Variant>>& rows) {
    if (rows.empty())
        return Variant();
    std::vector<Variant> reply;
    for (const std::vector<Variant>& row : rows)
        reply.push_back(Variant::ArrayOf(row));
    return Variant::ArrayOf(std::move(reply));
}

} // namespace

TCounterS::TCounterS() {
    AddMethod("GetCounter", 3,
              [this](std::span<Variant> args) { return GetCounter(args[0], args[1], args[2]); });
}

Variant TCounterS::GetCounter(const Variant& requestName, const Variant& requestValue,
                              const Variant& context) {
    if (SameText(VarToStr(requestName), "SimpleSQL"))
        return SimpleSQL(requestValue, context);
    return Variant();
}

Variant TCounterS::SimpleSQL(const Variant& requestValue, const Variant& context) {
    AnsiString databaseName = VarToStr(ElementOf(context, 1));
    if (!IsPlainIdentifier(databaseName))
        return Variant();
    TStatementShape shape = ShapeOf(VarToStr(ElementOf(requestValue, 0)));
    return RowsReply(
        database_.Rows(ReplaceOutsideStrings(shape.Text, "$$", database_.TablePrefix(databaseName)),
                       shape.Values));
}
