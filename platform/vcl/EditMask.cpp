// TEditMask: an edit mask ("!99/99/9999;1;_") parsed into input positions and literals.
#include "platform/vcl/EditMask.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsLetter(char c) {
    // The cast is needed because isalpha is undefined for negative values, which a plain char
    // holds for bytes from 0x80 where char is signed.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Reads the pattern up to the first unescaped ";", adding one position per input or literal
// character. The switches "!", ">", "<" and "<>" use continue, so they add no position and
// edit-text indexes count only what is shown: "!99/99" gives five positions.
TEditMask::TEditMask(std::string_view mask) {
    TCase currentCase = TCase::Keep;
    size_t i = 0;
    for (; i < mask.size() && mask[i] != ';'; ++i) {
        char c = mask[i];
        TPosition position;
        switch (c) {
        case '!':
            reverse_ = true;
            continue;
        case '>':
            currentCase = TCase::Upper;
            continue;
        case '<':
            // "<>" is taken as a pair here; otherwise its ">" would be read next as the switch to
            // upper case.
            if (i + 1 < mask.size() && mask[i + 1] == '>') {
                currentCase = TCase::Keep;
                ++i;
            } else {
                currentCase = TCase::Lower;
            }
            continue;
        case '\\':
            // Stepping over the escaped character keeps it from the switch and from the loop's end
            // test, so "\;" is a literal semicolon. A lone backslash at the end becomes a literal
            // space, the default of Literal.
            if (i + 1 < mask.size())
                position.Literal = mask[++i];
            break;
        case 'L':
        case 'l':
            position.Kind = TKind::Letter;
            break;
        case 'A':
        case 'a':
            position.Kind = TKind::AlphaNumeric;
            break;
        case 'C':
        case 'c':
            position.Kind = TKind::AnyChar;
            break;
        case '0':
        case '9':
            position.Kind = TKind::Digit;
            break;
        case '#':
            position.Kind = TKind::DigitOrSign;
            break;
        default:
            position.Literal = c;
        }
        position.Case = currentCase;
        positions_.push_back(position);
    }
    // Without a ";" the defaults stand: literals are kept and the blank is "_".
    if (i >= mask.size())
        return;
    size_t next = mask.find(';', i + 1);
    // For "99/99;0;*", i is 5 and next is 7, so save is the one character "0" and the blank comes
    // from index 8.
    std::string_view save =
        mask.substr(i + 1, next == std::string_view::npos ? next : next - i - 1);
    saveLiterals_ = save != "0";
    if (next != std::string_view::npos && next + 1 < mask.size())
        blankChar_ = mask[next + 1];
}

AnsiString TEditMask::BlankEditText() const {
    AnsiString text;
    for (const TPosition& position : positions_)
        text += position.Kind == TKind::Literal ? position.Literal : blankChar_;
    return text;
}

AnsiString TEditMask::TextOf(std::string_view editText) const {
    AnsiString typed;
    // Positions past the end of a short edit text count as blanks.
    for (size_t i = 0; i < positions_.size(); ++i)
        if (positions_[i].Kind != TKind::Literal)
            typed += i < editText.size() ? editText[i] : blankChar_;
    // Only the blanks at one end go; those between typed characters stay, so later characters keep
    // their positions. When nothing was typed, the whole string is erased.
    if (reverse_) {
        size_t first = typed.find_first_not_of(blankChar_);
        typed.erase(0, first == AnsiString::npos ? typed.size() : first);
    } else {
        size_t last = typed.find_last_not_of(blankChar_);
        typed.erase(last == AnsiString::npos ? 0 : last + 1);
    }
    // This follows the trimming, which looks for blankChar_: with "_" as the blank, a space typed
    // last in a C position survives.
    for (char& c : typed)
        if (c == blankChar_)
            c = ' ';
    return saveLiterals_ ? WithLiterals(typed) : typed;
}

// The typed characters go back into the input positions, aligned to the left (to the right
// with "!"), the free positions as blanks.
AnsiString TEditMask::WithLiterals(const AnsiString& typed) const {
    size_t inputs = 0;
    for (const TPosition& position : positions_)
        inputs += position.Kind != TKind::Literal ? 1 : 0;
    // The subtraction cannot wrap, since TextOf collects at most one character per input position.
    // With "!99/99" and "123", skip is 4 - 3 = 1 and the result is " 1/23".
    size_t skip = reverse_ ? inputs - typed.size() : 0;
    AnsiString text;
    size_t input = 0;
    for (const TPosition& position : positions_) {
        if (position.Kind == TKind::Literal) {
            text += position.Literal;
            continue;
        }
        size_t k = input++;
        // Testing k >= skip first keeps k - skip from wrapping below zero.
        text += k >= skip && k - skip < typed.size() ? typed[k - skip] : ' ';
    }
    return text;
}

AnsiString TEditMask::EditTextOf(std::string_view text) const {
    AnsiString editText = BlankEditText();
    // A character that the position does not take leaves it blank.
    auto put = [&](size_t index, char c) {
        // A space goes in as the blank without asking Accepts, because TextOf writes blanks as
        // spaces and a C position would otherwise take it as a typed character.
        char stored = blankChar_;
        if (c != ' ' && !Accepts(static_cast<int>(index), c, stored))
            stored = blankChar_;
        editText[index] = stored;
    };
    if (saveLiterals_) {
        // With "!" a short text lines up with the end of the mask: "1/23" in "!99/99" has shift 1
        // and gives "_1/23". Characters that fall on literal positions are skipped without being
        // compared.
        size_t shift =
            reverse_ && text.size() < positions_.size() ? positions_.size() - text.size() : 0;
        for (size_t i = shift; i < positions_.size() && i - shift < text.size(); ++i)
            if (positions_[i].Kind != TKind::Literal)
                put(i, text[i - shift]);
        return editText;
    }
    std::vector<size_t> inputs;
    for (size_t i = 0; i < positions_.size(); ++i)
        if (positions_[i].Kind != TKind::Literal)
            inputs.push_back(i);
    // Surplus characters at the end of the text are dropped, and count never exceeds the inputs,
    // so first cannot wrap. For "!99/99;0" and "123", the inputs are 0, 1, 3 and 4, first is 1,
    // and the result is "_1/23".
    size_t count = std::min(text.size(), inputs.size());
    size_t first = reverse_ ? inputs.size() - count : 0;
    for (size_t k = 0; k < count; ++k)
        put(inputs[first + k], text[k]);
    return editText;
}

// Writes stored only when it returns true; on a refusal the caller's value is left as it was.
bool TEditMask::Accepts(int index, char c, char& stored) const {
    if (index < 0 || index >= Length())
        return false;
    const TPosition& position = positions_[static_cast<size_t>(index)];
    bool fits = false;
    switch (position.Kind) {
    case TKind::Literal:
        return false;
    case TKind::Letter:
        fits = IsLetter(c);
        break;
    case TKind::AlphaNumeric:
        fits = IsLetter(c) || IsDigit(c);
        break;
    case TKind::AnyChar:
        // Compared as unsigned, bytes from 0x80 up pass and only control characters below the
        // space are refused.
        fits = static_cast<unsigned char>(c) >= ' ';
        break;
    case TKind::Digit:
        fits = IsDigit(c);
        break;
    case TKind::DigitOrSign:
        fits = IsDigit(c) || c == '+' || c == '-';
        break;
    }
    if (!fits)
        return false;
    stored = c;
    // One position holds one byte: only ASCII letters have a case here, whatever the C locale.
    if (position.Case == TCase::Upper)
        stored = UpperCase(std::string_view(&c, 1), kCodePageUtf8)[0];
    else if (position.Case == TCase::Lower)
        stored = LowerCase(std::string_view(&c, 1), kCodePageUtf8)[0];
    return true;
}

// The position at index itself counts, so a search for the one after it starts at index + 1. In
// "99/99", 2 gives 3 and 5 gives -1; a negative index searches from the start.
int TEditMask::NextInput(int index) const {
    for (int i = std::max(index, 0); i < Length(); ++i)
        if (positions_[static_cast<size_t>(i)].Kind != TKind::Literal)
            return i;
    return -1;
}
