// The texts in which parameter values travel to engines and result values come back.
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

#include <string>
#include <string_view>

class TParam;

// "yyyy-mm-dd hh:nn:ss", with ".zzz" when the time has milliseconds.
std::string SqlDateTimeText(TDateTime value);
// Reads "yyyy-mm-dd[ hh:nn:ss[.fraction]]" (a "T" may stand for the blank); false otherwise.
bool ReadSqlDateTime(std::string_view text, TDateTime& value);
// The shortest decimal text that reads back as the same double.
std::string SqlFloatText(double value);
// The parameter's value as a UTF-8 text for engines that take every value as text (its
// date and number forms as above); the parameter must not be null.
std::string ParamText(const TParam& param);
// A whole number as the narrowest integer variant that holds it.
Variant IntegerVariant(int64_t value);
