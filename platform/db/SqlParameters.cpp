// The `:Name` parameter markers of an SQL text and their engine placeholders.
#include "platform/db/SqlParameters.h"

#include "platform/rtl/AnsiString.h"

#include <algorithm>

namespace {

// Finds parameter markers by token kind, so the tokenizer alone decides what counts as one. Both
// public functions number the names through the same list, which keeps a placeholder's number in
// step with the name's place in ParameterNames. In "a = :X or b = :y or c = :x" the names are X
// and y and the order is 0, 1, 0, written as ?1, ?2, ?1 or as three plain ? marks.
int IndexOfName(const std::vector<std::string>& names, std::string_view name) {
    auto found = std::find_if(names.begin(), names.end(),
                              [&](const auto& n) { return SameText(n, name, kCodePageUtf8); });
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::string Placeholder(TPlaceholderStyle style, int index) {
    switch (style) {
    case TPlaceholderStyle::Numbered:
        return "?" + std::to_string(index + 1);
    case TPlaceholderStyle::Dollar:
        return "$" + std::to_string(index + 1);
    case TPlaceholderStyle::Positional:
        break;
    }
    return "?";
}

} // namespace

std::vector<std::string> ParameterNames(const std::vector<TSqlToken>& tokens) {
    std::vector<std::string> names;
    for (const TSqlToken& token : tokens) {
        if (token.Kind != TSqlTokenKind::Parameter)
            continue;
        std::string_view name = std::string_view(token.Text).substr(1);
        // The first spelling of a name is the one kept.
        if (IndexOfName(names, name) < 0)
            names.emplace_back(name);
    }
    return names;
}

std::vector<int> ReplaceParameters(std::vector<TSqlToken>& tokens, TPlaceholderStyle style) {
    // The names must be collected before the loop, which turns the markers into symbols that
    // ParameterNames would no longer find.
    std::vector<std::string> names = ParameterNames(tokens);
    std::vector<int> order;
    for (TSqlToken& token : tokens) {
        if (token.Kind != TSqlTokenKind::Parameter)
            continue;
        int index = IndexOfName(names, std::string_view(token.Text).substr(1));
        order.push_back(index);
        token = {TSqlTokenKind::Symbol, Placeholder(style, index)};
    }
    return order;
}
