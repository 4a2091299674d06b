// The log lines that show each written summary row as the text of an INSERT statement.
#include "planning/SummaryLogLines.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// The movement row's line, with a '%S' for each of its 21 values in column order.
const char kMrpxgFormat[] =
    "INSERT INTO MRPXG( XG001,XG002,XG003,XG004,XG005,XG006,XG007,XG008,XG009,XG010,  "
    "XG011,XG012,XG013,XG014,XG015,XG016,XG017,XG018,XG019,XG020,XG021)  VALUE('%S', '%S', '%S', "
    "'%S', '%S', '%S', '%S', '%S', '%S', '%S','%S', '%S', '%S', '%S', '%S', '%S', '%S','%S', "
    "'%S', '%S','%S' )";

// Appends the value as its variant text. Whole numbers, nearly every value of a summary row, are
// written straight into the line: below 1e15 their variant text is their plain digits.
void AppendValue(AnsiString& line, const Variant& value) {
    int64_t whole = 0;
    switch (value.Type()) {
    case varInteger:
        whole = value.AsInteger();
        break;
    case varDouble: {
        double number = value.AsDouble();
        if (number != std::trunc(number) || std::fabs(number) >= 1e15) {
            line += value.AsString();
            return;
        }
        whole = static_cast<int64_t>(number);
        break;
    }
    default:
        line += value.AsString();
        return;
    }
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    line.append(digits, end);
}

// Puts the values, as texts, in place of the format's '%S' markers, in order. Values are
// inserted as they are: a '%' in a value is never read as a marker.
AnsiString FillMarkers(std::string_view format, const Variant& values) {
    AnsiString line;
    line.reserve(format.size() + 21 * 8);
    int index = values.LowBound(1);
    size_t pos = 0;
    for (size_t marker = format.find("%S"); marker != std::string_view::npos;
         marker = format.find("%S", pos)) {
        line.append(format.substr(pos, marker - pos));
        AppendValue(line, values[index++]);
        pos = marker + 2;
    }
    line.append(format.substr(pos));
    return line;
}

// "INSERT INTO <table>( <P>001,...,<P>nnn)  VALUE(": the fixed head of a row's line.
AnsiString ColumnsHead(const char* table, const char* prefix, int count) {
    AnsiString head = "INSERT INTO " + AnsiString(table) + "( ";
    char name[16];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(name, sizeof name, "%s%03d", prefix, i);
        head += (i > 1 ? "," : "") + AnsiString(name);
    }
    return head + ")  VALUE(";
}

// The head followed by the first count values, each in single quotes, and " )".
AnsiString ColumnsLogLine(const AnsiString& head, const Variant& values, int count) {
    AnsiString line;
    line.reserve(head.size() + static_cast<size_t>(count) * 6);
    line = head;
    int low = values.LowBound(1);
    for (int i = 0; i < count; ++i) {
        line += i > 0 ? ", '" : "'";
        AppendValue(line, values[low + i]);
        line += '\'';
    }
    line += " )";
    return line;
}

} // namespace

AnsiString MrpxgLogLine(const Variant& mrpxgValues) {
    return FillMarkers(kMrpxgFormat, mrpxgValues);
}

AnsiString MrpxbLogLine(const Variant& mrpxbValues) {
    static const AnsiString head = ColumnsHead("MRPXB", "XB", 148);
    return ColumnsLogLine(head, mrpxbValues, 148);
}

AnsiString MrpxaLogLine(const Variant& mrpxaValues) {
    static const AnsiString head = ColumnsHead("MRPXA", "XA", 156);
    return ColumnsLogLine(head, mrpxaValues, 156);
}
