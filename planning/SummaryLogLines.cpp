// The log lines that show each written summary row as the text of an INSERT statement.
#include "planning/SummaryLogLines.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace {

// The movement row's line, with a '%S' for each of its 21 values in column order.
const char kMrpxgFormat[] =
    "INSERT INTO MRPXG( XG001,XG002,XG003,XG004,XG005,XG006,XG007,XG008,XG009,XG010,  "
    "XG011,XG012,XG013,XG014,XG015,XG016,XG017,XG018,XG019,XG020,XG021)  VALUE('%S', '%S', '%S', "
    "'%S', '%S', '%S', '%S', '%S', '%S', '%S','%S', '%S', '%S', '%S', '%S', '%S', '%S','%S', "
    "'%S', '%S','%S' )";

void AppendWhole(AnsiString& line, int64_t whole) {
    if (whole >= 0 && whole <= 9) { // more than half the values of a summary row
        line += static_cast<char>('0' + whole);
        return;
    }
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    line.append(digits, end);
}

// Appends the value as its variant text; integers and doubles, every number of a summary row,
// without a text of their own.
void AppendValue(AnsiString& line, const Variant& value) {
    switch (value.Type()) {
    case varInteger:
        AppendWhole(line, value.AsInteger());
        break;
    case varDouble:
        AppendFloatText(line, value.AsDouble());
        break;
    default:
        line += value.AsString();
        break;
    }
}

// The texts between the format's '%S' markers: one more than there are markers.
std::vector<std::string_view> TextsAroundMarkers(std::string_view format) {
    std::vector<std::string_view> texts;
    size_t pos = 0;
    for (size_t marker = format.find("%S"); marker != std::string_view::npos;
         marker = format.find("%S", pos)) {
        texts.push_back(format.substr(pos, marker - pos));
        pos = marker + 2;
    }
    texts.push_back(format.substr(pos));
    return texts;
}

// "INSERT INTO <table>( <P>001,...,<P>nnn)  VALUE(": the fixed head of a row's line.
AnsiString ColumnsHead(const char* table, const char* prefix, int count) {
    AnsiString head = "INSERT INTO " + AnsiString(table) + "( ";
    char name[16];
    for (int i = 1; i <= count; ++i) {
        // The buffer holds the longest text.
        (void)std::snprintf(name, sizeof name, "%s%03d", prefix, i);
        head += i > 1 ? "," : "";
        head += name;
    }
    return head + ")  VALUE(";
}

// The texts of a row's line around its count values: the head and "'", then ", '" between
// the values, and "' )" after the last.
std::vector<std::string_view> ColumnsTexts(const AnsiString& head, int count) {
    std::vector<std::string_view> texts(static_cast<size_t>(count) + 1, "', '");
    texts.front() = head;
    texts.back() = "' )";
    return texts;
}

// The texts with the values in between, in order. Values are inserted as they are: a '%' or a
// quote in a value is never read as part of the line's frame.
AnsiString FilledLine(const std::vector<std::string_view>& texts, const Variant& values) {
    AnsiString line;
    line.reserve(texts.front().size() + texts.size() * 10);
    int index = values.LowBound(1);
    line.append(texts.front());
    for (size_t i = 1; i < texts.size(); ++i) {
        AppendValue(line, values[index++]);
        line.append(texts[i]);
    }
    return line;
}

} // namespace

AnsiString MrpxgLogLine(const Variant& mrpxgValues) {
    static const std::vector<std::string_view> texts = TextsAroundMarkers(kMrpxgFormat);
    return FilledLine(texts, mrpxgValues);
}

AnsiString MrpxbLogLine(const Variant& mrpxbValues) {
    static const AnsiString head = ColumnsHead("MRPXB", "XB", 148) + "'";
    static const std::vector<std::string_view> texts = ColumnsTexts(head, 148);
    return FilledLine(texts, mrpxbValues);
}

AnsiString MrpxaLogLine(const Variant& mrpxaValues) {
    static const AnsiString head = ColumnsHead("MRPXA", "XA", 156) + "'";
    static const std::vector<std::string_view> texts = ColumnsTexts(head, 156);
    return FilledLine(texts, mrpxaValues);
}
