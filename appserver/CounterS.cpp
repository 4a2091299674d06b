// TCounterS: the counter service "CounterS.Class1", which answers named requests.
#include "appserver/CounterS.h"

#include "platform/db/SqlToken.h"

#include <algorithm>

namespace {

// The database name is pasted into the SQL text, so it may only be a plain identifier.
bool IsPlainIdentifier(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '@' || c == '#' || c == '$';
    });
}

// Element index of an array counted from its low bound; empty when the array has no such element.
Variant ElementOf(const Variant& array, int index) {
    if (!array.IsArray() || array.LowBound() + index > array.HighBound())
        return Variant();
    return array[array.LowBound() + index];
}

Variant RowsReply(const std::vector<std::vector<Variant>>& rows) {
    if (rows.empty())
        return Variant();
    std::vector<Variant> reply;
    for (const std::vector<Variant>& row : rows)
        reply.push_back(Variant::ArrayOf(row));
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

Variant TCounterS::SimpleSQL(const Variant& requestValue, const Variant& context) {
    AnsiString databaseName = VarToStr(ElementOf(context, 1));
    if (!IsPlainIdentifier(databaseName))
        return Variant();
    AnsiString statement = VarToStr(ElementOf(requestValue, 0));
    return RowsReply(database_.Rows(
        ReplaceOutsideStrings(statement, "$$", database_.TablePrefix(databaseName))));
}
