// TFuzzBytes: takes a fuzz input apart into the small decisions and texts a target needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads the input front to back; once it is used up every read gives zero or the empty text, so
// a target never has to check how much is left.
class TFuzzBytes {
public:
    TFuzzBytes(const uint8_t* data, size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size) {}

    bool Empty() const { return bytes_.empty(); }
    uint8_t Byte();
    // A number from 0 to bound - 1 (bound > 0).
    int Below(int bound) { return Byte() % bound; }
    // A text of up to maxLength bytes: a length byte, then that many bytes.
    std::string Text(size_t maxLength = 32);
    // Everything not read yet.
    std::string Rest();

private:
    std::string_view bytes_;
};
