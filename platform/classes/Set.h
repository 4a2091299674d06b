// TSet: a set of values of a small enumerated type, as a bit mask.
#pragma once

#include <cstdint>
#include <initializer_list>

// The values of E must lie in 0..31.
template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values) {
        for (E value : values)
            Include(value);
    }
    static constexpr TSet FromBits(uint32_t bits) {
        TSet set;
        set.bits_ = bits;
        return set;
    }

    constexpr bool Contains(E value) const { return (bits_ & Bit(value)) != 0; }
    constexpr TSet& Include(E value) {
        bits_ |= Bit(value);
        return *this;
    }
    constexpr TSet& Exclude(E value) {
        bits_ &= ~Bit(value);
        return *this;
    }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr uint32_t Bits() const { return bits_; }

    constexpr TSet operator+(TSet other) const { return FromBits(bits_ | other.bits_); }
    friend constexpr bool operator==(TSet a, TSet b) = default;

private:
    static constexpr uint32_t Bit(E value) { return 1u << static_cast<unsigned>(value); }
    uint32_t bits_ = 0;
};
