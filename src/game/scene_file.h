#pragma once
#include <cstddef>
#include <cstdint>

namespace orv {

// Story pictures and the completion record are bitmap files whose first byte ("B" of "BM") is
// replaced by this marker on disk, so they do not open as plain pictures.
constexpr uint8_t SceneFileMarker = 0x4B;  // 'K'

// The largest story picture, the tall 600 x 1412 one, is under 4 MB even at 32 bits a pixel; a
// file far larger than that is not a picture of ours, and reading it whole would cost memory.
constexpr size_t MaxScenePictureBytes = size_t{16} << 20;

}  // namespace orv
