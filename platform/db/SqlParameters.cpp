// The `:Name` parameter markers of an SQL text and their engine placeholders.
#include "platform/db/SqlParameters.h"

#include "platform/rtl/AnsiString.h"

#include <cstdint>
#include <unordered_map>

namespace {

// Names hashed with every ASCII letter in upper case and compared as SameText compares them, so
// that a statement with thousands of parameters (a multi-row INSERT) is read in linear time.
struct TFoldedHash {
    size_t operator()(std::string_view name) const { return FoldedNameHash(name); }
};
struct TSameName {
    bool operator()(std::string_view a, std::string_view b) const {
        return SameText(a, b, kCodePageUtf8);
    }
};
// The index of each name, by its first appearance.
using TNameIndex = std::unordered_map<std::string_view, int, TFoldedHash, TSameName>;

TNameIndex IndexNames(const std::vector<TSqlToken>& tokens, std::vector<std::string>* names) {
    TNameIndex index;
    for (const TSqlToken& token : tokens) {
        if (token.Kind != TSqlTokenKind::Parameter)
            continue;
        std::string_view name = std::string_view(token.Text).substr(1);
        if (index.emplace(name, static_cast<int>(index.size())).second && names != nullptr)
            names->emplace_back(name);
    }
    return index;
}

std::string Placeholder(TPlaceholderStyle style, int index) {
    switch (style) {
    case TPlaceholderStyle::Numbered:
        return '?' + std::to_string(index + 1);
    case TPlaceholderStyle::Dollar:
        return '$' + std::to_string(index + 1);
    case TPlaceholderStyle::Positional:
        break;
    }
    return "?";
}

} // namespace

size_t FoldedNameHash(std::string_view name) {
    uint64_t hash = 14695981039346656037ULL;
    for (char c : name) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 'a' && byte <= 'z')
            byte = static_cast<unsigned char>(byte - 'a' + 'A');
        hash = (hash ^ byte) * 1099511628211ULL;
    }
    return static_cast<size_t>(hash);
}

std::vector<std::string> ParameterNames(const std::vector<TSqlToken>& tokens) {
    std::vector<std::string> names;
    IndexNames(tokens, &names);
    return names;
}

std::vector<int> ReplaceParameters(std::vector<TSqlToken>& tokens, TPlaceholderStyle style) {
    // The names are copied out, since the tokens that hold them are replaced.
    const std::vector<std::string> nameList = ParameterNames(tokens);
    TNameIndex names;
    for (size_t i = 0; i < nameList.size(); ++i)
        names.emplace(nameList[i], static_cast<int>(i));
    std::vector<int> order;
    for (TSqlToken& token : tokens) {
        if (token.Kind != TSqlTokenKind::Parameter)
            continue;
        int index = names.at(std::string_view(token.Text).substr(1));
        order.push_back(index);
        token = {TSqlTokenKind::Symbol, Placeholder(style, index)};
    }
    return order;
}
