// Token rewrites that turn the suite's SQL Server constructs into standard SQL.
#include "platform/db/SqlRewrite.h"

#include "platform/rtl/AnsiString.h"

namespace {

// Edits a statement's token list in place, one construct per public function, and leaves a
// construct that does not fit the expected pattern as it was written. Matching mostly steps over
// blanks and comments with NextSignificant and PreviousSignificant, which give npos at the ends of
// the list. Positions are plain indexes, so each insertion or removal shifts those behind it, and
// the order of edits and the place where a loop goes on depend on that.
constexpr size_t npos = std::string_view::npos;

using TokenList = std::vector<TSqlToken>;

TSqlToken Word(std::string text) {
    return {TSqlTokenKind::Word, std::move(text)};
}
TSqlToken Symbol(std::string text) {
    return {TSqlTokenKind::Symbol, std::move(text)};
}
TSqlToken Blank() {
    return {TSqlTokenKind::Blank, " "};
}

bool IsName(const TSqlToken& token) {
    return token.Kind == TSqlTokenKind::Word || token.Kind == TSqlTokenKind::QuotedName;
}

// The tokens of [from, to) without blanks and comments at either end.
TokenList Trimmed(const TokenList& tokens, size_t from, size_t to) {
    while (from < to && IsInsignificant(tokens[from]))
        ++from;
    while (to > from && IsInsignificant(tokens[to - 1]))
        --to;
    return TokenList(tokens.begin() + static_cast<std::ptrdiff_t>(from),
                     tokens.begin() + static_cast<std::ptrdiff_t>(to));
}

// The replacement must be a separate list, not tokens itself. Indexes below from stay valid; those
// from to onwards shift by the difference in length.
void Replace(TokenList& tokens, size_t from, size_t to, const TokenList& replacement) {
    auto first = tokens.begin() + static_cast<std::ptrdiff_t>(from);
    tokens.erase(first, tokens.begin() + static_cast<std::ptrdiff_t>(to));
    tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(from), replacement.begin(),
                  replacement.end());
}

// Whether two tokens written side by side would read as one: a name, a number, a literal or a
// variable right against another ("''" before "'SQLite '" would become one literal).
bool WouldJoin(const TSqlToken& left, const TSqlToken& right) {
    auto joins = [](const TSqlToken& token) {
        return !IsInsignificant(token) && token.Kind != TSqlTokenKind::Symbol;
    };
    return joins(left) && joins(right);
}

// Replace, with a blank on either side where the replacement would run into its neighbour;
// returns how many tokens went in.
size_t ReplaceApart(TokenList& tokens, size_t from, size_t to, TokenList replacement) {
    if (to < tokens.size() && WouldJoin(replacement.back(), tokens[to]))
        replacement.push_back(Blank());
    if (from > 0 && WouldJoin(tokens[from - 1], replacement.front()))
        replacement.insert(replacement.begin(), Blank());
    Replace(tokens, from, to, replacement);
    return replacement.size();
}

// The commas that separate the arguments of the parenthesis pair (open, close).
std::vector<size_t> TopLevelCommas(const TokenList& tokens, size_t open, size_t close) {
    // Depth starts at 0 inside the opening parenthesis, so in "(decimal(10, 2), x)" the comma
    // between 10 and 2 is skipped and one comma is returned.
    std::vector<size_t> commas;
    int depth = 0;
    for (size_t i = open + 1; i < close; ++i) {
        if (IsSymbol(tokens[i], "("))
            ++depth;
        else if (IsSymbol(tokens[i], ")"))
            --depth;
        else if (depth == 0 && IsSymbol(tokens[i], ","))
            commas.push_back(i);
    }
    return commas;
}

// Where the SELECT at index ends: its enclosing ")" or ";", or the end of the text.
size_t SelectEnd(const TokenList& tokens, size_t select) {
    int depth = 0;
    for (size_t i = select + 1; i < tokens.size(); ++i) {
        if (IsSymbol(tokens[i], "("))
            ++depth;
        else if (IsSymbol(tokens[i], ")") && depth-- == 0)
            return i;
        else if (depth == 0 && IsSymbol(tokens[i], ";"))
            return i;
    }
    return tokens.size();
}

// The row count of `TOP n` or `TOP (n)` at index top, with the index of its last token.
bool ReadTopCount(const TokenList& tokens, size_t top, std::string& count, size_t& last) {
    // Only a literal number is accepted as the count. For a variable or an expression the result
    // is false, and RewriteTop then leaves the TOP in place.
    size_t i = NextSignificant(tokens, top);
    if (i != npos && tokens[i].Kind == TSqlTokenKind::Number) {
        count = tokens[i].Text;
        last = i;
        return true;
    }
    if (i == npos || !IsSymbol(tokens[i], "("))
        return false;
    size_t number = NextSignificant(tokens, i);
    size_t close = number == npos ? npos : NextSignificant(tokens, number);
    if (close == npos || tokens[number].Kind != TSqlTokenKind::Number ||
        !IsSymbol(tokens[close], ")"))
        return false;
    count = tokens[number].Text;
    last = close;
    return true;
}

} // namespace

// Turns "Main..Orders" into "S.Orders", where S is what schemaFor gives for Main. The four tokens
// must be adjacent, and the qualifier must be an unquoted word, while the name after the dots may
// be quoted.
void RewriteDatabaseQualifiers(TokenList& tokens,
                               const std::function<std::string(const std::string&)>& schemaFor) {
    for (size_t i = 0; i + 3 < tokens.size(); ++i) {
        if (tokens[i].Kind != TSqlTokenKind::Word || !IsSymbol(tokens[i + 1], ".") ||
            !IsSymbol(tokens[i + 2], ".") || !IsName(tokens[i + 3]))
            continue;
        tokens[i].Text = schemaFor(tokens[i].Text);
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i + 2));
    }
}

// Moves the count to the end of its own SELECT: "SELECT TOP 5 a FROM t" becomes "SELECT a FROM t
// LIMIT 5", apart from spare blanks. The loop then goes on with the next token, so SELECTs nested
// inside are handled in their turn, each with its own end.
void RewriteTop(TokenList& tokens) {
    for (size_t select = 0; select < tokens.size(); ++select) {
        if (!IsWord(tokens[select], "SELECT"))
            continue;
        size_t top = NextSignificant(tokens, select);
        if (top != npos && (IsWord(tokens[top], "DISTINCT") || IsWord(tokens[top], "ALL")))
            top = NextSignificant(tokens, top);
        std::string count;
        size_t last = 0;
        if (top == npos || !IsWord(tokens[top], "TOP") || !ReadTopCount(tokens, top, count, last))
            continue;
        // The limit goes before the comments that close the SELECT: after one it would be part
        // of the comment.
        size_t end = SelectEnd(tokens, select);
        // Walks back over trailing blanks and comments and ends before the earliest of those
        // comments. It stops at the latest at the TOP count, which is a significant token.
        for (size_t i = end; IsInsignificant(tokens[i - 1]); --i)
            if (tokens[i - 1].Kind == TSqlTokenKind::Comment)
                end = i - 1;
        // Inserting first keeps top and last valid, as both lie before end; erasing first would
        // shift end.
        tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(end),
                      {Blank(), Word("LIMIT"), Blank(), {TSqlTokenKind::Number, count}});
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(top),
                     tokens.begin() + static_cast<std::ptrdiff_t>(last + 1));
    }
}

void RewriteVersion(TokenList& tokens, std::string_view versionExpression) {
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].Kind != TSqlTokenKind::Variable || !SameText(tokens[i].Text, "@@version"))
            continue;
        TokenList expression = TokenizeSql(versionExpression);
        size_t equals = PreviousSignificant(tokens, i);
        size_t name = equals == npos ? npos : PreviousSignificant(tokens, equals);
        size_t before = name == npos ? npos : PreviousSignificant(tokens, name);
        bool named = name != npos && IsSymbol(tokens[equals], "=") && IsName(tokens[name]) &&
                     before != npos &&
                     (IsWord(tokens[before], "SELECT") || IsSymbol(tokens[before], ","));
        if (!named) {
            ReplaceApart(tokens, i, i + 1, expression);
            continue;
        }
        TSqlToken alias = tokens[name];
        expression.insert(expression.end(), {Blank(), Word("AS"), Blank(), alias});
        i = name + ReplaceApart(tokens, name, i + 1, expression) - 1;
    }
}

// Turns "convert(varchar(10), x)" into "CAST(x AS varchar(10))", swapping the two arguments. A
// convert nested in the expression is copied as it is and rewritten when the loop, which goes on
// just after CAST, reaches it.
void RewriteConvert(TokenList& tokens) {
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!IsWord(tokens[i], "convert"))
            continue;
        size_t open = NextSignificant(tokens, i);
        if (open == npos || !IsSymbol(tokens[open], "("))
            continue;
        size_t close = MatchingParen(tokens, open);
        if (close == npos)
            continue;
        std::vector<size_t> commas = TopLevelCommas(tokens, open, close);
        // A call with a third argument has two commas at this level and is left unchanged.
        if (commas.size() != 1)
            continue;
        TokenList type = Trimmed(tokens, open + 1, commas[0]);
        TokenList cast = {Word("CAST"), Symbol("(")};
        TokenList expression = Trimmed(tokens, commas[0] + 1, close);
        cast.insert(cast.end(), expression.begin(), expression.end());
        cast.insert(cast.end(), {Blank(), Word("AS"), Blank()});
        cast.insert(cast.end(), type.begin(), type.end());
        cast.push_back(Symbol(")"));
        Replace(tokens, i, close + 1, cast);
    }
}
