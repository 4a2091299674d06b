// Fuzz target: AddSelectionCondition and GetParamValue on variants of any shape.
//
// A condition must never let a value out of its string literal: once the SQL goes to an engine
// (as UTF-8), its tokens are the column, the condition's own keywords and symbols, blanks, and
// literals. Numeric kinds add unquoted numbers.
#include "lib/LibSys.h"
#include "platform/db/SqlToken.h"
#include "platform/rtl/Exceptions.h"
#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzVariant.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

constexpr char kField[] = "TA002";

bool IsConditionWord(const std::string& word) {
    static const std::set<std::string> kWords = {kField, "Between", "and", "OR",
                                                 "IS",   "NULL",    "IN"};
    return kWords.count(word) != 0;
}

bool IsConditionSymbol(const std::string& symbol, bool numeric) {
    static const std::set<std::string> kSymbols = {"(", ")", "=", ">=", "<=", ","};
    return kSymbols.count(symbol) != 0 || (numeric && symbol == "-");
}

bool IsAllowedToken(const TSqlToken& token, bool numeric) {
    switch (token.Kind) {
    case TSqlTokenKind::Blank:
    case TSqlTokenKind::String:
        return true;
    case TSqlTokenKind::Word:
        return IsConditionWord(token.Text);
    case TSqlTokenKind::Symbol:
        return IsConditionSymbol(token.Text, numeric);
    case TSqlTokenKind::Number:
        return numeric;
    default:
        return false;
    }
}

// Stops the fuzzer with the offending text when a condition holds anything but its own parts.
void CheckCondition(const AnsiString& condition, bool numeric) {
    for (const TSqlToken& token : TokenizeSql(AnsiToUtf8(condition))) {
        if (IsAllowedToken(token, numeric))
            continue;
        // Standard error is the last place to report to.
        (void)std::fprintf(stderr, "condition lets a value out of its literal at [%s]:\n",
                           token.Text.c_str());
        for (unsigned char c : condition)
            (void)std::fprintf(stderr, c >= ' ' && c < 0x7F ? "%c" : "\\x%02X", c);
        (void)std::fprintf(stderr, "\n");
        std::abort();
    }
}

void FuzzCondition(TFuzzBytes& bytes) {
    const int kinds[] = {kSelectText, kSelectInteger, kSelectFloat, 0};
    int kind = kinds[bytes.Below(4)];
    AnsiString where = bytes.Byte() % 2 == 0 ? "" : " Where TB029<> 'Y'";
    const AnsiString before = where;
    Variant value = FuzzVariant(bytes);
    AnsiString condition;
    AddSelectionCondition(where, kField, value, kind, condition);
    CheckCondition(condition, kind != kSelectText);
    if (condition.empty() && where != before)
        std::abort(); // no condition, yet the Where text changed
}

void FuzzParamValue(TFuzzBytes& bytes) {
    Variant params = FuzzVariant(bytes);
    uint16_t index = bytes.Below(8);
    int32_t item = bytes.Below(10) - 2;
    int32_t subItem = bytes.Below(10) - 2;
    try {
        Variant value = GetParamValue(params, index, item, subItem);
        AnsiString condition;
        AnsiString where;
        AddSelectionCondition(where, kField, value, kSelectText, condition);
        CheckCondition(condition, false);
    } catch (const EVariantBadIndexError&) {
        // An item that the clamping rules cannot bring into range raises the bounds error.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TFuzzBytes bytes(data, size);
    if (bytes.Byte() % 2 == 0)
        FuzzCondition(bytes);
    else
        FuzzParamValue(bytes);
    return 0;
}
