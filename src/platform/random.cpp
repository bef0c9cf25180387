#include "platform/random.h"

namespace plat {

int32_t Random::Next(int32_t n) {
    if (n <= 0) {
        return 0;
    }
    // Linear congruential step; the multiply wraps at 32 bits on purpose.
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<int32_t>((static_cast<uint64_t>(seed_) * static_cast<uint32_t>(n)) >> 32);
}

}  // namespace plat
