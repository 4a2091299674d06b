// TFormParser: the tokens of the text form-description format.
#include "platform/vcl/FormParser.h"

#include "platform/rtl/Exceptions.h"

namespace {

// Splits a form description into tokens, always holding one ready for the caller. Next skips
// blanks, notes the line and picks a Read method by the first character; that method leaves the
// kind in token_, the value in text_ and pos_ just past the token. The Expect methods check the
// current token and step on, while ReadBinary takes raw characters instead. Failures leave through
// Error as EReadError.
bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || IsDigit(c) || c == '.';
}

} // namespace

// Keeps just a view, so the characters must outlive the parser. The first token is read here, so a
// malformed first string already raises.
TFormParser::TFormParser(std::string_view text) : source_(text) {
    Next();
}

bool TFormParser::IsIdentifier(std::string_view word) const {
    return token_ == TFormToken::Identifier && SameText(text_, word);
}

// Reports tokenLine_, where the current token began; line_ may have moved on, as in a string
// continued over several lines.
void TFormParser::Error(const AnsiString& message) const {
    throw EReadError("Line " + IntToStr(tokenLine_) + ": " + message);
}

void TFormParser::ExpectSymbol(char symbol) {
    if (!IsSymbol(symbol))
        Error(AnsiString("'") + symbol + "' expected");
    Next();
}

AnsiString TFormParser::ExpectIdentifier() {
    if (token_ != TFormToken::Identifier)
        Error("Identifier expected");
    // Copied before Next, which clears text_.
    AnsiString name = text_;
    Next();
    return name;
}

void TFormParser::SkipBlanks() {
    // The cast keeps bytes from 0x80 up from counting as blanks where char is signed.
    while (pos_ < source_.size() && static_cast<unsigned char>(source_[pos_]) <= ' ') {
        if (source_[pos_] == '\n')
            ++line_;
        ++pos_;
    }
}

bool TFormParser::AtStringStart() const {
    return pos_ < source_.size() && (source_[pos_] == '\'' || source_[pos_] == '#');
}

void TFormParser::Next() {
    SkipBlanks();
    tokenLine_ = line_;
    text_.clear();
    if (pos_ >= source_.size()) {
        token_ = TFormToken::Eof;
        return;
    }
    char c = source_[pos_];
    if (IsIdentStart(c))
        return ReadIdentifier();
    // A sign starts a number only with a digit right after it; otherwise it becomes a symbol.
    if (IsDigit(c) ||
        ((c == '-' || c == '+') && pos_ + 1 < source_.size() && IsDigit(source_[pos_ + 1])))
        return ReadNumber();
    if (c == '\'' || c == '#')
        return ReadStringParts();
    token_ = TFormToken::Symbol;
    text_ = AnsiString(1, c);
    ++pos_;
}

void TFormParser::ReadIdentifier() {
    size_t start = pos_;
    while (pos_ < source_.size() && IsIdentChar(source_[pos_]))
        ++pos_;
    token_ = TFormToken::Identifier;
    text_ = AnsiString(source_.substr(start, pos_ - start));
}

void TFormParser::ReadNumber() {
    // Steps over the sign or first digit, so source_[pos_ - 1] below belongs to the number.
    // "-1.5e-3" is one Float, while "12-3" gives the Integers "12" and "-3", because a sign
    // continues a number only after e or E.
    size_t start = pos_++;
    bool isFloat = false;
    while (pos_ < source_.size()) {
        char c = source_[pos_];
        if (c == '.' || c == 'e' || c == 'E')
            isFloat = true;
        else if ((c == '-' || c == '+') && (source_[pos_ - 1] == 'e' || source_[pos_ - 1] == 'E'))
            isFloat = true;
        else if (!IsDigit(c))
            break;
        ++pos_;
    }
    token_ = isFloat ? TFormToken::Float : TFormToken::Integer;
    text_ = AnsiString(source_.substr(start, pos_ - start));
}

// A #nnn code of a string value.
void TFormParser::ReadCharCode() {
    size_t start = ++pos_;
    while (pos_ < source_.size() && IsDigit(source_[pos_]))
        ++pos_;
    int code = 0;
    if (!TryStrToInt(source_.substr(start, pos_ - start), code) || code < 0 || code > 255)
        Error("Invalid character code");
    text_ += static_cast<char>(code);
}

// A 'quoted' part of a string value, with '' for a quote.
void TFormParser::ReadQuotedPart() {
    ++pos_;
    while (true) {
        if (pos_ >= source_.size() || source_[pos_] == '\n')
            Error("Unterminated string");
        if (source_[pos_] == '\'') {
            if (pos_ + 1 < source_.size() && source_[pos_ + 1] == '\'') {
                text_ += '\'';
                pos_ += 2;
                continue;
            }
            ++pos_;
            return;
        }
        text_ += source_[pos_++];
    }
}

// One string value: 'quoted' parts with '' for a quote, #nnn codes, and further parts after a
// "+" at the end of a line.
void TFormParser::ReadStringParts() {
    token_ = TFormToken::String;
    while (true) {
        while (AtStringStart()) {
            if (source_[pos_] == '#')
                ReadCharCode();
            else
                ReadQuotedPart();
        }
        // Looks past blanks for a "+" that leads to another part. If none follows, pos_ and line_
        // both go back: a "+" then remains for Next, and skipped line breaks are not counted
        // twice.
        size_t save = pos_;
        int saveLine = line_;
        SkipBlanks();
        if (pos_ < source_.size() && source_[pos_] == '+') {
            ++pos_;
            SkipBlanks();
            if (AtStringStart())
                continue;
        }
        pos_ = save;
        line_ = saveLine;
        return;
    }
}

AnsiString TFormParser::ReadBinary() {
    if (!IsSymbol('{'))
        Error("'{' expected");
    AnsiString data;
    // pos_ already stands just past "{", so the data is read straight from source_; line breaks
    // are counted here because SkipBlanks does not run.
    while (pos_ < source_.size() && source_[pos_] != '}') {
        char c = source_[pos_++];
        if (c == '\n')
            ++line_;
        if (static_cast<unsigned char>(c) > ' ')
            data += c;
    }
    if (pos_ >= source_.size())
        Error("'}' expected");
    ++pos_;
    Next();
    return data;
}
