// The SQL tokenizer that the parameter scan and the dialect translation work on.
#include "platform/db/SqlToken.h"

#include "platform/rtl/AnsiString.h"

namespace {

// Cuts SQL text into consecutive tokens and offers searches over the resulting list. Scan picks a
// token's kind and end from its first one or two characters; TokenizeSql and
// ParameterizeComparedLiterals both drive it, starting each token where the last one ended, so no
// byte is skipped or read twice. TokenizeSql copies the token texts so that rewrites can edit
// them, while ParameterizeComparedLiterals works on views of the source.
constexpr size_t npos = std::string_view::npos;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// Bytes of multi-byte UTF-8 characters count as letters, so names in any script stay whole.
bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '#' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool IsNameChar(char c) {
    return IsNameStart(c) || IsDigit(c) || c == '$' || c == '@';
}
bool IsBlank(char c) {
    // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative, and they would
    // count as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

// The end of a run of characters that satisfy the predicate, starting at from.
template <typename Predicate>
size_t SkipWhile(std::string_view sql, size_t from, Predicate predicate) {
    while (from < sql.size() && predicate(sql[from]))
        ++from;
    return from;
}

// The end of a quoted run opened at start, where a doubled closing character stands for itself.
size_t SkipQuoted(std::string_view sql, size_t start, char close) {
    size_t i = start + 1;
    while (i < sql.size()) {
        // In 'it''s' the quotes at 3 and 4 are passed as a pair and the one at 6 ends the run,
        // giving 7.
        if (sql[i] != close)
            ++i;
        else if (i + 1 < sql.size() && sql[i + 1] == close)
            i += 2;
        else
            return i + 1;
    }
    return sql.size();
}

size_t SkipNumber(std::string_view sql, size_t start) {
    size_t i = SkipWhile(sql, start, IsDigit);
    // A point belongs to the number only when a digit follows, so "1." gives the number 1 and a
    // symbol.
    if (i + 1 < sql.size() && sql[i] == '.' && IsDigit(sql[i + 1]))
        i = SkipWhile(sql, i + 1, IsDigit);
    if (i < sql.size() && (sql[i] == 'e' || sql[i] == 'E')) {
        // The exponent is tried on a separate index, and i moves only once a digit is found:
        // "2E+3" is one token, but "2E" ends after the 2.
        size_t exponent = i + 1;
        if (exponent < sql.size() && (sql[exponent] == '+' || sql[exponent] == '-'))
            ++exponent;
        if (exponent < sql.size() && IsDigit(sql[exponent]))
            i = SkipWhile(sql, exponent, IsDigit);
    }
    return i;
}

bool IsTwoCharSymbol(std::string_view pair) {
    return pair == "<>" || pair == "<=" || pair == ">=" || pair == "!=" || pair == "||" ||
           pair == "::";
}

// The kind and end of the token that starts at start.
TSqlTokenKind Scan(std::string_view sql, size_t start, size_t& end) {
    // Needs start < sql.size(). Every branch sets end beyond start, which is what keeps the
    // callers' loops moving.
    char c = sql[start];
    char next = start + 1 < sql.size() ? sql[start + 1] : '\0';
    if (IsBlank(c)) {
        end = SkipWhile(sql, start, IsBlank);
        return TSqlTokenKind::Blank;
    }
    // Comments are tested before the symbol fallback, which would split "--" into two minus signs.
    // The line break stays outside and begins the next Blank token.
    if (c == '-' && next == '-') {
        end = SkipWhile(sql, start, [](char ch) { return ch != '\n' && ch != '\r'; });
        return TSqlTokenKind::Comment;
    }
    if (c == '/' && next == '*') {
        size_t close = sql.find("*/", start + 2);
        end = close == npos ? sql.size() : close + 2;
        return TSqlTokenKind::Comment;
    }
    if (c == '\'') {
        end = SkipQuoted(sql, start, '\'');
        return TSqlTokenKind::String;
    }
    if (c == '"' || c == '[') {
        end = SkipQuoted(sql, start, c == '"' ? '"' : ']');
        return TSqlTokenKind::QuotedName;
    }
    if (IsDigit(c)) {
        end = SkipNumber(sql, start);
        return TSqlTokenKind::Number;
    }
    if (IsNameStart(c)) {
        end = SkipWhile(sql, start, IsNameChar);
        return TSqlTokenKind::Word;
    }
    // In "::" the second colon is no name start, so the pair falls through to the symbols and is
    // not taken for a parameter.
    if (c == ':' && IsNameStart(next)) {
        end = SkipWhile(sql, start + 1, IsNameChar);
        return TSqlTokenKind::Parameter;
    }
    // IsNameChar accepts "@", so "@@version" is a single Variable token.
    if (c == '@' && IsNameChar(next)) {
        end = SkipWhile(sql, start + 1, IsNameChar);
        return TSqlTokenKind::Variable;
    }
    end = start + (IsTwoCharSymbol(sql.substr(start, 2)) ? 2 : 1);
    return TSqlTokenKind::Symbol;
}

bool IsInsignificantKind(TSqlTokenKind kind) {
    return kind == TSqlTokenKind::Blank || kind == TSqlTokenKind::Comment;
}

bool IsComparison(TSqlTokenKind kind, std::string_view text) {
    return kind == TSqlTokenKind::Symbol &&
           (text == "=" || text == "<>" || text == "!=" || text == "<" || text == ">" ||
            text == "<=" || text == ">=");
}

// The value of a string literal token, its doubled quotes single; false when the literal is
// not complete (an unterminated literal runs to the end of the text).
bool ReadLiteral(std::string_view literal, std::string& value) {
    value.clear();
    for (size_t i = 1; i < literal.size(); ++i) {
        if (literal[i] != '\'')
            value += literal[i];
        else if (i + 1 < literal.size() && literal[i + 1] == '\'')
            value += literal[++i];
        else
            return i + 1 == literal.size();
    }
    return false;
}

} // namespace

TComparedLiterals ParameterizeComparedLiterals(std::string_view sql,
                                               std::string_view parameterPrefix) {
    TComparedLiterals result;
    size_t copied = 0; // sql before this index is in result.Text
    bool afterComparison = false;
    std::string value;
    for (size_t start = 0, end = 0; start < sql.size(); start = end) {
        TSqlTokenKind kind = Scan(sql, start, end);
        std::string_view text = sql.substr(start, end - start);
        // Replacements already made are dropped, even when the parameter is the last token.
        if (kind == TSqlTokenKind::Parameter)
            return {std::string(sql), {}};
        if (kind == TSqlTokenKind::String && afterComparison && ReadLiteral(text, value)) {
            // The moved-from string can be reused because ReadLiteral clears it first.
            result.Values.push_back(std::move(value));
            // With the prefix ":P", "A='x' AND B='y'" becomes "A=:P1 AND B=:P2"; the text between
            // literals is copied as it stands.
            result.Text.append(sql.substr(copied, start - copied));
            result.Text.append(parameterPrefix);
            result.Text += std::to_string(result.Values.size());
            copied = end;
        }
        if (!IsInsignificantKind(kind))
            afterComparison = IsComparison(kind, text);
    }
    result.Text.append(sql.substr(copied));
    return result;
}

std::vector<TSqlToken> TokenizeSql(std::string_view sql) {
    std::vector<TSqlToken> tokens;
    size_t start = 0;
    while (start < sql.size()) {
        size_t end = start;
        TSqlTokenKind kind = Scan(sql, start, end);
        tokens.push_back({kind, std::string(sql.substr(start, end - start))});
        start = end;
    }
    return tokens;
}

std::string JoinSqlTokens(const std::vector<TSqlToken>& tokens) {
    std::string sql;
    for (const TSqlToken& token : tokens)
        sql += token.Text;
    return sql;
}

std::string ReplaceOutsideStrings(std::string_view sql, std::string_view pattern,
                                  std::string_view replacement) {
    std::string result;
    std::string run; // the text since the last literal, where a pattern may span tokens
    auto flushRun = [&] {
        // The search resumes behind the inserted text, so a replacement that contains the pattern
        // is not replaced again. An empty pattern would match forever, hence the test.
        for (size_t found = run.find(pattern); !pattern.empty() && found != std::string::npos;
             found = run.find(pattern, found + replacement.size()))
            run.replace(found, pattern.size(), replacement);
        result += run;
        run.clear();
    };
    for (const TSqlToken& token : TokenizeSql(sql)) {
        // Only String tokens are exempt; quoted names and comments join the run and are rewritten
        // too.
        if (token.Kind != TSqlTokenKind::String) {
            run += token.Text;
            continue;
        }
        flushRun();
        result += token.Text;
    }
    flushRun();
    return result;
}

bool IsWord(const TSqlToken& token, std::string_view word) {
    return token.Kind == TSqlTokenKind::Word && SameText(token.Text, word);
}

bool IsSymbol(const TSqlToken& token, std::string_view symbol) {
    return token.Kind == TSqlTokenKind::Symbol && token.Text == symbol;
}

bool IsInsignificant(const TSqlToken& token) {
    return IsInsignificantKind(token.Kind);
}

size_t NextSignificant(const std::vector<TSqlToken>& tokens, size_t index) {
    // An npos result must be checked before it is passed back in, as npos + 1 wraps to 0.
    for (size_t i = index + 1; i < tokens.size(); ++i)
        if (!IsInsignificant(tokens[i]))
            return i;
    return npos;
}

size_t PreviousSignificant(const std::vector<TSqlToken>& tokens, size_t index) {
    // The test comes before the decrement, so the unsigned index stops at 0 without wrapping.
    for (size_t i = index; i-- > 0;)
        if (!IsInsignificant(tokens[i]))
            return i;
    return npos;
}

size_t MatchingParen(const std::vector<TSqlToken>& tokens, size_t open) {
    int depth = 0;
    // open must be the index of a "(". For "(a,(b))" the depth goes 1, 2, 1, 0 and the last token
    // is returned; parentheses inside literals or comments are not symbols and do not count.
    for (size_t i = open; i < tokens.size(); ++i) {
        if (IsSymbol(tokens[i], "("))
            ++depth;
        else if (IsSymbol(tokens[i], ")") && --depth == 0)
            return i;
    }
    return npos;
}
