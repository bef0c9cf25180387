#pragma once
// One line of text as a coverage mask: the desktop build draws it with its toolkit, the browser
// build with a TrueType rasteriser. Surface caches the masks and blends them itself.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/surface.h"

namespace plat {

struct TextMask {
    // Metrics of the text cell.
    int advance = 0;
    int lineHeight = 0;
    // Coverage, placed relative to the cell's top-left corner; empty for blanks only.
    int maskX = 0;
    int maskY = 0;
    int maskW = 0;
    int maskH = 0;
    std::vector<uint8_t> mask;
};

// The mask of a text drawn into a coverage canvas (w x h, a byte per pixel) with the cell's
// top-left corner at (pad, pad): cropped to the covered pixels, empty when none is.
void CropCoverage(const std::vector<uint8_t>& canvas, int w, int h, int pad, TextMask& out);

// Whether text can be drawn now (the desktop build needs its GUI application for fonts).
bool TextRasterReady();
void RasterizeText(const FontSpec& font, std::string_view utf8, TextMask& out);

}  // namespace plat
