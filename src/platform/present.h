#pragma once
// Showing a fixed-size picture in a client area of any size: where it goes, how mouse positions
// map back onto it, and the nearest-neighbour copy that puts it there (crisp pixels, no blur).

#include <cstdint>

#include "platform/surface.h"

namespace plat {

// Where the picture lands in the client area, in the client's device pixels.
struct Placement {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const Placement&) const = default;
};

// The picture scaled to fit the area, aspect ratio kept, centred: by the largest whole factor
// that fits, unless that shows it smaller than minFactor (a window's own device pixel ratio:
// 1.25 on such a screen would otherwise leave the picture at 1x in a frame of black); else by
// the largest factor that fits. An area smaller than the picture shrinks it the same way.
Placement FitPicture(int32_t pictureWidth, int32_t pictureHeight, int32_t areaWidth,
                     int32_t areaHeight, double minFactor = 1.0);

// A position in the client area (device pixels) as a picture pixel; false when it lies on the
// black around the picture (the point is then clamped to the nearest picture pixel).
bool ClientToPicture(const Placement& placed, int32_t pictureWidth, int32_t pictureHeight,
                     int32_t clientX, int32_t clientY, TPoint* picturePoint);

// Plain 32-bit pixel buffers; strides in pixels.
struct PixelView {
    const uint32_t* Bits = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Stride = 0;
};
struct PixelBuffer {
    uint32_t* Bits = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Stride = 0;
};

inline PixelView ViewOf(const Surface& s) {
    return PixelView{s.Bits(), s.Width(), s.Height(), s.Width()};
}

// Fills target black around `placed` and draws the picture into it by nearest-neighbour
// sampling (the placement is clipped to the target). Allocates nothing; a row that samples the
// same picture row as the one above is copied instead of sampled again.
void PresentScaled(PixelView picture, const Placement& placed, PixelBuffer target);

// Bytes of picture copied on the way from the game's surfaces to the screen, for the benchmarks:
// a surface with MeterCopiesIn counts what is copied into it, and each step after the game's
// picture counts its own copy.
void MeterPresentCopy(uint64_t bytes);
uint64_t PresentCopiedBytes();

}  // namespace plat
