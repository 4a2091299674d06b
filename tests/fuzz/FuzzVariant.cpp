// Variants of every kind, arrays of marked, listed and odd shapes included, made from fuzz bytes.
#include "tests/fuzz/FuzzVariant.h"

#include "lib/LibSys.h"

#include <cstring>

namespace {

// Arrays can start at depths 0, 1 and 2, so they nest at most three deep and elements at depth 3
// are never arrays.
constexpr int kMaxDepth = 3;
constexpr int kMaxElements = 6;

// Copies the bit pattern instead of converting a number, so a floating-point T can also come out
// as a NaN, an infinity or a denormal.
template <typename T>
T Raw(TFuzzBytes& bytes) {
    unsigned char raw[sizeof(T)];
    for (unsigned char& b : raw)
        b = bytes.Byte();
    T value;
    std::memcpy(&value, raw, sizeof value);
    return value;
}

WideString WideText(TFuzzBytes& bytes) {
    std::string raw = bytes.Text(64);
    WideString text;
    // Pairs bytes low byte first, so 0x41 0x00 gives U+0041; an odd last byte is dropped, and
    // surrogates may stay unpaired.
    for (size_t i = 0; i + 1 < raw.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(raw[i]) |
                                      static_cast<unsigned char>(raw[i + 1]) << 8);
    return text;
}

Variant Element(TFuzzBytes& bytes, int depth);

// An array whose element 0 is the range marker, the list marker, or whatever the bytes give,
// with a low bound of -2 to 2.
Variant ArrayValue(TFuzzBytes& bytes, int depth) {
    int marker = bytes.Below(3);
    int low = bytes.Below(5) - 2;
    int count = bytes.Below(kMaxElements + 1);
    // A low of -2 and a count of 3 give bounds -2 to 0; a count of 0 puts the high bound one below
    // the low, leaving no element to hold a marker.
    Variant array = Variant::CreateArray({{low, low + count - 1}});
    for (int i = 0; i < count; ++i) {
        if (i == 0 && marker == 0)
            array[low] = Variant(AnsiString(kRangeMarker));
        else if (i == 0 && marker == 1)
            array[low] = Variant(AnsiString(kListMarker));
        else
            array[low + i] = Element(bytes, depth + 1);
    }
    return array;
}

Variant Element(TFuzzBytes& bytes, int depth) {
    // Leaving out the 13th choice at the depth limit keeps the default case out of reach and ends
    // the recursion. Used-up input picks case 0.
    switch (bytes.Below(depth < kMaxDepth ? 13 : 12)) {
    case 0:
        return Variant();
    case 1:
        return Variant::Null();
    case 2:
        return Variant(Raw<int16_t>(bytes));
    case 3:
        return Variant(Raw<int32_t>(bytes));
    case 4:
        return Variant(Raw<uint8_t>(bytes));
    case 5:
        return Variant(Raw<double>(bytes));
    case 6:
        return Variant(Raw<float>(bytes));
    case 7:
        return Variant(TDateTime(Raw<double>(bytes)));
    case 8:
        return Variant(Currency{Raw<int64_t>(bytes)});
    case 9:
        return Variant(bytes.Byte() % 2 == 0);
    case 10:
        return Variant(AnsiString(bytes.Text()));
    case 11:
        return Variant(WideText(bytes));
    default:
        return ArrayValue(bytes, depth);
    }
}

} // namespace

Variant FuzzVariant(TFuzzBytes& bytes) {
    return Element(bytes, 0);
}
