#include "platform/clock.h"

#include <chrono>

namespace plat {

uint32_t TickCountMs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Truncated to 32 bits on purpose: callers take wrapping differences, like with a tick count.
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace plat
