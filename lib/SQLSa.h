// The scrambled form of the database passwords stored in the server configuration.
#pragma once

#include "platform/rtl/AnsiString.h"

#include <string_view>

// Stored in place of an empty password; decodes to the empty text.
inline constexpr std::string_view kEmptyPasswordSentinel = "QV_Say_NoPassWord_ThePassWordIsEmpty";
// What DecodeSQLSa gives for a stored text that is not a sequence of hexadecimal pairs.
inline constexpr std::string_view kPasswordErrorText = "QV_Say_Password_Error";

// Two lower-case hexadecimal digits per byte of password, each byte rotated by its position.
AnsiString EncodeSQLSa(std::string_view password);

// The password of a stored text (a last odd digit is ignored). A text that is not hexadecimal
// gives kPasswordErrorText and an alert report; never raises.
AnsiString DecodeSQLSa(std::string_view stored);
