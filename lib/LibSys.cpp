// Parameter-array and selection-condition helpers, and the shared text, variant and date helpers.
#include "lib/LibSys.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kNotFound = std::string_view::npos;

bool HasElement(const Variant& array, int index) {
    return array.IsArray() && array.DimCount() == 1 && index >= array.LowBound(1) &&
           index <= array.HighBound(1);
}

// Element index of a one-dimensional array; an unassigned variant when there is no such element.
const Variant& ElementOrEmpty(const Variant& array, int index) {
    static const Variant kAbsent{};
    return HasElement(array, index) ? array[index] : kAbsent;
}

// The text of a value; a value that has no text (an array, an object) counts as empty.
AnsiString TextOrEmpty(const Variant& value) {
    if (value.IsArray() || value.IsDispatch())
        return {};
    return value.AsString();
}

AnsiString HeadText(const Variant& value) {
    return TextOrEmpty(ElementOrEmpty(value, 0));
}

Variant EmptyText() {
    return Variant(AnsiString());
}

// Element subItem of an item that is an array, clamped into its bounds; the item itself for
// subItem -1 or a scalar item; the empty text for an absent item.
Variant SubItemOf(const Variant& item, int32_t subItem) {
    if (subItem == -1)
        return item;
    if (item.IsArray())
        return item[std::min(std::max(subItem, 0), item.HighBound(1))];
    if (item.IsEmptyOrNull())
        return EmptyText();
    return item;
}

// How a range is written for one value kind.
struct RangeSyntax {
    AnsiString (*Literal)(std::string_view text); // "" for a text that gives no literal
    std::string_view FromOperator;
    std::string_view ToOperator;
};

AnsiString TextLiteral(std::string_view text) {
    return text.empty() ? AnsiString() : QuotedStr(text);
}

AnsiString NumericLiteral(std::string_view text) {
    double number = 0;
    if (!TryStrToFloat(Trim(text), number) || !std::isfinite(number))
        return {};
    return FloatToStr(number);
}

const RangeSyntax kTextRange{TextLiteral, ">= ", "<= "};
const RangeSyntax kNumericRange{NumericLiteral, ">=", "<="};

const RangeSyntax* FindRangeSyntax(int kind) {
    if (kind == kSelectText)
        return &kTextRange;
    if (kind == kSelectInteger || kind == kSelectFloat)
        return &kNumericRange;
    return nullptr;
}

struct RangeTexts {
    AnsiString Lo;
    AnsiString Hi;
};

// Start and end of a value in range form: elements 1 and 2 of a marked range, 0 and 1 of an
// unmarked array, a scalar as the start alone.
RangeTexts ReadRange(const Variant& value, int selectionKind) {
    if (!value.IsArray())
        return {TextOrEmpty(value), {}};
    int start = selectionKind == kSelectionRange ? 1 : 0;
    return {TextOrEmpty(ElementOrEmpty(value, start)),
            TextOrEmpty(ElementOrEmpty(value, start + 1))};
}

AnsiString RangeCondition(std::string_view field, const AnsiString& lo, const AnsiString& hi,
                          const RangeSyntax& syntax) {
    std::string f(field);
    if (!lo.empty() && !hi.empty()) {
        if (lo == hi)
            return " (" + f + "=" + lo + ") ";
        return " (" + f + " Between " + lo + " and " + hi + ") ";
    }
    if (!lo.empty())
        return " (" + f + std::string(syntax.FromOperator) + lo + ")";
    if (!hi.empty())
        return " (" + f + std::string(syntax.ToOperator) + hi + " OR " + f + " IS NULL )";
    return {};
}

// The code of a list item: the item itself, or element 0 of an item that is an array.
AnsiString ListItemText(const Variant& item) {
    return TextOrEmpty(item.IsArray() ? ElementOrEmpty(item, 0) : item);
}

AnsiString ListCondition(std::string_view field, const Variant& list) {
    AnsiString items;
    for (int i = 1; i <= list.HighBound(1); ++i) {
        AnsiString text = ListItemText(list[i]);
        if (text.empty())
            continue;
        if (!items.empty())
            items += ", ";
        items += QuotedStr(text);
    }
    if (items.empty())
        return {};
    return '(' + std::string(field) + " IN (" + items + "))";
}

AnsiString SelectionCondition(std::string_view field, const Variant& value, int kind) {
    int selectionKind = GetSelectionKind(value);
    if (selectionKind == kSelectionList)
        return ListCondition(field, value);
    const RangeSyntax* syntax = FindRangeSyntax(kind);
    if (syntax == nullptr)
        return {};
    RangeTexts range = ReadRange(value, selectionKind);
    return RangeCondition(field, syntax->Literal(range.Lo), syntax->Literal(range.Hi), *syntax);
}

// A part of a "yyyymmdd" text as a number; 0 unless every character is a digit (a blank, a
// sign or a byte of a double-byte character makes the whole date none).
uint16_t ReadDatePart(std::string_view digits) {
    uint16_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        value = static_cast<uint16_t>(value * 10 + (c - '0'));
    }
    return value;
}

// The date months after year/month/day, the day stepped back to the last day of a shorter
// month; false when the year leaves 1 to 9999.
bool AddMonths(int year, int month, int day, int64_t months, TDateTime& result) {
    int64_t monthIndex = int64_t{year} * 12 + (month - 1) + months;
    if (monthIndex < 12 || monthIndex >= int64_t{10000} * 12)
        return false;
    int newYear = static_cast<int>(monthIndex / 12);
    int newMonth = static_cast<int>(monthIndex % 12) + 1;
    return TryEncodeDate(newYear, newMonth, std::min(day, DaysInMonth(newYear, newMonth)), result);
}

bool ShiftDate(TDateTime start, std::string_view unit, int amount, TDateTime& shifted) {
    int year = 0;
    int month = 0;
    int day = 0;
    if (!TryDecodeDate(start, year, month, day))
        return false;
    if (SameText(unit, "D")) {
        shifted = TDateTime(static_cast<double>(DatePart(start) + amount));
        return true;
    }
    if (SameText(unit, "M"))
        return AddMonths(year, month, day, amount, shifted);
    if (SameText(unit, "Y"))
        return AddMonths(year, month, day, int64_t{amount} * 12, shifted);
    return false;
}

// The starting date of a shift: a "yyyymmdd" text or a date value; 0 for anything else.
TDateTime ShiftStart(const Variant& value) {
    if (value.IsText())
        return YmdToDate(value.AsString());
    if (value.Type() == varDate)
        return value.AsDate();
    return TDateTime(0);
}

AnsiString ReplaceLeftToRight(std::string_view text, std::string_view pattern,
                              std::string_view replacement) {
    AnsiString result;
    size_t start = 0;
    for (size_t found = AnsiPos(pattern, text); found != kNotFound;
         found = AnsiPos(pattern, text, start)) {
        result.append(text.substr(start, found - start)).append(replacement);
        start = found + pattern.size();
    }
    return result.append(text.substr(start));
}

} // namespace

Variant GetParamValue(const Variant& params, uint16_t index, int32_t item, int32_t subItem) {
    if (!HasElement(params, index))
        return Variant();
    const Variant& element = params[index];
    if (item == -1)
        return element;
    if (!element.IsArray())
        return element.IsEmptyOrNull() ? EmptyText() : element;
    int selectionKind = GetSelectionKind(element);
    if (selectionKind != kSelectionOther) {
        int high = element.HighBound(1);
        if (item == 0)
            item = 1;
        if (item > high)
            item = high;
        if (selectionKind == kSelectionRange)
            return element[item];
    }
    return SubItemOf(element[item], subItem);
}

int GetSelectionKind(const Variant& value) {
    if (!value.IsArray())
        return kSelectionOther;
    AnsiString head = HeadText(value);
    if (head == kListMarker)
        return kSelectionList;
    if (head == kRangeMarker)
        return kSelectionRange;
    return kSelectionOther;
}

void AddSelectionCondition(AnsiString& where, std::string_view field, const Variant& value,
                           int kind, AnsiString& condition) {
    condition = SelectionCondition(field, value, kind);
    if (condition.empty())
        return;
    where = where.empty() ? "Where " + condition : where + " and " + condition;
}

void AddSelectionCondition(AnsiString& where, std::string_view field, const Variant& value,
                           int kind) {
    AnsiString condition;
    AddSelectionCondition(where, field, value, kind, condition);
}

AnsiString GetDelimitedField(std::string_view text, std::string_view delimiter, int n) {
    size_t start = 0;
    for (int field = 1; field <= n; ++field) {
        size_t found = AnsiPos(delimiter, text, start);
        if (field == n)
            return AnsiString(text.substr(start, found == kNotFound ? kNotFound : found - start));
        if (found == kNotFound)
            return {};
        start = found + delimiter.size();
    }
    return {};
}

void CutToken(AnsiString& text, std::string_view delimiter, AnsiString& token) {
    size_t found = AnsiPos(delimiter, text);
    if (found == kNotFound) {
        token = text;
        text.clear();
        return;
    }
    AnsiString rest = text.substr(found + delimiter.size());
    token = text.substr(0, found);
    text = std::move(rest);
}

TDateTime YmdToDate(std::string_view text) {
    TDateTime date(0);
    if (text.size() != 8)
        return date;
    // TryEncodeDate leaves the date at 0 for a zero part or a day that does not exist.
    TryEncodeDate(ReadDatePart(text.substr(0, 4)), ReadDatePart(text.substr(4, 2)),
                  ReadDatePart(text.substr(6, 2)), date);
    return date;
}

Variant IIfVar(bool flag, const Variant& whenTrue, const Variant& whenFalse) {
    return flag ? whenTrue : whenFalse;
}

bool VarIsEmptyOrNull(const Variant& value) {
    return value.IsEmptyOrNull();
}

AnsiString ShiftYmdDate(const Variant& value, std::string_view unit, int amount) {
    TDateTime start = ShiftStart(value);
    TDateTime shifted;
    if (start.Value == 0 || !ShiftDate(start, unit, amount, shifted))
        return {};
    int year = 0;
    int month = 0;
    int day = 0;
    if (!TryDecodeDate(shifted, year, month, day))
        return {};
    return FormatDateTime("yyyymmdd", shifted);
}

AnsiString ReplaceAllText(std::string_view text, std::string_view pattern,
                          std::string_view replacement, bool trimResult) {
    AnsiString result = SameText(pattern, replacement)
                            ? AnsiString(text)
                            : ReplaceLeftToRight(text, pattern, replacement);
    return trimResult ? Trim(result) : result;
}
