#pragma once
// A list of equally sized images with transparency masks.
// AddMasked makes exactly the mask colour transparent. A bitmap of another size still takes exactly
// one index: it is cropped (or padded with transparent pixels) at its top-left corner, so a wrong
// file shows up as a wrong picture instead of shifting every later index.

#include <cstdint>
#include <vector>

#include "platform/color.h"
#include "platform/surface.h"

namespace plat {

enum class DrawingStyle : uint8_t {
    Normal,
    Dimmed,  // every drawn pixel blended 50 % with black
};

class ImageList {
  public:
    ImageList(int width, int height, DrawingStyle style = DrawingStyle::Normal);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return count_; }
    DrawingStyle Style() const { return style_; }

    // Returns the new image's index.
    int AddMasked(const Surface& bitmap, TColor maskColor);
    void Clear();

    // Draws image index with its top-left at (x, y), clipped; an index out of range draws nothing.
    void Draw(Surface& target, int x, int y, int index) const;
    void Draw(Overlay& target, int x, int y, int index) const;

    // For tests and tools: the stored colour and transparency of one pixel.
    bool IsTransparent(int index, int x, int y) const;
    TColor PixelColor(int index, int x, int y) const;

  private:
    int width_;
    int height_;
    DrawingStyle style_;
    int count_ = 0;
    // Pixels as 0xAARRGGBB; alpha 0 = transparent, 0xFF = opaque.
    std::vector<uint32_t> pixels_;
    // The opaque runs [from, to) of every image row, so a draw copies runs instead of testing
    // each pixel. Row r of the list (index * height + y) has runs rowRuns_[r]..rowRuns_[r + 1].
    struct Run {
        int32_t from;
        int32_t to;
    };
    std::vector<uint32_t> rowRuns_;
    std::vector<Run> runs_;
};

}  // namespace plat
