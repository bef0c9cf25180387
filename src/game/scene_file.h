#pragma once
#include <cstdint>

namespace orv {

// Story pictures and the completion record are bitmap files whose first byte ("B" of "BM") is
// replaced by this marker on disk, so they do not open as plain pictures.
constexpr uint8_t SceneFileMarker = 0x4B;  // 'K'

}  // namespace orv
