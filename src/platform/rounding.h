#pragma once
// Every real-to-integer conversion of the game rounds to nearest, ties to even.

#include <cmath>
#include <cstdint>

namespace plat {

inline int32_t RoundEven(double v) {
    double r = std::floor(v);
    double diff = v - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) {
        r += 1.0;
    }
    return static_cast<int32_t>(r);
}

}  // namespace plat
