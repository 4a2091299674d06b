// Utf16Text: the text of a file saved as UTF-16 with a byte-order mark.
#include "platform/os/Utf16Text.h"

std::optional<WideString> Utf16WithMark(std::string_view bytes) {
    const bool little = bytes.starts_with("\xFF\xFE");
    if (!little && !bytes.starts_with("\xFE\xFF"))
        return std::nullopt;
    bytes.remove_prefix(2);
    WideString wide(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        wide[i] = static_cast<char16_t>(little ? first | second << 8 : first << 8 | second);
    }
    return wide;
}
