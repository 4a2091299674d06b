// The SQL tokenizer that the parameter scan and the dialect translation work on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class TSqlTokenKind {
    Blank,      // blanks, tabs and line breaks
    Comment,    // -- to the end of the line, or /* ... */
    Word,       // a name or a keyword
    QuotedName, // "name" or [name]
    String,     // 'text', inner quotes doubled
    Number,     // 12, 1.5, 2E3
    Parameter,  // :Name
    Variable,   // @name or @@name
    Symbol,     // an operator or punctuation: <> <= >= != || :: or one character
};

struct TSqlToken {
    TSqlTokenKind Kind;
    std::string Text;
};

// Splits a UTF-8 SQL text into tokens; joining their texts gives the text back unchanged. An
// unterminated literal, name or comment runs to the end of the text.
std::vector<TSqlToken> TokenizeSql(std::string_view sql);
std::string JoinSqlTokens(const std::vector<TSqlToken>& tokens);

// The SQL text with every occurrence of pattern outside its string literals replaced, left to
// right: a literal is a value and keeps what it holds. Works on texts of the ANSI code pages as
// well, since no double-byte character of theirs holds a quote byte.
std::string ReplaceOutsideStrings(std::string_view sql, std::string_view pattern,
                                  std::string_view replacement);

// A statement whose compared string literals are parameters: every complete literal whose
// previous token (blanks and comments aside) is a comparison operator = <> != < > <= >= becomes
// the parameter parameterPrefix + its number, counted from 1, and its value (doubled quotes
// single) goes to Values in the same order. Other literals, and an unterminated one, stay as they
// are; a statement that already holds a parameter is returned whole, without values. Found in
// one scan of the text, without token texts.
struct TComparedLiterals {
    std::string Text;
    std::vector<std::string> Values;
};
TComparedLiterals ParameterizeComparedLiterals(std::string_view sql,
                                               std::string_view parameterPrefix);

// True for a Word token that is `word` without regard to case.
bool IsWord(const TSqlToken& token, std::string_view word);
bool IsSymbol(const TSqlToken& token, std::string_view symbol);
// Blanks and comments carry no meaning for the rewrites.
bool IsInsignificant(const TSqlToken& token);
// The index of the first significant token after (or before) index, or npos.
size_t NextSignificant(const std::vector<TSqlToken>& tokens, size_t index);
size_t PreviousSignificant(const std::vector<TSqlToken>& tokens, size_t index);
// The index of the ")" that closes the "(" at index, or npos.
size_t MatchingParen(const std::vector<TSqlToken>& tokens, size_t open);
