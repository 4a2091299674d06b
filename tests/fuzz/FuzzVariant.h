// Variants of every kind, arrays of marked, listed and odd shapes included, made from fuzz bytes.
#pragma once

#include "platform/rtl/Variant.h"
#include "tests/fuzz/FuzzBytes.h"

// A variant the bytes choose: empty, null, a number of each kind, a date, a currency, a Boolean,
// an ANSI text (any bytes, broken double-byte characters included), a wide text, or an array
// with the range or list marker or none, with bounds that need not start at 0, nested up to a
// few levels.
Variant FuzzVariant(TFuzzBytes& bytes);
