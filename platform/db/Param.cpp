// TParam and TParams: the named parameters of a query and the values bound to them.
#include "platform/db/Param.h"

#include "platform/rtl/Exceptions.h"

// Stores typed values on parameters and finds parameters by index or name. The typed setters,
// Clear and SetValue all end in Bind, which sets kind, value and bound state together; BindAs and
// AssignValue write the same three fields directly. Lookups hand out raw pointers to parameters
// that the list keeps owning.
void TParam::Bind(TFieldType dataType, Variant value) {
    dataType_ = dataType;
    value_ = std::move(value);
    bound_ = true;
}

void TParam::BindAs(TFieldType dataType, const Variant& value) {
    dataType_ = dataType;
    value_ = value;
    bound_ = true;
}

void TParam::SetAsInteger(int32_t value) {
    Bind(ftInteger, Variant(value));
}
void TParam::SetAsFloat(double value) {
    Bind(ftFloat, Variant(value));
}
void TParam::SetAsDateTime(TDateTime value) {
    Bind(ftDateTime, Variant(value));
}
void TParam::SetAsString(const AnsiString& value) {
    Bind(ftString, Variant(value));
}
void TParam::Clear() {
    // Passing dataType_ back means an integer parameter stays ftInteger, while one never given a
    // value becomes bound as ftUnknown.
    Bind(dataType_, Variant::Null());
}

void TParam::SetValue(const Variant& value) {
    switch (value.Type()) {
    case varEmpty:
    case varNull:
        Clear();
        return;
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64:
        // Calls Bind directly because SetAsInteger takes an int32_t, which cannot hold a varInt64
        // value such as 5000000000.
        Bind(ftInteger, Variant(value.AsInt64()));
        return;
    case varSingle:
    case varDouble:
    case varCurrency:
        Bind(ftFloat, Variant(value.AsDouble()));
        return;
    case varDate:
        Bind(ftDateTime, Variant(value.AsDate()));
        return;
    default:
        SetAsString(value.AsString());
    }
}

void TParam::AssignValue(const TParam& source) {
    value_ = source.value_;
    dataType_ = source.dataType_;
    bound_ = source.bound_;
}

TParam* TParams::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EDatabaseError("Parameter index out of range (" + std::to_string(index) + ")");
    return items_[static_cast<size_t>(index)].get();
}

TParam* TParams::FindParam(std::string_view name) const {
    for (const auto& param : items_)
        if (SameText(param->Name(), name))
            return param.get();
    return nullptr;
}

TParam* TParams::ParamByName(std::string_view name) const {
    TParam* param = FindParam(name);
    if (param == nullptr)
        throw EDatabaseError("Parameter '" + std::string(name) + "' not found");
    return param;
}

TParam* TParams::CreateParam(const AnsiString& name) {
    // Each parameter has its own allocation, so pointers handed out earlier survive growth of the
    // vector.
    items_.push_back(std::make_unique<TParam>(name));
    return items_.back().get();
}

void TParams::AssignValues(const TParams& source) {
    for (size_t i = 0; i < items_.size(); ++i) {
        // A name mostly keeps its place; only one that moved is looked for.
        const TParam& param = *items_[i];
        // The bounds test comes first because source may be shorter. With A, B here and B, A in
        // source, index 0 fails the name test and FindParam finds A at index 1.
        const TParam* old =
            i < source.items_.size() && SameText(source.items_[i]->Name(), param.Name())
                ? source.items_[i].get()
                : source.FindParam(param.Name());
        // A parameter that source does not name keeps its value and bound state.
        if (old != nullptr)
            items_[i]->AssignValue(*old);
    }
}
