// Currency: a fixed-point number with four decimals, as automation variants carry it.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

// The runtime library exports everything declared here.
#pragma GCC visibility push(default)

struct Currency {
    int64_t Scaled = 0; // the value times 10000

    static Currency FromDouble(double value) {
        return Currency{static_cast<int64_t>(std::nearbyint(value * 10000.0))};
    }
    double ToDouble() const { return static_cast<double>(Scaled) / 10000.0; }
    friend bool operator==(Currency a, Currency b) { return a.Scaled == b.Scaled; }
};

// At most four decimals, trailing zeros removed: 12.3400 -> "12.34", 100 -> "100".
std::string CurrToStr(Currency value);
// Reads a decimal text with up to four decimals into a currency; false when it is not one.
bool TryStrToCurr(const std::string& text, Currency& value);

#pragma GCC visibility pop
