// Parameter-array and selection-condition helpers, and the shared text, variant and date helpers.
#pragma once

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <string_view>

// Element 0 of a selection value that is a range from element 1 to element 2.
inline constexpr std::string_view kRangeMarker = "\x04";
// Element 0 of a selection value that is a list of the elements after it.
inline constexpr std::string_view kListMarker = "\x05";

// Value kinds of AddSelectionCondition: texts, and two numeric kinds that are written alike.
inline constexpr int kSelectText = 1;
inline constexpr int kSelectInteger = 2;
inline constexpr int kSelectFloat = 3;

// Element index of params. Item -1 gives the whole parameter; item 0 the value itself (a list's
// first item, a range's start); item n the n-th item, clamped into a list or range. SubItem -1
// gives the whole item, n its n-th element when the item is an array. An index outside params
// gives an unassigned variant; an item that cannot be brought into range raises
// EVariantBadIndexError.
Variant GetParamValue(const Variant& params, uint16_t index, int32_t item = -1,
                      int32_t subItem = -1);

// What GetSelectionKind finds a selection value to be.
inline constexpr int kSelectionList = 1;
inline constexpr int kSelectionRange = 0;
inline constexpr int kSelectionOther = -1;

// kSelectionList, kSelectionRange, or kSelectionOther for a scalar, an absent value or an
// unmarked array.
int GetSelectionKind(const Variant& value);

// Appends the SQL condition that selects value on field to where ("Where " + condition when
// where is empty, else " and " + condition) and gives the condition alone in condition (empty
// when the value selects nothing). Every value is written as a literal, never as SQL text.
void AddSelectionCondition(AnsiString& where, std::string_view field, const Variant& value,
                           int kind, AnsiString& condition);
void AddSelectionCondition(AnsiString& where, std::string_view field, const Variant& value,
                           int kind = kSelectText);

// The n-th (1-based) field of text split at delimiter; "" when there is no such field.
AnsiString GetDelimitedField(std::string_view text, std::string_view delimiter, int n);

// Moves the part of text before the first delimiter into token and leaves the part after it in
// text; without a delimiter the whole text becomes the token and text becomes empty.
void CutToken(AnsiString& text, std::string_view delimiter, AnsiString& token);

// The date of a "yyyymmdd" text; TDateTime(0) when the text is no such date.
TDateTime YmdToDate(std::string_view text);

Variant IIfVar(bool flag, const Variant& whenTrue, const Variant& whenFalse);

bool VarIsEmptyOrNull(const Variant& value);

// A "yyyymmdd" text or date value moved by amount units: "D" days, "M" months (the day stepped
// back to the month's last day when needed), "Y" years (twelve months each); unit letters in
// either case. "" for an unusable value, another unit, or a result outside years 1 to 9999.
AnsiString ShiftYmdDate(const Variant& value, std::string_view unit, int amount);

// Text with every occurrence of pattern replaced by replacement, left to right; trimmed of
// blanks and control characters when trimResult is set. No replacement is made when pattern and
// replacement are the same text apart from letter case.
AnsiString ReplaceAllText(std::string_view text, std::string_view pattern,
                          std::string_view replacement, bool trimResult);
