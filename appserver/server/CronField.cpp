// ParseCronField: lists, ranges, steps and names of one field of a cron expression.
#include "appserver/server/CronField.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Turns the text of one cron field into a 64-bit set of values. ParseCronField cuts the text at
// commas and hands each item to ParseItem, which splits off the step and resolves the rest to a
// range with both ends included. The bits of all ranges are then joined, so overlapping items do
// no harm. Faults in an item end in Refuse, which throws, so no partial result comes back.
struct TRange {
    int From;
    int To;
    int Step = 1;
};

[[noreturn]] void Refuse(const TCronFieldKind& kind, std::string_view item,
                         const std::string& why) {
    throw std::invalid_argument("the " + std::string(kind.Name) + " field's \"" +
                                std::string(item) + "\" " + why);
}

// Only the text is put in upper case, so the names in the kind's table must be in capitals
// already.
bool SameLetters(std::string_view text, const char* name) {
    if (text.size() != 3)
        return false;
    for (size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != name[i])
            return false;
    return true;
}

// A number, or the name of a value, within the field's range.
int ParseValue(std::string_view text, std::string_view item, const TCronFieldKind& kind) {
    // The table must end with a null pointer. Its first entry stands for Low: with Low 1, a match
    // at index 1 gives 2.
    if (kind.ValueNames != nullptr)
        for (int value = kind.Low; kind.ValueNames[value - kind.Low] != nullptr; ++value)
            if (SameLetters(text, kind.ValueNames[value - kind.Low]))
                return value;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so without the test of end "5x" would
    // pass as 5.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        Refuse(kind, item, "is not a number" + std::string(kind.ValueNames ? " or a name" : ""));
    if (value < kind.Low || value > kind.High)
        Refuse(kind, item,
               "is outside " + std::to_string(kind.Low) + "-" + std::to_string(kind.High));
    return value;
}

int ParseStep(std::string_view text, std::string_view item, const TCronFieldKind& kind) {
    int step = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), step);
    // A step below 1 would keep the loop in ParseCronField from ending. For the range 0-59 the
    // largest step is 60.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || step < 1 ||
        step > kind.High - kind.Low + 1)
        Refuse(kind, item,
               "has a step that is not a number from 1 to " +
                   std::to_string(kind.High - kind.Low + 1));
    return step;
}

TRange ParseItem(std::string_view item, const TCronFieldKind& kind) {
    std::string_view base = item;
    std::optional<int> step;
    if (size_t slash = item.find('/'); slash != std::string_view::npos) {
        base = item.substr(0, slash);
        step = ParseStep(item.substr(slash + 1), item, kind);
    }
    // The range starts as the whole field, and a base other than "*" narrows it. On 0-59, "10/20"
    // keeps 59 as its end and selects 10, 30 and 50, while a plain "10" selects 10 alone.
    TRange range{kind.Low, kind.High, step.value_or(1)};
    if (base == "*")
        return range;
    size_t dash = base.find('-');
    range.From = ParseValue(base.substr(0, dash), item, kind);
    if (dash != std::string_view::npos)
        range.To = ParseValue(base.substr(dash + 1), item, kind);
    else if (!step)
        range.To = range.From;
    if (range.From > range.To)
        Refuse(kind, item, "runs backwards");
    return range;
}

} // namespace

uint64_t ParseCronField(std::string_view text, const TCronFieldKind& kind) {
    if (text.empty())
        throw std::invalid_argument("the " + std::string(kind.Name) + " field is empty");
    uint64_t selected = 0;
    while (true) {
        size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        // A trailing comma ends up here too: after "1," the remaining text is empty.
        if (item.empty())
            Refuse(kind, text, "has an empty list item");
        TRange range = ParseItem(item, kind);
        // The shift needs values from 0 to 63, so a kind's Low and High must stay within them.
        for (int value = range.From; value <= range.To; value += range.Step)
            selected |= uint64_t{1} << value;
        if (comma == std::string_view::npos)
            return selected;
        text.remove_prefix(comma + 1);
    }
}
