// Utf16Text: the text of a file saved as UTF-16 with a byte-order mark.
#pragma once

#include "platform/rtl/AnsiString.h"

#include <optional>
#include <string_view>

// The UTF-16 text after a little-endian (FF FE) or big-endian (FE FF) byte-order mark; none when
// the bytes start with neither. An odd last byte is no code unit and is left out.
std::optional<WideString> Utf16WithMark(std::string_view bytes);
