// The multi-row form of a single-row INSERT statement, for writing many rows in one statement.
#include "platform/db/MultiRowInsert.h"

#include "platform/db/SqlToken.h"
#include "platform/rtl/Exceptions.h"

#include <string>
#include <vector>

namespace {

// The index of the "(" that opens the value list, or npos.
size_t ValueListOpen(const std::vector<TSqlToken>& tokens) {
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!IsWord(tokens[i], "values"))
            continue;
        size_t open = NextSignificant(tokens, i);
        if (open != std::string::npos && IsSymbol(tokens[open], "("))
            return open;
    }
    return std::string::npos;
}

} // namespace

AnsiString MultiRowInsertText(const AnsiString& rowInsert, int rows) {
    // The tokenizer splits an ANSI text as it does UTF-8: no double-byte character of the ANSI
    // code pages holds a quote or a colon byte.
    const std::vector<TSqlToken> tokens = TokenizeSql(rowInsert);
    const size_t open = ValueListOpen(tokens);
    const size_t close = open == std::string::npos ? open : MatchingParen(tokens, open);
    if (close == std::string::npos)
        throw EDatabaseError("No value list in the statement: " + rowInsert);
    std::string text;
    for (size_t i = 0; i < open; ++i)
        text += tokens[i].Text;
    for (int row = 1; row <= rows; ++row) {
        if (row > 1)
            text += ',';
        const std::string suffix = '_' + std::to_string(row);
        for (size_t i = open; i <= close; ++i)
            text += tokens[i].Text + (tokens[i].Kind == TSqlTokenKind::Parameter ? suffix : "");
    }
    for (size_t i = close + 1; i < tokens.size(); ++i)
        text += tokens[i].Text;
    return text;
}
