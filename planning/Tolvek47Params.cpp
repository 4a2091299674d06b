// TTolvek47Params: the batch parameters of a planning summary run by name.
#include "planning/Tolvek47Params.h"

#include "lib/LibSys.h"

namespace {

// Turns the named settings of a run into nested arrays whose elements are told apart by position
// alone, widening the UTF-8 texts on the way.
Variant Text(std::string_view utf8) {
    return Variant(Utf8ToWide(utf8));
}

} // namespace

Variant MarkedRange(const std::string& from, const std::string& to) {
    return Variant::ArrayOf({Text(kRangeMarker), Text(from), Text(to)});
}

Variant MarkedList(const std::vector<std::string>& values) {
    std::vector<Variant> elements = {Text(kListMarker)};
    for (const std::string& value : values)
        elements.push_back(Text(value));
    return Variant::ArrayOf(std::move(elements));
}

// The order is the contract: PlanNo is element 1, RunMode 10 and LogSwitch 11. The selections go
// in without Text because they are variants already, either marked arrays or null.
Variant TTolvek47Params::JobParams() const {
    return Variant::ArrayOf({Text(""), Text(PlanNo), Text(CategoryKind), CategorySel, ItemSel,
                             DateSel, MonthSel, Text(BomQtyKind), Text(Step1Layout), Tb025Sel,
                             Text(RunMode), Text(LogSwitch), Text(TrailingText)});
}

Variant TTolvek47Params::BatchParams() const {
    return Variant::ArrayOf(
        {Text(Queue), Text(Company), Text(User), JobParams(), Text(DataBase), Text(LogSuffix)});
}
