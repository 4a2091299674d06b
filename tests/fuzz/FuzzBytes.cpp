// TFuzzBytes: takes a fuzz input apart into the small decisions and texts a target needs.
#include "tests/fuzz/FuzzBytes.h"

#include <algorithm>

uint8_t TFuzzBytes::Byte() {
    if (bytes_.empty())
        return 0;
    uint8_t b = static_cast<uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return b;
}

std::string TFuzzBytes::Text(size_t maxLength) {
    size_t length = std::min<size_t>({Byte(), maxLength, bytes_.size()});
    std::string text(bytes_.substr(0, length));
    bytes_.remove_prefix(length);
    return text;
}

std::string TFuzzBytes::Rest() {
    std::string rest(bytes_);
    bytes_ = {};
    return rest;
}
