// TParam and TParams: the named parameters of a query and the values bound to them.
#pragma once

#include "platform/rtl/Variant.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The kind a parameter value is bound as.
enum TFieldType { ftUnknown, ftString, ftInteger, ftFloat, ftDateTime };

// One `:Name` marker of a query's SQL text. A parameter is bound once it was given a value (NULL
// included); running a statement with an unbound parameter fails.
class TParam {
public:
    explicit TParam(AnsiString name) : name_(std::move(name)) {}

    const AnsiString& Name() const { return name_; }
    const Variant& Value() const { return value_; }
    TFieldType DataType() const { return dataType_; }
    bool Bound() const { return bound_; }
    bool IsNull() const { return value_.IsEmptyOrNull(); }

    void SetAsInteger(int32_t value);
    void SetAsFloat(double value);
    void SetAsDateTime(TDateTime value);
    void SetAsString(const AnsiString& value);
    // Binds a copy of value, which must be of the kind dataType binds: varInteger for
    // ftInteger, varDouble for ftFloat, varString for ftString. The copy goes into the storage
    // the parameter holds already.
    void BindAs(TFieldType dataType, const Variant& value);
    // Binds by the variant's kind: whole numbers as integer; single, double and currency as
    // floating point; dates as date and time; empty and null as NULL; anything else as its text.
    void SetValue(const Variant& value);
    // Binds NULL, keeping the kind.
    void Clear();
    // Takes over value, kind and bound state (not the name).
    void AssignValue(const TParam& source);

private:
    void Bind(TFieldType dataType, Variant value);

    AnsiString name_;
    Variant value_;
    TFieldType dataType_ = ftUnknown;
    bool bound_ = false;
};

// The parameters of a query, unique names in the order of their first appearance in its text.
class TParams {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // Index errors raise EDatabaseError.
    TParam* Items(int index) const;
    TParam& operator[](int index) const { return *Items(index); }
    // Names compare without regard to case. ParamByName raises EDatabaseError when missing;
    // FindParam gives nullptr.
    TParam* ParamByName(std::string_view name) const;
    TParam* FindParam(std::string_view name) const;

    TParam* CreateParam(const AnsiString& name);
    void Clear() { items_.clear(); }
    // Gives every parameter that source also names source's value.
    void AssignValues(const TParams& source);

private:
    std::vector<std::unique_ptr<TParam>> items_;
};
