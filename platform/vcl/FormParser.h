// TFormParser: the tokens of the text form-description format.
#pragma once

#include "platform/rtl/AnsiString.h"

#include <string_view>

enum class TFormToken { Eof, Symbol, Identifier, String, Integer, Float };

// Splits a form description into tokens: identifiers (dotted names included), strings (quoted
// parts, #nnn character codes and "+" continuations joined into one value), integers, floats
// and the symbols = : [ ] ( ) < > { } ,.
class TFormParser {
public:
    explicit TFormParser(std::string_view text);

    TFormToken Token() const { return token_; }
    // The identifier, the string's value or the number's text.
    const AnsiString& Text() const { return text_; }
    char Symbol() const { return token_ == TFormToken::Symbol ? text_[0] : '\0'; }
    int Line() const { return tokenLine_; }

    void Next();
    bool IsSymbol(char symbol) const { return Symbol() == symbol; }
    bool IsIdentifier(std::string_view word) const;

    void ExpectSymbol(char symbol);
    AnsiString ExpectIdentifier();
    // The text between "{" and "}" (the current token must be "{"), without blanks and breaks.
    AnsiString ReadBinary();
    [[noreturn]] void Error(const AnsiString& message) const;

private:
    void SkipBlanks();
    void ReadIdentifier();
    void ReadNumber();
    void ReadStringParts();
    void ReadCharCode();
    void ReadQuotedPart();
    bool AtStringStart() const;

    std::string_view source_;
    size_t pos_ = 0;
    int line_ = 1;
    int tokenLine_ = 1;
    TFormToken token_ = TFormToken::Eof;
    AnsiString text_;
};
