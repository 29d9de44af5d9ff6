// The shortest decimal that reads back as a given float, and among those
// the nearest to it: the method of U. Adams, "Ryu: fast float-to-string
// conversion" (PLDI 2018), for single precision. std::to_chars finds the
// same digits but spends most of a JSON line's time doing it.
#pragma once

#include <cstdint>

namespace quarn::batch {

struct FloatDecimal {
    std::uint32_t digits;  // at most nine
    int exponent;          // the value is digits × 10^exponent
};

// For a finite, positive float.
FloatDecimal ShortestDecimal(float v);

}  // namespace quarn::batch
