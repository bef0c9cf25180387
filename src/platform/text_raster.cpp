/*
 * Cuts a text's coverage canvas down to the smallest box around its non-zero pixels and places
 * that box relative to the text cell.
 */
#include "platform/text_raster.h"

#include <algorithm>

namespace plat {

void CropCoverage(const std::vector<uint8_t>& canvas, int w, int h, int pad, TextMask& out) {
    // The bounds start inverted, so the first covered pixel sets all four; right stays -1 if there
    // is none.
    int left = w;
    int right = -1;
    int top = h;
    int bottom = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (canvas[static_cast<size_t>(y) * w + x] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    out.maskX = out.maskY = out.maskW = out.maskH = 0;
    out.mask.clear();
    if (right < 0) {
        return;  // only blanks
    }
    // The cell begins at pad: with pad 20, left 18 gives maskX -2, an overhang.
    out.maskX = left - pad;
    out.maskY = top - pad;
    out.maskW = right - left + 1;
    out.maskH = bottom - top + 1;
    out.mask.resize(static_cast<size_t>(out.maskW) * out.maskH);
    for (int y = 0; y < out.maskH; ++y) {
        std::copy_n(canvas.data() + static_cast<size_t>(top + y) * w + left, out.maskW,
                    out.mask.data() + static_cast<size_t>(y) * out.maskW);
    }
}

}  // namespace plat
