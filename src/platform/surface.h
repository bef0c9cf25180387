#pragma once
// An off-screen bitmap with its canvas: the drawing semantics the game relies on.
//  - Rectangle(x1, y1, x2, y2) covers x1..x2-1, y1..y2-1: brush fill (unless clear), pen outline
//    inside those bounds. Ellipse uses the same box.
//  - MoveTo/LineTo never set the end point of a line.
//  - TextOut puts the top-left of the text cell at (x, y); solid brush paints the cell background.
//  - CopyRect honours Mode: SrcCopy replaces, SrcPaint ORs source pixels onto the destination.
// Everything clips to the surface; nothing here allocates except SetSize, text rendering and the
// first copy from a surface that stays the same (below).
// Pixels are opaque (alpha 0xFF): every drawing keeps them so, and raw writes must too.
// A surface drawn from again and again without changing, and mostly black (the star layers),
// keeps a list of its other pixels: copying it costs black rows and its lit pixels, ORing it only
// its lit pixels. Any change (a drawing, or a Scanline or Bits taken for writing) drops the list.
// A surface with drawing turned off keeps its canvas state but changes no pixel, so the game's
// logic can run (and be measured) without any drawing cost.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"

namespace plat {

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

struct TextMask;  // text_raster.h
struct LitPixels;  // surface.cpp

enum class BrushStyle : uint8_t { Solid, Clear };
enum class CopyMode : uint8_t { SrcCopy, SrcPaint };

// A font as the forms describe it. Size is in points at 96 dpi; a non-zero Height (pixels) wins.
struct FontSpec {
    std::string Name = "ＭＳ Ｐゴシック";
    int Size = 9;
    int Height = 0;
    TColor Color = clBlack;
    bool Bold = false;
    bool Italic = false;
    bool operator==(const FontSpec&) const = default;
    int PixelHeight() const;  // Height, or Size * 96 / 72 rounded
    // The whole font at once, as the game picks it before its texts: a size in points (no pixel
    // height), upright.
    void Set(TColor color, int points, bool bold) {
        Color = color;
        Size = points;
        Height = 0;
        Bold = bold;
        Italic = false;
    }
};

class Surface {
  public:
    Surface();
    Surface(int width, int height);
    ~Surface();
    Surface(Surface&&) noexcept;
    Surface& operator=(Surface&&) noexcept;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Keeps the overlapping pixels; new pixels are black.
    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetDrawing(bool on) { drawing_ = on; }
    bool Drawing() const { return drawing_; }
    // Copies into this surface count towards PresentCopiedBytes (present.h): the window picture.
    void MeterCopiesIn(bool on) { meterCopiesIn_ = on; }
    bool MetersCopiesIn() const { return meterCopiesIn_; }

    uint32_t* Scanline(int y) {
        ++changes_;
        return pixels_.data() + static_cast<size_t>(y) * width_;
    }
    const uint32_t* Scanline(int y) const {
        return pixels_.data() + static_cast<size_t>(y) * width_;
    }
    uint32_t* Bits() {
        ++changes_;
        return pixels_.data();
    }
    const uint32_t* Bits() const { return pixels_.data(); }
    // The pixels other than opaque black, when this surface is worth drawing from them: drawn
    // from before and unchanged since, and mostly black. Otherwise nullptr.
    const LitPixels* Lit() const;

    // Canvas.Pixels: outside the surface reads black and writes nothing.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor c);

    // Canvas state.
    TColor PenColor = clBlack;
    TColor BrushColor = clWhite;
    BrushStyle Brush = BrushStyle::Solid;
    FontSpec Font;
    CopyMode Mode = CopyMode::SrcCopy;

    void Rectangle(int x1, int y1, int x2, int y2);
    void FillRect(const TRect& r);  // brush colour only, no outline, ignores Brush style
    void Ellipse(int x1, int y1, int x2, int y2);
    void Polygon(std::span<const TPoint> points);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void TextOut(int x, int y, std::string_view utf8);
    // TextOut clipped to r; a solid brush paints the whole of r first (a caption in its box).
    void TextRect(const TRect& r, int x, int y, std::string_view utf8);
    int TextWidth(std::string_view utf8) const;
    int TextHeight(std::string_view utf8) const;

    // Copies srcRect of src onto dst (stretching when the sizes differ), honouring Mode.
    void CopyRect(const TRect& dst, const Surface& src, const TRect& srcRect);
    // Plain copy of the whole of src with its top-left at (x, y) (ignores Mode).
    void Draw(int x, int y, const Surface& src);
    // Scales the whole of src into dst (ignores Mode).
    void StretchDraw(const TRect& dst, const Surface& src);

  private:
    friend class Overlay;
    void BlendText(const TextMask& run, int x, int y, const TRect& clip);

    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
    TPoint penPos_;
    bool drawing_ = true;
    bool meterCopiesIn_ = false;
    uint64_t changes_ = 0;  // counts up at every possible change of the pixels
    mutable uint64_t drawnFromAt_ = ~uint64_t{0};  // changes_ when last drawn from
    mutable std::unique_ptr<LitPixels> lit_;
    uint64_t solidAt_ = ~uint64_t{0};  // changes_ when last filled whole with solidPixel_
    uint32_t solidPixel_ = 0;
};

// Drawing that stays the same from frame to frame, recorded once and laid over a picture as
// often as needed: texts as their coverage and ink, images as opaque pixels. Laid over a surface
// it gives exactly what drawing the same things there in the same order gives, unless two
// recorded texts partly cover the same pixel (the result would then depend on the picture
// beneath): Exact() tells.
class Overlay {
  public:
    FontSpec Font;

    // Empty, of this size; the memory is kept for the next recording.
    void Reset(int width, int height);
    // Surface::TextOut with a clear brush.
    void TextOut(int x, int y, std::string_view utf8);
    // One opaque pixel over whatever was recorded there.
    void Opaque(int x, int y, uint32_t pixel);
    bool Exact() const { return exact_; }
    // Over target's top-left corner, clipped.
    void DrawOn(Surface& target) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> cover_;  // 0: nothing recorded, 255: opaque
    std::vector<uint32_t> ink_;
    std::vector<int> rowFrom_;  // per row, the recorded columns [from, to)
    std::vector<int> rowTo_;
    bool exact_ = true;
    // What DrawOn lays, worked out at its first call after a recording: per row, runs of opaque
    // pixels (copied whole) and of partly covered ones (blended); nothing for the gaps.
    struct Span {
        int32_t from;
        int32_t to;
        bool opaque;
    };
    void MakeSpans() const;
    mutable std::vector<uint32_t> rowSpans_;  // row y: spans rowSpans_[y]..rowSpans_[y + 1]
    mutable std::vector<Span> spans_;
    mutable bool spansMade_ = false;
};

}  // namespace plat
