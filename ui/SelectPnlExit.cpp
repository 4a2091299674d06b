// TSelectPanel exit check: when the focus leaves the panel, the range texts are tidied and put
// in order by the panel's value type, then OnExit runs.
#include "ui/SelectPnl.h"

#include "platform/rtl/DateTime.h"

#include <algorithm>
#include <utility>

namespace {

// Texts compare byte by byte as unsigned character codes, a proper prefix being smaller (the
// order std::string::compare gives).
bool TextAfter(const AnsiString& a, const AnsiString& b) {
    return a.compare(b) > 0;
}

// A decimal integer, or fallback for a text that is none.
int IntegerOr(std::string_view text, int fallback) {
    int value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

AnsiString WithoutBlanks(std::string_view text) {
    AnsiString result;
    for (char c : text)
        if (c != ' ')
            result += c;
    return result;
}

// A number as typed into a masked editor ("  12.5 0") without its blanks; a missing whole part
// becomes 0 and an empty fraction is left out, so the text still reads as the same number.
AnsiString TidyFloatText(const AnsiString& text) {
    size_t point = text.find('.');
    if (point == AnsiString::npos)
        return WithoutBlanks(text);
    AnsiString whole = WithoutBlanks(std::string_view(text).substr(0, point));
    AnsiString fraction = WithoutBlanks(std::string_view(text).substr(point + 1));
    if (whole.empty())
        whole = '0';
    return fraction.empty() ? whole : whole + "." + fraction;
}

double FloatOrZero(const AnsiString& text) {
    double value = 0;
    return TryStrToFloat(text, value) ? value : 0;
}

// How often sign occurs in text, each search going on after the first character of the last
// find.
int CountSeparators(std::string_view text, std::string_view sign) {
    int count = 0;
    for (size_t found = AnsiPos(sign, text); found != std::string_view::npos && !text.empty();
         found = AnsiPos(sign, text)) {
        ++count;
        text.remove_prefix(found + CharLengthAt(text, found));
    }
    return count;
}

// A date written with one separator lacks its day: it becomes the first of the month.
AnsiString WithFirstDay(const AnsiString& date, TDateType dateType, const AnsiString& sign) {
    switch (dateType) {
    case dt_MMDDYYYY:
        // Month, separator and year: the day goes between month and year.
        return date.substr(0, 2) + sign + "01" + date.substr(std::min<size_t>(2, date.size()), 5);
    case dt_DDMMYYYY:
        return "01" + sign + date;
    default:
        return date + sign + "01";
    }
}

// The three fields around the first two separators, each read as a decimal integer; false when
// one is missing, is no integer or reads as -1.
bool ReadDateFields(const AnsiString& date, const AnsiString& sign, int (&fields)[3]) {
    size_t first = AnsiPos(sign, date);
    if (first == AnsiString::npos)
        return false;
    size_t second = AnsiPos(sign, date, first + sign.size());
    if (second == AnsiString::npos)
        return false;
    AnsiString texts[3] = {date.substr(0, first),
                           date.substr(first + sign.size(), second - first - sign.size()),
                           date.substr(second + sign.size())};
    for (int i = 0; i < 3; ++i) {
        fields[i] = IntegerOr(Trim(texts[i]), -1);
        if (fields[i] == -1)
            return false;
    }
    return true;
}

// Years of the Republic calendar count from 1912.
constexpr int kRepublicYearOffset = 1911;

// Days since 30 December 1899 (earlier dates negative); 0 for an impossible date.
int DayNumber(int year, int month, int day) {
    TDateTime date;
    if (!TryEncodeDate(year, month, day, date))
        return 0;
    return static_cast<int>(date.Value);
}

} // namespace

void TSelectPanel::DoExit() {
    CheckRange();
    TGroupBox::DoExit();
}

void TSelectPanel::CheckRange() {
    // A mask beginning with "!" keeps the blanks where the user typed them.
    if (editMask_.empty() || editMask_.front() != '!') {
        StartEdit->SetText(Trim(StartEdit->Text()));
        EndEdit->SetText(Trim(EndEdit->Text()));
    }
    AnsiString start = StartEdit->Text();
    AnsiString end = EndEdit->Text();
    if (start.empty() || end.empty() || !ShouldExchange(start, end))
        return;
    // The texts as the check leaves them (number texts are tidied on the way).
    start = StartEdit->Text();
    StartEdit->SetText(EndEdit->Text());
    EndEdit->SetText(start);
}

bool TSelectPanel::IsBlankOrDiscard(const AnsiString& text) const {
    return text == blankText_ || (useDiscard_ && Trim(text) == discard_);
}

bool TSelectPanel::ShouldExchange(const AnsiString& start, const AnsiString& end) {
    switch (valueType_) {
    case vt_String:
    case vt_Time:
        return !IsBlankOrDiscard(start) && !IsBlankOrDiscard(end) && TextAfter(start, end);
    case vt_Number:
        return IntegerOr(end, 0) < IntegerOr(start, 0);
    case vt_Date:
        if (!autoChangeDateSite_ || IsBlankOrDiscard(start) || IsBlankOrDiscard(end))
            return false;
        if (dateType_ == dt_NoneCare)
            return TextAfter(start, end);
        OrderDateRange();
        return false;
    case vt_Float:
        StartEdit->SetText(TidyFloatText(start));
        EndEdit->SetText(TidyFloatText(end));
        return FloatOrZero(StartEdit->Text()) > FloatOrZero(EndEdit->Text());
    case vt_OtherMask:
        return false;
    }
    return false;
}

void TSelectPanel::OrderDateRange() {
    AnsiString start = StartEdit->Text();
    AnsiString end = EndEdit->Text();
    if (ParseRangeDate(start) > ParseRangeDate(end))
        std::swap(start, end);
    StartEdit->SetText(start);
    EndEdit->SetText(end);
}

int TSelectPanel::ParseRangeDate(const AnsiString& text) const {
    AnsiString date = Trim(text);
    if (date.empty() || date == Trim(blankText_))
        return 0;
    int separators = CountSeparators(date, dateSign_);
    if (separators != 1 && separators != 2)
        return 0;
    if (separators == 1)
        date = WithFirstDay(date, dateType_, dateSign_);
    int fields[3];
    if (!ReadDateFields(date, dateSign_, fields))
        return 0;
    switch (dateType_) {
    case dt_NoneCare:
        return 0;
    case dt_YYYYMMDD:
        return DayNumber(fields[0], fields[1], fields[2]);
    case dt_MMDDYYYY:
        return DayNumber(fields[2], fields[0], fields[1]);
    case dt_DDMMYYYY:
        return DayNumber(fields[2], fields[1], fields[0]);
    case dt_YYMMDD:
    case dt_YYYMMDD:
        return DayNumber(fields[0] + kRepublicYearOffset, fields[1], fields[2]);
    }
    return 0;
}
