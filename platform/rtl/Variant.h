// Variant: a value of one of the kinds an automation variant carries, arrays included.
#pragma once

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Dispatch.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The runtime library exports everything declared here.
#pragma GCC visibility push(default)

// Variant kinds, numbered as the automation platform numbers them.
enum VarType : uint16_t {
    varEmpty = 0x0000,
    varNull = 0x0001,
    varSmallint = 0x0002,
    varInteger = 0x0003,
    varSingle = 0x0004,
    varDouble = 0x0005,
    varCurrency = 0x0006,
    varDate = 0x0007,
    varOleStr = 0x0008,
    varDispatch = 0x0009,
    varBoolean = 0x000B,
    varVariant = 0x000C,
    varByte = 0x0011,
    varInt64 = 0x0014,
    varString = 0x0100,
    varTypeMask = 0x0FFF,
    varArray = 0x2000,
    varByRef = 0x4000,
};

// Bounds of one dimension of a variant array.
struct VarArrayBound {
    int Low = 0;
    int High = -1;
    int Count() const { return High - Low + 1; }
};

class Variant {
public:
    Variant() = default;
    Variant(int16_t value);
    Variant(int32_t value);
    Variant(uint8_t value);
    Variant(int64_t value);
    Variant(float value);
    Variant(double value);
    Variant(Currency value);
    Variant(TDateTime value);
    Variant(bool value);
    Variant(const char* ansiText);
    Variant(std::string_view ansiText);
    Variant(AnsiString ansiText);
    Variant(const char16_t* wideText);
    Variant(WideString wideText);
    Variant(DispatchPtr object);

    Variant(const Variant& other) = default;
    Variant(Variant&& other) noexcept = default;
    Variant& operator=(const Variant& other) = default;
    Variant& operator=(Variant&& other) noexcept = default;

    static Variant Null();
    // An array with the given bounds per dimension; every element starts empty.
    static Variant CreateArray(std::vector<VarArrayBound> bounds);
    // A one-dimensional array with low bound 0 holding the values in order.
    static Variant ArrayOf(std::initializer_list<Variant> values);
    static Variant ArrayOf(std::vector<Variant> values);
    // A by-reference slot for automation calls: reads and writes go to target.
    static Variant ByRef(Variant& target);

    // The kind, with varArray set for arrays (VarType of the platform). A by-reference variant
    // reports the kind of its target.
    uint16_t Type() const;
    bool IsEmpty() const { return Deref().type_ == varEmpty; }
    bool IsNull() const { return Deref().type_ == varNull; }
    bool IsEmptyOrNull() const { return IsEmpty() || IsNull(); }
    bool IsArray() const { return Deref().type_ == varArray; }
    bool IsByRef() const { return type_ == varByRef; }
    bool IsText() const;
    bool IsNumeric() const;
    bool IsDispatch() const { return Deref().type_ == varDispatch; }

    // The target of a by-reference variant, else the variant itself.
    const Variant& Deref() const { return type_ == varByRef ? *ref_ : *this; }
    Variant& Deref() { return type_ == varByRef ? *ref_ : *this; }

    // Arrays. Indices outside the bounds raise EVariantBadIndexError; using a non-array as an
    // array raises EVariantError. Every array variant owns its elements (a copy copies them); a
    // reference to an element, or a ByRef slot on one, stays valid until the array is changed by
    // Redim, assigned or destroyed.
    int DimCount() const;
    int LowBound(int dim = 1) const;
    int HighBound(int dim = 1) const;
    Variant& operator[](int index);
    const Variant& operator[](int index) const;
    Variant& At(std::initializer_list<int> indices);
    const Variant& At(std::initializer_list<int> indices) const;
    // Changes the high bound of the last dimension, keeping the elements that remain.
    void Redim(int newHighBound);

    // Conversions with the platform's rules. Empty gives "", 0 or false; null gives "" as text
    // and raises for a number, Boolean or date. A conversion that cannot be made raises
    // EVariantTypeCastError naming the value.
    AnsiString AsString() const;
    WideString AsWideString() const;
    int32_t AsInteger() const;
    int64_t AsInt64() const;
    double AsDouble() const;
    Currency AsCurrency() const;
    bool AsBoolean() const;
    TDateTime AsDate() const;
    DispatchPtr AsDispatch() const;

    // Late-bound call of an automation object held by this variant.
    Variant Invoke(std::string_view method, std::vector<Variant> args = {}) const;

    // Same kind and same value (arrays element by element).
    friend bool operator==(const Variant& a, const Variant& b);

private:
    struct ArrayData {
        std::vector<VarArrayBound> Bounds;
        std::vector<Variant> Elements; // the last index varies fastest
    };
    // Owns the data of an array. Copies are deep, so a copy never shares elements with its
    // original; assignment builds the new data before it frees the old one, so a variant may be
    // assigned one of its own elements.
    class ArrayHolder {
    public:
        ArrayHolder() = default;
        ArrayHolder(const ArrayHolder& other);
        // Moves and destruction are inline: every variant of a row of values passes through them.
        ArrayHolder(ArrayHolder&& other) noexcept = default;
        ArrayHolder& operator=(const ArrayHolder& other);
        // unique_ptr's move assignment takes the new pointer before it deletes the old data.
        ArrayHolder& operator=(ArrayHolder&& other) noexcept = default;
        ~ArrayHolder() = default;
        std::unique_ptr<ArrayData> Data;
    };

    size_t FlatIndex(std::initializer_list<int> indices) const;
    const ArrayData& Array() const;
    ArrayData& Array();
    double ToNumber(const char* target) const;
    int64_t ToInteger(const char* target) const;
    [[noreturn]] void CastError(const char* target) const;

    uint16_t type_ = varEmpty;
    union {
        int64_t int_ = 0;
        double double_;
        float single_;
        bool bool_;
        Variant* ref_;
    };
    std::string text_;     // varString (ANSI) payload
    std::u16string wide_;  // varOleStr payload
    DispatchPtr dispatch_; // varDispatch payload
    // varArray payload. Declared last: when a variant is assigned one of its own elements, every
    // other member has been copied from that element before this one frees it.
    ArrayHolder array_;
};

// Declared here too, for the runtime to export it: a friend declaration alone does not.
bool operator==(const Variant& a, const Variant& b);

// Free functions with the platform's names.
AnsiString VarToStr(const Variant& value);
WideString VarToWideStr(const Variant& value);
inline bool VarIsEmpty(const Variant& value) {
    return value.IsEmpty();
}
inline bool VarIsNull(const Variant& value) {
    return value.IsNull();
}
inline bool VarIsArray(const Variant& value) {
    return value.IsArray();
}
inline int VarArrayDimCount(const Variant& value) {
    return value.DimCount();
}
inline int VarArrayLowBound(const Variant& value, int dim) {
    return value.LowBound(dim);
}
inline int VarArrayHighBound(const Variant& value, int dim) {
    return value.HighBound(dim);
}
inline Variant VarArrayOf(std::initializer_list<Variant> values) {
    return Variant::ArrayOf(values);
}
// The platform's name of a kind: "String", "Integer", "Null", ...
std::string VarTypeName(uint16_t type);

// Doubles in the general form with up to `precision` significant digits: 0.1 -> "0.1",
// 1e20 -> "1E20", 1e-6 -> "1E-6", 123456789012345678 -> "1.23456789012346E17".
std::string FloatToStr(double value, int precision = 15);
// Appends FloatToStr(value, precision) to text.
void AppendFloatText(std::string& text, double value, int precision = 15);

#pragma GCC visibility pop
