// TEditMask: an edit mask ("!99/99/9999;1;_") parsed into input positions and literals.
#pragma once

#include "platform/rtl/AnsiString.h"

#include <string_view>
#include <vector>

// A mask has up to three fields separated by ";": the pattern, whether Text keeps the literals
// ("0" drops them; "1" or no field keeps them) and the blank character (default "_").
// Pattern characters: L l A a C c 0 9 # are input positions (letters, alphanumerics, any
// character, digits; upper case ones required); "\" makes the next character a literal;
// ">" and "<" switch upper and lower case, "<>" ends it; "!" at the start drops blanks at
// the beginning instead of the end; every other character is a literal.
class TEditMask {
public:
    TEditMask() = default;
    explicit TEditMask(std::string_view mask);

    bool Empty() const { return positions_.empty(); }
    char BlankChar() const { return blankChar_; }
    // The editor's text with every input position blank and the literals in place.
    AnsiString BlankEditText() const;
    // What the editor's Text gives for an edit text: the typed characters without trailing
    // (with "!" leading) blanks, blanks as spaces, with the literals when SaveLiterals.
    AnsiString TextOf(std::string_view editText) const;
    // The edit text for a Text: with SaveLiterals the text matches the mask position by
    // position, otherwise its characters fill the input positions; a character that its
    // position does not take (and a blank) leaves the position blank.
    AnsiString EditTextOf(std::string_view text) const;
    // Whether c may stand at edit-text position index (a literal position takes nothing), and
    // the character as the mask's case rule makes it.
    bool Accepts(int index, char c, char& stored) const;
    // The next input position at or after index, or -1.
    int NextInput(int index) const;
    int Length() const { return static_cast<int>(positions_.size()); }

private:
    AnsiString WithLiterals(const AnsiString& typed) const;
    enum class TKind { Literal, Letter, AlphaNumeric, AnyChar, Digit, DigitOrSign };
    enum class TCase { Keep, Upper, Lower };
    struct TPosition {
        TKind Kind = TKind::Literal;
        char Literal = ' ';
        TCase Case = TCase::Keep;
    };

    std::vector<TPosition> positions_;
    bool saveLiterals_ = true;
    char blankChar_ = '_';
    bool reverse_ = false;
};
