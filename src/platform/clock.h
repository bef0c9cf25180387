#pragma once
#include <cstdint>

namespace plat {

// Milliseconds since some fixed point; wraps like a 32-bit tick counter.
uint32_t TickCountMs();

}  // namespace plat
