// Conversion of variants to integers, doubles, Booleans and dates, and the errors it raises.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Name labels the case in failure output through SCOPED_TRACE; Expected is compared with the
// result of converting Value.
struct IntegerCase {
    const char* Name;
    Variant Value;
    int32_t Expected;
};

// Fractions round to the nearest integer and halves go to the even neighbour, so 2.5 gives 2 but
// 3.5 gives 4. Currency holds ten-thousandths: 123400 is 12.34 and becomes 12. True is -1, and a
// date gives its day number. An empty variant converts to 0, unlike Null, which raises in the
// failure cases below.
TEST(VariantConversion, ToInteger) {
    const IntegerCase cases[] = {
        {"text", Variant("42"), 42},
        {"negative text", Variant("-7"), -7},
        {"text with a fraction rounds", Variant("12.7"), 13},
        {"half rounds to even", Variant(2.5), 2},
        {"other half rounds to even", Variant(3.5), 4},
        {"smallint", Variant(int16_t{-3}), -3},
        {"byte", Variant(uint8_t{200}), 200},
        {"currency", Variant(Currency{123400}), 12},
        {"true", Variant(true), -1},
        {"false", Variant(false), 0},
        {"empty", Variant(), 0},
        {"date", Variant(EncodeDate(2004, 2, 29)), 38046},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Value.AsInteger(), c.Expected);
    }
}

struct DoubleCase {
    const char* Name;
    Variant Value;
    double Expected;
};

// The same currency value keeps its fraction here, 123400 / 10000 = 12.34, and a date gives its
// raw day value, sign and time included.
TEST(VariantConversion, ToDouble) {
    const DoubleCase cases[] = {
        {"text", Variant("1.5"), 1.5},
        {"text with exponent", Variant("-2.5E3"), -2500},
        {"integer", Variant(int32_t{7}), 7},
        {"currency", Variant(Currency{123400}), 12.34},
        {"true", Variant(true), -1},
        {"empty", Variant(), 0},
        {"date with time", Variant(TDateTime(-1.25)), -1.25},
    };
    for (const DoubleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Compares within a few units in the last place, as 12.34 has no exact binary form.
        EXPECT_DOUBLE_EQ(c.Value.AsDouble(), c.Expected);
    }
}

struct BooleanCase {
    const char* Name;
    Variant Value;
    bool Expected;
};

// Text may be a word or a number, and any number other than zero is true. The 0.5 case fixes the
// order: rounding to an integer first would give 0 and so false.
TEST(VariantConversion, ToBoolean) {
    const BooleanCase cases[] = {
        {"True", Variant("True"), true},      {"false in lower case", Variant("false"), false},
        {"zero text", Variant("0"), false},   {"non-zero text", Variant("2"), true},
        {"zero", Variant(int32_t{0}), false}, {"fraction", Variant(0.5), true},
        {"empty", Variant(), false},          {"Boolean", Variant(true), true},
    };
    for (const BooleanCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Value.AsBoolean(), c.Expected);
    }
}

// Expected is the day number with the time as a fraction of a day: 06:00 adds 0.25 and 18:00 adds
// 0.75.
struct DateCase {
    const char* Name;
    Variant Value;
    double Expected;
};

// Before day 0 the time still counts away from zero: 1899/12/29 is day -1, and 06:00 makes it
// -1.25, not -0.75. Plain addition of the fraction would be wrong for such dates.
TEST(VariantConversion, ToDate) {
    const DateCase cases[] = {
        {"short date text", Variant("2004/02/29"), 38046},
        {"text with time", Variant("2004-02-29 06:00"), 38046.25},
        {"text with seconds", Variant("2004/02/29 18:00:00"), 38046.75},
        {"time after T", Variant("2004-02-29T18:00"), 38046.75},
        {"before day 0", Variant("1899/12/29 06:00:00"), -1.25},
        {"number", Variant(38046.5), 38046.5},
        {"empty", Variant(), 0},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_DOUBLE_EQ(c.Value.AsDate().Value, c.Expected);
    }
}

// Convert holds the conversion to try, so one table covers all four target types.
struct FailureCase {
    const char* Name;
    Variant Value;
    std::function<void(const Variant&)> Convert;
    std::string MessagePart; // the value or kind that the message must name
};

// Text must be a number as a whole: "12,5" is refused because the comma is no decimal separator,
// and "inf" although C's strtod would accept it. 1e20 exceeds the 32-bit range and must raise
// instead of wrapping. For Null and arrays, which have no text to quote, the message names the
// kind.
TEST(VariantConversion, ImpossibleConversionsRaiseNamingTheValue) {
    // The lambdas drop the result, since only the exception matters.
    auto toInteger = [](const Variant& v) { v.AsInteger(); };
    auto toDouble = [](const Variant& v) { v.AsDouble(); };
    auto toBoolean = [](const Variant& v) { v.AsBoolean(); };
    auto toDate = [](const Variant& v) { v.AsDate(); };
    const FailureCase cases[] = {
        {"letters to integer", Variant("abc"), toInteger, "\"abc\""},
        {"letters to double", Variant("12,5"), toDouble, "\"12,5\""},
        {"infinity text to double", Variant("inf"), toDouble, "\"inf\""},
        {"word to Boolean", Variant("maybe"), toBoolean, "\"maybe\""},
        {"impossible date", Variant("2004/02/30"), toDate, "\"2004/02/30\""},
        // 2^32 + 29: a day that only a wrapped conversion would read as the 29th.
        {"day beyond any number", Variant("2004/02/4294967325"), toDate, "4294967325"},
        {"text after the seconds", Variant("2004/02/29 18:00:00x"), toDate, "18:00:00x"},
        {"too large for integer", Variant(1e20), toInteger, "\"1E20\""},
        {"null to integer", Variant::Null(), toInteger, "(Null) into type (Integer)"},
        {"null to double", Variant::Null(), toDouble, "(Null) into type (Double)"},
        {"null to Boolean", Variant::Null(), toBoolean, "(Null) into type (Boolean)"},
        {"null to date", Variant::Null(), toDate, "(Null) into type (Date)"},
        {"array to integer", Variant::ArrayOf({1}), toInteger, "(Array)"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            c.Convert(c.Value);
            // Reached only if the conversion returned. The loop then goes on to the next case,
            // whereas an exception of an unrelated type would end the test.
            ADD_FAILURE() << "no exception";
        } catch (const EVariantTypeCastError& e) {
            EXPECT_NE(e.Message.find(c.MessagePart), std::string::npos) << e.Message;
            // The catch would also accept a derived class, so the name is checked to pin the exact
            // one.
            EXPECT_STREQ(e.ClassName(), "EVariantTypeCastError");
        }
    }
}

} // namespace
