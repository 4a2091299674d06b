// ANSI-code-page byte strings, UTF-16 wide strings, code-page conversion and text helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The runtime library exports everything declared here.
#pragma GCC visibility push(default)

// A text in the process's ANSI code page, byte for byte, as the suite's 8-bit strings are.
using AnsiString = std::string;
// A UTF-16 text.
using WideString = std::u16string;

constexpr int kCodePageGBK = 936;
constexpr int kCodePageBig5 = 950;
constexpr int kCodePageUtf8 = 65001;

// The process's ANSI code page: VANTREL_ACP when it holds a number, else 936.
int GetACP();
// True when texts of the code page are converted as that code page, not as ASCII.
bool IsKnownCodePage(int codePage);

// Converts between a code page and UTF-16 / UTF-8. A character that the target cannot hold, or
// a byte sequence that the source does not define, becomes "?"; the conversion never fails.
WideString AnsiToWide(std::string_view text, int codePage);
AnsiString WideToAnsi(std::u16string_view text, int codePage);
WideString AnsiToWide(std::string_view text);
AnsiString WideToAnsi(std::u16string_view text);
std::string AnsiToUtf8(std::string_view text, int codePage);
AnsiString Utf8ToAnsi(std::string_view utf8, int codePage);
std::string AnsiToUtf8(std::string_view text);
AnsiString Utf8ToAnsi(std::string_view utf8);
WideString Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::u16string_view text);
// Re-encodes a text from one code page into another.
std::string ConvertCodePage(std::string_view text, int fromCodePage, int toCodePage);

// True when b starts a double-byte character in the code page (GBK, Big5, ...).
bool IsLeadByte(unsigned char b, int codePage);
// True when b can end a double-byte character of the code page (a trail byte can be "\", "|"
// or a letter, but never a quote, a blank or a control character).
bool IsTrailByte(unsigned char b, int codePage);
// Length in bytes of the character that starts at text[i]: 2 for a complete double-byte
// character (a lead byte followed by a trail byte) of the ANSI code page, else 1.
size_t CharLengthAt(std::string_view text, size_t i, int codePage);
size_t CharLengthAt(std::string_view text, size_t i);

// Leftmost occurrence of pattern in text at or after byte offset from, stepping over double-byte
// characters of the ANSI code page, so a match never starts inside one. npos when absent or when
// pattern is empty.
size_t AnsiPos(std::string_view pattern, std::string_view text, size_t from = 0);
size_t AnsiPos(std::string_view pattern, std::string_view text, size_t from, int codePage);

// Removes leading and trailing blanks and control characters (every byte up to and including
// the blank).
AnsiString Trim(std::string_view text);
// Trim without copying: the part of text that Trim keeps.
std::string_view TrimView(std::string_view text);
AnsiString TrimLeft(std::string_view text);
AnsiString TrimRight(std::string_view text);

// Case mapping and comparison of names: only ASCII letters that stand as characters of their
// own are folded; a double-byte character of the code page (whose trail byte may be a letter) is
// kept and compared byte for byte. UTF-8 texts (the database engines' names) take kCodePageUtf8.
// Texts that a user reads and sorts go through LocaleText.h.
AnsiString UpperCase(std::string_view text, int codePage);
AnsiString LowerCase(std::string_view text, int codePage);
int CompareText(std::string_view a, std::string_view b, int codePage);
bool SameText(std::string_view a, std::string_view b, int codePage);
AnsiString UpperCase(std::string_view text);
AnsiString LowerCase(std::string_view text);
bool SameText(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);

// The lines of a text that ends its lines with CR, LF or CR LF; a final line end adds no empty
// line. The views point into text.
std::vector<std::string_view> SplitLines(std::string_view text);

// The text as an SQL string literal: enclosed in single quotes, inner quotes doubled.
AnsiString QuotedStr(std::string_view text);

AnsiString IntToStr(int64_t value);
// Reads a whole decimal (or "0x"/"$" hexadecimal) integer; false when the text is not one.
bool TryStrToInt64(std::string_view text, int64_t& value);
bool TryStrToInt(std::string_view text, int& value);
// Reads a decimal number with "." as separator and optional exponent; false when not one.
bool TryStrToFloat(std::string_view text, double& value);

// The ANSI form of a UTF-8 text of the system's own (messages, captions): source files are UTF-8.
inline AnsiString Ansi(std::string_view utf8) {
    return Utf8ToAnsi(utf8);
}

#pragma GCC visibility pop
