// TSqlDialect: turns a statement of the suite's SQL into the text an engine runs.
#include "platform/db/Dialect.h"

#include <algorithm>

namespace {

bool HasUpperCase(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace

AnsiString TEngineSql::ColumnName(std::string_view engineName) const {
    // An engine that folds unquoted names can only report a capital letter for a quoted name, so
    // that spelling is already exact.
    if (!FoldsNames || HasUpperCase(engineName))
        return Utf8ToAnsi(engineName);
    auto spelling = ColumnSpellings.find(std::string(engineName));
    if (spelling != ColumnSpellings.end())
        return Utf8ToAnsi(spelling->second);
    return Utf8ToAnsi(UpperCase(engineName, kCodePageUtf8));
}

TEngineSql FinishTranslation(std::vector<TSqlToken> tokens, TPlaceholderStyle style) {
    TEngineSql result;
    // The parameters are counted before ReplaceParameters rewrites their tokens, and the text is
    // joined afterwards so that it holds the placeholders. FoldsNames and ColumnSpellings keep
    // their defaults here.
    result.ParamCount = static_cast<int>(ParameterNames(tokens).size());
    result.Placeholders = ReplaceParameters(tokens, style);
    result.Text = JoinSqlTokens(tokens);
    return result;
}
