// The numbered placeholders $1, $2, ... of a statement, found by the SQL tokenizer.
#include "platform/db/NumberedParameters.h"

#include "platform/db/SqlToken.h"

#include <algorithm>

namespace {

bool IsDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string RenumberedParameters(std::string_view sql, std::string_view prefix) {
    // The tokenizer gives a placeholder as the symbol "$" and the number after it.
    const std::vector<TSqlToken> tokens = TokenizeSql(sql);
    std::string text;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (IsSymbol(tokens[i], "$") && i + 1 < tokens.size() &&
            tokens[i + 1].Kind == TSqlTokenKind::Number && IsDigits(tokens[i + 1].Text)) {
            text += prefix;
            text += tokens[++i].Text;
            continue;
        }
        text += tokens[i].Text;
    }
    return text;
}

bool HoldsNoStatement(std::string_view sql) {
    const std::vector<TSqlToken> tokens = TokenizeSql(sql);
    return std::all_of(tokens.begin(), tokens.end(),
                       [](const TSqlToken& token) { return IsInsignificant(token); });
}
