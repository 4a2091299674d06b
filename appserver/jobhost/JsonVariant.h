// Variants in their JSON form, as the vantrel command reads batch parameters.
#pragma once

#include "platform/rtl/Variant.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

// The variant a JSON value stands for: a string is a wide text, an integer an Integer (Int64
// beyond 32 bits), another number a Double, true/false a Boolean, null the null variant, an array
// a one-dimensional variant array with low bound 0, and an object with one key a special kind:
// {"empty": true}, {"date": "2004-02-29T00:00:00"} (the time may be left out) and
// {"currency": "12.3400"}. Any other object raises EConvertError naming the element's position
// ("[3][1]"). The messages of this unit are ANSI texts, as every exception message is.
Variant JsonToVariant(const nlohmann::json& value);

// The JSON form of a variant, which JsonToVariant reads back to the same kind and value: texts
// (ANSI or wide) as UTF-8 strings, arrays of one dimension (read back with low bound 0). A
// by-reference variant gives the form of its target; one with no JSON form (an automation
// object, an array of more dimensions) raises EConvertError.
nlohmann::json VariantToJson(const Variant& value);

// Reads a file that holds one JSON value. A file that cannot be read raises EInOutError;
// malformed JSON raises EConvertError naming the line and column ("parse error at line 3,
// column 7: ..."), and so do a number beyond a double and arrays nested more than 32 deep.
Variant ReadJsonVariantFile(const std::string& path);
