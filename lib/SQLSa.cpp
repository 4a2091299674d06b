// The scrambled form of the database passwords stored in the server configuration.
#include "lib/SQLSa.h"

#include "lib/AlertLog.h"
#include "lib/FixedText.h"
#include "platform/rtl/Exceptions.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace {

// Bit positions by which the byte at 1-based position k is rotated, taken from entry
// (k - 1) mod 8: left when encoding, right when decoding. Every stored configuration file
// depends on this table, so it never changes.
constexpr std::array<int, 8> kRotationSchedule = {3, 5, 2, 7, 1, 6, 4, 5};

int RotationAt(size_t index) {
    return kRotationSchedule[index % kRotationSchedule.size()];
}

uint8_t RotateLeft(uint8_t code, int count) {
    return static_cast<uint8_t>((code << count) | (code >> (8 - count)));
}

uint8_t RotateRight(uint8_t code, int count) {
    return RotateLeft(code, (8 - count) % 8);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ReadHexPair(char high, char low, uint8_t& code) {
    int highValue = HexDigitValue(high);
    int lowValue = HexDigitValue(low);
    if (highValue < 0 || lowValue < 0)
        return false;
    code = static_cast<uint8_t>(highValue * 16 + lowValue);
    return true;
}

// The message leaves out the pair itself: it is part of a stored password.
void ReportUnreadablePair(size_t position) {
    EConvertError error("Pair " + IntToStr(static_cast<int64_t>(position)) +
                        " of a stored password is not a hexadecimal number");
    ReportException(&error, EncodeSQLSa("DecodeSQLSa"), FixedText("解析 Sa 时发生错误!"));
}

} // namespace

AnsiString EncodeSQLSa(std::string_view password) {
    std::string_view plain = password.empty() ? kEmptyPasswordSentinel : password;
    AnsiString stored;
    for (size_t i = 0; i < plain.size(); ++i) {
        char digits[3];
        // The buffer holds the longest text.
        (void)std::snprintf(digits, sizeof digits, "%.2x",
                            RotateLeft(static_cast<uint8_t>(plain[i]), RotationAt(i)));
        stored += digits;
    }
    return stored;
}

AnsiString DecodeSQLSa(std::string_view stored) {
    AnsiString password;
    for (size_t i = 0; 2 * i + 1 < stored.size(); ++i) {
        uint8_t code = 0;
        if (!ReadHexPair(stored[2 * i], stored[2 * i + 1], code)) {
            ReportUnreadablePair(i + 1);
            return AnsiString(kPasswordErrorText);
        }
        password += static_cast<char>(RotateRight(code, RotationAt(i)));
    }
    return password == kEmptyPasswordSentinel ? AnsiString() : password;
}
