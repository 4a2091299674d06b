// Variant: a value of one of the kinds an automation variant carries, arrays included.
#include "platform/rtl/Variant.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

// ---- construction ---------------------------------------------------------------------------

Variant::Variant(int16_t value) : type_(varSmallint) {
    // The whole-number kinds and Currency share int_, and type_ alone tells them apart.
    // Conversions and operator== rely on this, so a new kind kept in int_ must also be added to
    // their switches where its meaning differs.
    int_ = value;
}
Variant::Variant(int32_t value) : type_(varInteger) {
    int_ = value;
}
Variant::Variant(uint8_t value) : type_(varByte) {
    int_ = value;
}
Variant::Variant(int64_t value) : type_(varInt64) {
    int_ = value;
}
Variant::Variant(float value) : type_(varSingle) {
    single_ = value;
}
Variant::Variant(double value) : type_(varDouble) {
    double_ = value;
}
Variant::Variant(Currency value) : type_(varCurrency) {
    // Currency is kept as its scaled whole number of ten-thousandths, so 1.5 is held as 15000 and
    // no binary fraction comes in.
    int_ = value.Scaled;
}
Variant::Variant(TDateTime value) : type_(varDate) {
    double_ = value.Value;
}
Variant::Variant(bool value) : type_(varBoolean) {
    bool_ = value;
}
// A null pointer becomes an empty text, because a string cannot be constructed from a null
// pointer.
Variant::Variant(const char* ansiText) : type_(varString), text_(ansiText ? ansiText : "") {}
Variant::Variant(std::string_view ansiText) : type_(varString), text_(ansiText) {}
Variant::Variant(AnsiString ansiText) : type_(varString), text_(std::move(ansiText)) {}
Variant::Variant(const char16_t* wideText) : type_(varOleStr), wide_(wideText ? wideText : u"") {}
Variant::Variant(WideString wideText) : type_(varOleStr), wide_(std::move(wideText)) {}
// A null object still makes a variant of kind varDispatch; Invoke is where the missing object
// raises EOleError.
Variant::Variant(DispatchPtr object) : type_(varDispatch), dispatch_(std::move(object)) {}

// Null is a kind of its own beside Empty: AsString gives "" for both, but ToNumber takes Empty as
// 0 and refuses Null.
Variant Variant::Null() {
    Variant v;
    v.type_ = varNull;
    return v;
}

// Allocates one flat block for all dimensions, whose size is the product of their counts: bounds
// 0..2 and 1..4 give 3 * 4 = 12 elements. FlatIndex later turns a set of indices into a position
// in this block.
Variant Variant::CreateArray(std::vector<VarArrayBound> bounds) {
    if (bounds.empty())
        throw EVariantError("Variant array needs at least one dimension");
    size_t count = 1;
    for (const VarArrayBound& b : bounds) {
        // A count of 0 is allowed, so an array may be empty; ArrayOf depends on that for an empty
        // list, whose bounds are 0..-1.
        if (b.Count() < 0)
            throw EVariantError("Invalid variant array bounds");
        count *= static_cast<size_t>(b.Count());
    }
    Variant v;
    v.type_ = varArray;
    v.array_.Data = std::make_unique<ArrayData>();
    v.array_.Data->Bounds = std::move(bounds);
    v.array_.Data->Elements.resize(count);
    return v;
}

Variant Variant::ArrayOf(std::vector<Variant> values) {
    Variant v = CreateArray({VarArrayBound{0, static_cast<int>(values.size()) - 1}});
    // The new elements replace the ones CreateArray made. Their number agrees with the bounds
    // because those were taken from values.size() before the move.
    v.array_.Data->Elements = std::move(values);
    return v;
}

Variant Variant::ArrayOf(std::initializer_list<Variant> values) {
    return ArrayOf(std::vector<Variant>(values));
}

Variant Variant::ByRef(Variant& target) {
    Variant v;
    v.type_ = varByRef;
    // The reference goes to what target finally refers to, so a reference made from another
    // reference does not depend on the one in between. Only a plain pointer is kept: the variant
    // pointed to must outlive this one.
    v.ref_ = &target.Deref();
    return v;
}

// ---- kinds ------------------------------------------------------------------------------------

uint16_t Variant::Type() const {
    const Variant& v = Deref();
    // Inside the class an array's type_ is plain varArray; callers see it combined with
    // varVariant, the kind of the elements. Comparing Type() with varArray alone therefore does
    // not find arrays.
    if (v.type_ == varArray)
        return varArray | varVariant;
    return v.type_;
}

bool Variant::IsText() const {
    uint16_t t = Deref().type_;
    return t == varString || t == varOleStr;
}

// Dates and booleans do not count as numeric here, although ToNumber converts both.
bool Variant::IsNumeric() const {
    switch (Deref().type_) {
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64:
    case varSingle:
    case varDouble:
    case varCurrency:
        return true;
    default:
        return false;
    }
}

std::string VarTypeName(uint16_t type) {
    // The array bit is tested before the type is masked, so that the varArray | varVariant given
    // by Type() reads as "Array" and not as the kind of its elements.
    if (type & varArray)
        return "Array";
    switch (type & varTypeMask) {
    case varEmpty:
        return "Empty";
    case varNull:
        return "Null";
    case varSmallint:
        return "Smallint";
    case varInteger:
        return "Integer";
    case varSingle:
        return "Single";
    case varDouble:
        return "Double";
    case varCurrency:
        return "Currency";
    case varDate:
        return "Date";
    case varOleStr:
        return "OleStr";
    case varDispatch:
        return "Dispatch";
    case varBoolean:
        return "Boolean";
    case varVariant:
        return "Variant";
    case varByte:
        return "Byte";
    case varInt64:
        return "Int64";
    case varString:
        return "String";
    default:
        return "Unknown";
    }
}

void Variant::CastError(const char* target) const {
    const Variant& v = Deref();
    std::string message = "Could not convert variant";
    // The value is quoted only for kinds that AsString can convert. Calling it for an object or an
    // array would come back here through its default case and recurse without end. A String "abc"
    // asked for as an Integer gives: Could not convert variant "abc" of type (String) into type
    // (Integer).
    if (v.IsText() || v.IsNumeric())
        message += " \"" + v.AsString() + "\"";
    message += " of type (" + VarTypeName(v.Type()) + ") into type (" + target + ")";
    throw EVariantTypeCastError(message);
}

// ---- arrays -----------------------------------------------------------------------------------

Variant::ArrayHolder::ArrayHolder(const ArrayHolder& other)
    : Data(other.Data ? std::make_unique<ArrayData>(*other.Data) : nullptr) {}

Variant::ArrayHolder& Variant::ArrayHolder::operator=(const ArrayHolder& other) {
    // The deep copy is complete before the old data is released. Self-assignment therefore works,
    // as does assigning from an array nested in this one, and a failed copy leaves this holder as
    // it was.
    ArrayHolder copy(other);
    Data = std::move(copy.Data);
    return *this;
}

const Variant::ArrayData& Variant::Array() const {
    const Variant& v = Deref();
    if (v.type_ != varArray)
        throw EVariantError("Variant is not an array");
    return *v.array_.Data;
}

Variant::ArrayData& Variant::Array() {
    // The const overload follows references and checks the kind; the cast only gives back the
    // write access that a non-const variant has.
    return const_cast<ArrayData&>(static_cast<const Variant&>(*this).Array());
}

int Variant::DimCount() const {
    const Variant& v = Deref();
    // A variant that is no array has 0 dimensions, so this can be used as a test, while LowBound
    // and HighBound raise an error for it.
    return v.type_ == varArray ? static_cast<int>(v.array_.Data->Bounds.size()) : 0;
}

int Variant::LowBound(int dim) const {
    const ArrayData& a = Array();
    // Dimensions are numbered from 1, so dimension 1 is Bounds[0].
    if (dim < 1 || dim > static_cast<int>(a.Bounds.size()))
        throw EVariantBadIndexError("Variant array dimension out of range");
    return a.Bounds[dim - 1].Low;
}

int Variant::HighBound(int dim) const {
    const ArrayData& a = Array();
    if (dim < 1 || dim > static_cast<int>(a.Bounds.size()))
        throw EVariantBadIndexError("Variant array dimension out of range");
    return a.Bounds[dim - 1].High;
}

// Turns one index per dimension into a position in Elements, with the last index varying fastest.
// With bounds 0..2 and 1..4, the indices {2, 3} give 2 after the first step and 2 * 4 + (3 - 1) =
// 10 after the second. Redim relies on the same layout.
size_t Variant::FlatIndex(std::initializer_list<int> indices) const {
    const ArrayData& a = Array();
    if (indices.size() != a.Bounds.size())
        throw EVariantBadIndexError("Variant array index out of bounds");
    size_t flat = 0;
    size_t dim = 0;
    for (int index : indices) {
        const VarArrayBound& b = a.Bounds[dim++];
        // The check comes before the subtraction, so index - b.Low is not negative when it is cast
        // to an unsigned type.
        if (index < b.Low || index > b.High)
            throw EVariantBadIndexError("Variant array index out of bounds");
        flat = flat * static_cast<size_t>(b.Count()) + static_cast<size_t>(index - b.Low);
    }
    return flat;
}

// One index of a one-dimensional array, as nearly every call has, is checked directly.
Variant& Variant::operator[](int index) {
    // std::as_const selects the const overload; without it this operator would call itself.
    return const_cast<Variant&>(std::as_const(*this)[index]);
}
const Variant& Variant::operator[](int index) const {
    const ArrayData& a = Array();
    // With several dimensions, At finds too few indices and raises EVariantBadIndexError through
    // FlatIndex.
    if (a.Bounds.size() != 1)
        return At({index});
    const VarArrayBound& b = a.Bounds.front();
    if (index < b.Low || index > b.High)
        throw EVariantBadIndexError("Variant array index out of bounds");
    return a.Elements[static_cast<size_t>(index - b.Low)];
}

Variant& Variant::At(std::initializer_list<int> indices) {
    return Array().Elements[FlatIndex(indices)];
}

const Variant& Variant::At(std::initializer_list<int> indices) const {
    return Array().Elements[FlatIndex(indices)];
}

// Changes the high bound of the last dimension only and keeps the elements whose indices exist
// both before and after. Growing adds default-constructed variants at the end of each row;
// shrinking drops the row ends.
void Variant::Redim(int newHighBound) {
    ArrayData& a = Array();
    VarArrayBound& last = a.Bounds.back();
    // A high bound one below the low bound is accepted and leaves the dimension empty.
    if (newHighBound < last.Low - 1)
        throw EVariantBadIndexError("Variant array bounds out of range");
    // The last index varies fastest, so each combination of the other indices is one row of
    // the old count of elements that moves to a row of the new count.
    size_t oldCount = static_cast<size_t>(last.Count());
    size_t newCount = static_cast<size_t>(newHighBound - last.Low + 1);
    size_t rows = 1;
    for (size_t d = 0; d + 1 < a.Bounds.size(); ++d)
        rows *= static_cast<size_t>(a.Bounds[d].Count());
    // The new block is allocated before the array is touched, so a failed allocation leaves it
    // unchanged. Going from 2 rows of 3 to 2 rows of 4, the last old element moves from 1 * 3 + 2
    // = 5 to 1 * 4 + 2 = 6.
    std::vector<Variant> elements(rows * newCount);
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < std::min(oldCount, newCount); ++c)
            elements[r * newCount + c] = std::move(a.Elements[r * oldCount + c]);
    a.Elements = std::move(elements);
    // The bound changes together with the elements, since FlatIndex computes positions from it;
    // last still refers into a.Bounds, which was not resized.
    last.High = newHighBound;
}

// ---- conversions ------------------------------------------------------------------------------

namespace {

// The significant digits of a double as printf's "%.*e" gives them (std::to_chars is defined to
// give the same), without trailing zeros, and its decimal exponent.
struct TSignificantDigits {
    bool Negative = false;
    // Not a terminated string: Count says how many of the characters are digits of the number.
    char Digits[24] = {};
    int Count = 0; // at least 1
    // The power of ten of the first digit: 1500 has the digits "15" and the exponent 3.
    int Exponent = 0;
};

// Takes apart the scientific text of a finite value: 1500 at precision 4 is written "1.500e+03",
// which gives the digits "15" and the exponent 3. NaN and infinity have no 'e' to find, so
// AppendFloatText deals with them first. precision must not exceed the 24 places of Digits.
TSignificantDigits SignificantDigits(double value, int precision) {
    char text[48]; // [-]d.ddd...e[+-]xxx
    char* const end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, precision - 1)
            .ptr;
    const char* const e = std::find(text, end, 'e');
    TSignificantDigits result;
    // std::from_chars accepts a minus sign but no plus sign, so a plus is stepped over.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, result.Exponent);
    result.Negative = text[0] == '-';
    for (const char* c = text + (result.Negative ? 1 : 0); c < e; ++c)
        if (*c != '.')
            result.Digits[result.Count++] = *c;
    // Stops at one digit, so that AppendGeneralForm can rely on digits[0].
    while (result.Count > 1 && result.Digits[result.Count - 1] == '0')
        --result.Count;
    return result;
}

void AppendInteger(std::string& text, int64_t value) {
    // The longest int64_t text has 20 characters with its sign, so the conversion cannot run out
    // of room.
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// The general form of the digits: "1.5E20", "1E-5", "0.00012", "1500", "27.5".
void AppendGeneralForm(std::string& text, const TSignificantDigits& number, int precision) {
    const char* const digits = number.Digits;
    const auto count = static_cast<size_t>(number.Count);
    const int exponent = number.Exponent;
    if (number.Negative)
        text += '-';
    // The exponent form is for numbers with more whole places than precision, or with more than
    // three zeros after the point. At precision 15, an exponent of 15 gives "1E15", and 0.00001
    // with the exponent -5 gives "1E-5", while 0.00012 with -4 is still written out.
    if (exponent >= precision || exponent < -4) {
        text += digits[0];
        if (count > 1) {
            text += '.';
            text.append(digits + 1, count - 1);
        }
        text += 'E';
        AppendInteger(text, exponent);
    } else if (exponent < 0) {
        text += "0.";
        // The first digit stands -exponent places after the point, so one zero fewer goes before
        // it: 0.00012 has the exponent -4 and gets three zeros.
        text.append(static_cast<size_t>(-exponent - 1), '0');
        text.append(digits, count);
    } else if (count <= static_cast<size_t>(exponent) + 1) {
        text.append(digits, count);
        // Puts back the zeros that were stripped from a whole number: "15" with the exponent 3
        // needs 3 + 1 - 2 = 2 zeros to become "1500".
        text.append(static_cast<size_t>(exponent) + 1 - count, '0');
    } else {
        // The point falls after exponent + 1 digits: "275" with the exponent 1 becomes "27.5".
        text.append(digits, static_cast<size_t>(exponent) + 1);
        text += '.';
        text.append(digits + exponent + 1, count - static_cast<size_t>(exponent) - 1);
    }
}

} // namespace

// Appends to text instead of replacing it. The special values must be dealt with first, because
// neither the integer cast nor SignificantDigits can take them.
void AppendFloatText(std::string& text, double value, int precision) {
    if (std::isnan(value)) {
        text += "NAN";
        return;
    }
    if (std::isinf(value)) {
        text += value < 0 ? "-INF" : "INF";
        return;
    }
    // A whole number of at most `precision` digits is written as it stands: the general form
    // gives the same digits, at many times the cost.
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                              1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                              1e14, 1e15, 1e16, 1e17, 1e18};
    // Zero has its own test, so that it is written "0" at whatever precision, negative zero
    // included, as the integer cast drops the sign. The limit of 18 keeps the index inside the
    // table and the value inside int64_t. The comparison is strict: at precision 15, 1e15 goes on
    // to the general form and becomes "1E15".
    if (value == 0 || (precision >= 1 && precision <= 18 && value == std::trunc(value) &&
                       std::fabs(value) < kPowersOfTen[precision])) {
        AppendInteger(text, static_cast<int64_t>(value));
        return;
    }
    AppendGeneralForm(text, SignificantDigits(value, precision), precision);
}

std::string FloatToStr(double value, int precision) {
    std::string text;
    AppendFloatText(text, value, precision);
    return text;
}

// Works on the scaled whole number, so that no digit is lost to binary fractions: -12345 splits
// into 1 and 2345 and gives "-1.2345".
std::string CurrToStr(Currency value) {
    int64_t scaled = value.Scaled;
    bool negative = scaled < 0;
    uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    std::string text = std::to_string(magnitude / 10000);
    uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        char buffer[8];
        // The buffer holds the longest text.
        (void)std::snprintf(buffer, sizeof buffer, "%04llu",
                            static_cast<unsigned long long>(fraction));
        std::string decimals(buffer);
        // The loop ends because fraction is not 0, so at least one other digit remains.
        while (decimals.back() == '0')
            decimals.pop_back();
        text += "." + decimals;
    }
    return negative ? "-" + text : text;
}

bool TryStrToCurr(const std::string& text, Currency& value) {
    double number = 0;
    // Scaled by 10000, 9.2e14 becomes 9.2e18, just under the largest int64_t of about 9.22e18. On
    // failure value is left untouched.
    if (!TryStrToFloat(text, number) || std::fabs(number) > 9.2e14)
        return false;
    value = Currency::FromDouble(number);
    return true;
}

namespace {

// Reads a whole number at pos as scanf's %d does (blanks, a sign, digits) and moves pos past it;
// false when there is none or it does not fit an int.
bool ScanInt(std::string_view text, size_t& pos, int& value) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    // std::from_chars refuses a plus sign, so it is stepped over here, while a minus is left for
    // it to read.
    const size_t from = pos < text.size() && text[pos] == '+' ? pos + 1 : pos;
    // A minus counts as a sign only when no plus came before it, so "+-5" is refused.
    const size_t digits = from < text.size() && text[from] == '-' && from == pos ? from + 1 : from;
    if (digits == text.size() || !std::isdigit(static_cast<unsigned char>(text[digits])))
        return false;
    const auto [end, error] = std::from_chars(text.data() + from, text.data() + text.size(), value);
    if (error != std::errc())
        return false;
    pos = static_cast<size_t>(end - text.data());
    return true;
}

// Reads the character at pos into c and moves pos past it; false at the end of text.
bool ScanChar(std::string_view text, size_t& pos, char& c) {
    if (pos == text.size())
        return false;
    c = text[pos++];
    return true;
}

// Reads "hh:nn" or "hh:nn:ss" that fills text; seconds not given stay as they are.
bool ScanTime(std::string_view text, int& hh, int& nn, int& ss) {
    size_t pos = 0;
    char colon = 0;
    if (!ScanInt(text, pos, hh) || !ScanChar(text, pos, colon) || colon != ':' ||
        !ScanInt(text, pos, nn))
        return false;
    // Without seconds ss keeps the caller's value, which TryStrToDateTime has set to 0.
    if (pos == text.size())
        return true;
    // pos moves past the colon before ScanInt receives it by reference. The final test refuses
    // anything after the seconds.
    return text[pos] == ':' && ScanInt(text, ++pos, ss) && pos == text.size();
}

// Reads "yyyy/mm/dd", "yyyy-mm-dd" with an optional " hh:nn[:ss]" or "Thh:nn[:ss]".
bool TryStrToDateTime(const std::string& text, TDateTime& value) {
    int y = 0, m = 0, d = 0, hh = 0, nn = 0, ss = 0;
    char sep1 = 0, sep2 = 0;
    size_t consumed = 0;
    // Trimming comes first, as a blank left after the date would be taken for the start of a time.
    std::string t = Trim(text);
    // Both separators must be the same, so "2024/01-02" is refused. The order is year, month, day.
    if (!ScanInt(t, consumed, y) || !ScanChar(t, consumed, sep1) || !ScanInt(t, consumed, m) ||
        !ScanChar(t, consumed, sep2) || !ScanInt(t, consumed, d) || sep1 != sep2 ||
        (sep1 != '/' && sep1 != '-'))
        return false;
    std::string rest = t.substr(consumed);
    TDateTime date;
    if (!TryEncodeDate(y, m, d, date))
        return false;
    if (!rest.empty()) {
        if (rest[0] != ' ' && rest[0] != 'T')
            return false;
        if (!ScanTime(std::string_view(rest).substr(1), hh, nn, ss))
            return false;
        TDateTime time;
        if (!TryEncodeTime(hh, nn, ss, 0, time))
            return false;
        // The whole part of a date value is the day, and the size of its fraction is the time of
        // day, also below zero. Six o'clock on day -2 is therefore -2.25; adding the time would
        // give -1.75, which belongs to day -1.
        date = TDateTime(date.Value >= 0 ? date.Value + time.Value : date.Value - time.Value);
    }
    // value is written only once the whole text has been accepted, so a failed call leaves it
    // alone.
    value = date;
    return true;
}

} // namespace

AnsiString Variant::AsString() const {
    const Variant& v = Deref();
    switch (v.type_) {
    case varEmpty:
    case varNull:
        return {};
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64:
        return std::to_string(v.int_);
    case varSingle:
        // A single holds about seven significant digits; asking for more would show its binary
        // rounding, with 0.1 reading as 0.100000001490116 at 15 digits.
        return FloatToStr(v.single_, 7);
    case varDouble:
        return FloatToStr(v.double_);
    case varCurrency:
        return CurrToStr(Currency{v.int_});
    case varDate:
        return DateTimeToStr(TDateTime(v.double_));
    case varBoolean:
        return v.bool_ ? "True" : "False";
    case varString:
        return v.text_;
    case varOleStr:
        return WideToAnsi(v.wide_);
    default:
        // Objects and arrays have no text form. CastError raises, so nothing is returned here.
        v.CastError("String");
    }
}

WideString Variant::AsWideString() const {
    const Variant& v = Deref();
    // Wide text is returned as it is, since the way through AsString would lose characters that
    // the ANSI code page lacks.
    if (v.type_ == varOleStr)
        return v.wide_;
    return AnsiToWide(v.AsString());
}

// The value as a number for a conversion into `target`, which the error names when there is none.
double Variant::ToNumber(const char* target) const {
    const Variant& v = Deref();
    switch (v.type_) {
    case varEmpty:
        // Empty counts as 0, whereas Null has no case here and ends in the cast error, as do
        // objects and arrays.
        return 0;
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64:
        return static_cast<double>(v.int_);
    case varSingle:
        return v.single_;
    case varDouble:
    case varDate:
        return v.double_;
    case varCurrency:
        return Currency{v.int_}.ToDouble();
    case varBoolean:
        // True is -1, as automation has it, not 1.
        return v.bool_ ? -1 : 0;
    case varString:
    case varOleStr: {
        double number = 0;
        if (TryStrToFloat(v.AsString(), number))
            return number;
        break;
    }
    default:
        break;
    }
    v.CastError(target);
}

// The value as a whole number; a fraction is rounded to the nearest, halves to even.
int64_t Variant::ToInteger(const char* target) const {
    const Variant& v = Deref();
    switch (v.type_) {
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64:
        // Returned without passing through a double, which cannot hold each whole number above
        // 2^53: 9007199254740993 would come back as 9007199254740992.
        return v.int_;
    case varString:
    case varOleStr: {
        int64_t number = 0;
        // Text is tried as a whole number first, for the same exactness. Text such as "2.5" fails
        // here and goes on through ToNumber to be rounded to 2.
        if (TryStrToInt64(v.AsString(), number))
            return number;
        break;
    }
    default:
        break;
    }
    double rounded = std::nearbyint(v.ToNumber(target));
    // The test is written as a negated range so that NaN, for which both comparisons are false, is
    // refused too. The upper limit is 2^63, which no longer fits, so it is excluded; the lower
    // limit -2^63 fits and is included.
    if (!(rounded >= -9.2233720368547758e18 && rounded < 9.2233720368547758e18))
        v.CastError(target);
    return static_cast<int64_t>(rounded);
}

double Variant::AsDouble() const {
    return ToNumber("Double");
}

int64_t Variant::AsInt64() const {
    return ToInteger("Int64");
}

int32_t Variant::AsInteger() const {
    int64_t number = ToInteger("Integer");
    // ToInteger guarantees only the 64-bit range, so the narrower one is checked before the cast,
    // which would otherwise change the value silently.
    if (number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max())
        CastError("Integer");
    return static_cast<int32_t>(number);
}

Currency Variant::AsCurrency() const {
    const Variant& v = Deref();
    // A currency value is handed over in its scaled form, because a trip through a double could
    // alter its last digits.
    if (v.type_ == varCurrency)
        return Currency{v.int_};
    double number = v.ToNumber("Currency");
    if (std::fabs(number) > 9.2e14)
        v.CastError("Currency");
    return Currency::FromDouble(number);
}

bool Variant::AsBoolean() const {
    const Variant& v = Deref();
    if (v.type_ == varBoolean)
        return v.bool_;
    // The words are tried before numbers, without regard to case or surrounding blanks. Other text
    // must read as a number: "0" is false, "2" is true, and "abc" raises the cast error.
    if (v.IsText()) {
        AnsiString text = Trim(v.AsString());
        if (SameText(text, "True"))
            return true;
        if (SameText(text, "False"))
            return false;
    }
    return v.ToNumber("Boolean") != 0;
}

TDateTime Variant::AsDate() const {
    const Variant& v = Deref();
    if (v.type_ == varDate)
        return TDateTime(v.double_);
    // Text must have the form of a date; a day count is accepted only from a value that is not
    // text. The String "45000" therefore raises the cast error, while the Integer 45000 is a date.
    if (v.IsText()) {
        TDateTime date;
        if (TryStrToDateTime(v.AsString(), date))
            return date;
        v.CastError("Date");
    }
    return TDateTime(v.ToNumber("Date"));
}

DispatchPtr Variant::AsDispatch() const {
    const Variant& v = Deref();
    if (v.type_ == varDispatch)
        return v.dispatch_;
    // Empty gives a null pointer and not an error, so a caller must test the result, as Invoke
    // does. Null raises the cast error.
    if (v.type_ == varEmpty)
        return nullptr;
    v.CastError("Dispatch");
}

Variant Variant::Invoke(std::string_view method, std::vector<Variant> args) const {
    // This copy of the pointer keeps the object alive during the call, even if the call overwrites
    // the variant it came from.
    DispatchPtr object = AsDispatch();
    if (!object)
        throw EOleError("Automation call \"" + std::string(method) + "\" on an empty variant");
    // args is this call's own vector, so a result written into a plain element is lost with it;
    // results reach the caller through elements made with ByRef.
    return object->Invoke(method, args);
}

// Compares what the two sides refer to, without converting: an Integer 1 and a Double 1 differ, as
// do a String and an OleStr of the same text.
bool operator==(const Variant& left, const Variant& right) {
    const Variant& a = left.Deref();
    const Variant& b = right.Deref();
    if (a.type_ != b.type_)
        return false;
    switch (a.type_) {
    case varEmpty:
    case varNull:
        // Two Nulls are equal here, unlike in SQL.
        return true;
    case varSingle:
        return a.single_ == b.single_;
    case varDouble:
    case varDate:
        return a.double_ == b.double_;
    case varBoolean:
        return a.bool_ == b.bool_;
    case varString:
        return a.text_ == b.text_;
    case varOleStr:
        return a.wide_ == b.wide_;
    case varDispatch:
        // Objects are equal only when both sides hold the same one; their contents are not
        // compared.
        return a.dispatch_ == b.dispatch_;
    case varArray:
        // The bounds are compared as well as the elements, since a 2 by 3 and a 3 by 2 array can
        // hold the same six elements in the same flat order. Nested arrays are compared through
        // this same operator.
        return std::equal(a.array_.Data->Bounds.begin(), a.array_.Data->Bounds.end(),
                          b.array_.Data->Bounds.begin(), b.array_.Data->Bounds.end(),
                          [](const VarArrayBound& x, const VarArrayBound& y) {
                              return x.Low == y.Low && x.High == y.High;
                          }) &&
               a.array_.Data->Elements == b.array_.Data->Elements;
    default:
        // Covers the kinds kept in int_; two Currency values compare exactly by their scaled
        // numbers.
        return a.int_ == b.int_;
    }
}

AnsiString VarToStr(const Variant& value) {
    return value.AsString();
}
WideString VarToWideStr(const Variant& value) {
    return value.AsWideString();
}
