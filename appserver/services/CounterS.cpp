// TCounterS: the counter service "CounterS.Class1", which answers named requests.
#include "appserver/services/CounterS.h"

#include "platform/db/SqlToken.h"

#include <algorithm>
#include <iterator>

namespace {

// The database name is pasted into the SQL text, so it may only be a plain identifier.
bool IsPlainIdentifier(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '@' || c == '#' || c == '$';
    });
}

constexpr size_t kMaxEngineTexts = 64;

// Element index of an array counted from its low bound; empty when the array has no such element.
const Variant& ElementOf(const Variant& array, int index) {
    static const Variant kNoElement{};
    if (!array.IsArray() || array.LowBound() + index > array.HighBound())
        return kNoElement;
    return array[array.LowBound() + index];
}

Variant RowsReply(std::vector<std::vector<Variant>> rows) {
    if (rows.empty())
        return Variant();
    std::vector<Variant> reply;
    reply.reserve(rows.size());
    for (std::vector<Variant>& row : rows)
        reply.push_back(Variant::ArrayOf(std::move(row)));
    return Variant::ArrayOf(std::move(reply));
}

} // namespace

TCounterS::TCounterS() {
    AddMethod("GetCounter", 3,
              [this](std::span<Variant> args) { return GetCounter(args[0], args[1], args[2]); });
}

Variant TCounterS::GetCounter(const Variant& requestName, const Variant& requestValue,
                              const Variant& context) {
    if (SameText(VarToStr(requestName), "SimpleSQL"))
        return SimpleSQL(requestValue, context);
    return Variant();
}

// The statements of the service's callers get their compared string values as parameters, so
// that the statements that differ only in those values share one prepared statement. Only
// literals that a comparison compares become parameters: elsewhere (a select list, a GROUP BY) a
// value and a parameter need not mean the same.
Variant TCounterS::SimpleSQL(const Variant& requestValue, const Variant& context) {
    AnsiString databaseName = VarToStr(ElementOf(context, 1));
    if (!IsPlainIdentifier(databaseName))
        return Variant();
    TComparedLiterals shape =
        ParameterizeComparedLiterals(VarToStr(ElementOf(requestValue, 0)), ":CounterValue");
    std::vector<Variant> values(std::make_move_iterator(shape.Values.begin()),
                                std::make_move_iterator(shape.Values.end()));
    return RowsReply(database_.Rows(EngineText(std::move(shape.Text), databaseName), values));
}

const AnsiString& TCounterS::EngineText(AnsiString shapeText, const AnsiString& databaseName) {
    std::pair<AnsiString, AnsiString> key(std::move(shapeText), databaseName);
    auto found = engineTexts_.find(key);
    if (found != engineTexts_.end())
        return found->second;
    AnsiString text = ReplaceOutsideStrings(key.first, "$$", database_.TablePrefix(databaseName));
    if (engineTexts_.size() >= kMaxEngineTexts)
        engineTexts_.clear();
    return engineTexts_.emplace(std::move(key), std::move(text)).first->second;
}
