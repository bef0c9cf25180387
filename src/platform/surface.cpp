#include "platform/surface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/present.h"
#include "platform/text_raster.h"

namespace plat {

namespace {

constexpr uint32_t kBlackPixel = 0xFF000000u;

// Ink over a pixel at coverage c (1..254), each channel rounded to nearest. Inlined into the
// text loops: a call per antialiased pixel cost more than the blend.
[[gnu::always_inline]] inline uint32_t BlendInk(uint32_t ink, uint32_t c, uint32_t p) {
    const uint32_t keep = 255 - c;
    const uint32_t r = (((ink >> 16) & 0xFF) * c + ((p >> 16) & 0xFF) * keep + 127) / 255;
    const uint32_t g = (((ink >> 8) & 0xFF) * c + ((p >> 8) & 0xFF) * keep + 127) / 255;
    const uint32_t b = ((ink & 0xFF) * c + (p & 0xFF) * keep + 127) / 255;
    return kBlackPixel | (r << 16) | (g << 8) | b;
}

// ---------------------------------------------------------------------------------------------
// Text: each (font, text) is rasterised once; the coverage mask is cached and blended in
// software, so a steady frame that redraws the same labels never rasterises again.

constexpr size_t kTextCacheSize = 256;

struct TextRun : TextMask {
    uint64_t hash = 0;
    bool valid = false;
    // Key (the colour is not part of it: the mask is tinted when drawn).
    std::string fontName;
    int size = 0;
    int height = 0;
    bool bold = false;
    bool italic = false;
    std::string text;

    bool Matches(uint64_t h, const FontSpec& f, std::string_view s) const {
        return valid && hash == h && size == f.Size && height == f.Height && bold == f.Bold &&
               italic == f.Italic && text == s && fontName == f.Name;
    }
};

uint64_t Fnv1a(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

uint64_t TextKeyHash(const FontSpec& f, std::string_view text) {
    uint64_t h = 0xCBF29CE484222325ull;
    h = Fnv1a(h, text.data(), text.size());
    h = Fnv1a(h, f.Name.data(), f.Name.size());
    const int32_t ints[4] = {f.Size, f.Height, f.Bold ? 1 : 0, f.Italic ? 1 : 0};
    return Fnv1a(h, ints, sizeof(ints));
}

class TextCache {
  public:
    // nullptr when no GUI application exists (no fonts without one).
    const TextRun* Get(const FontSpec& desc, std::string_view text) {
        const uint64_t h = TextKeyHash(desc, text);
        for (const TextRun& run : runs_) {
            if (run.Matches(h, desc, text)) {
                return &run;
            }
        }
        if (!TextRasterReady()) {
            return nullptr;
        }
        if (runs_.size() < kTextCacheSize) {
            runs_.reserve(kTextCacheSize);
            runs_.emplace_back();
            next_ = runs_.size() - 1;
        }
        // Oldest entry goes first once the cache is full.
        TextRun& run = runs_[next_];
        next_ = (next_ + 1) % kTextCacheSize;
        run.valid = false;
        RasterizeText(desc, text, run);
        run.hash = h;
        run.fontName = desc.Name;
        run.size = desc.Size;
        run.height = desc.Height;
        run.bold = desc.Bold;
        run.italic = desc.Italic;
        run.text.assign(text);
        run.valid = true;
        return &run;
    }

  private:
    std::vector<TextRun> runs_;
    size_t next_ = 0;
};

TextCache& Texts() {
    static TextCache cache;
    return cache;
}

// ---------------------------------------------------------------------------------------------
// Span helpers: every primitive ends in clipped horizontal spans.

// std::fill stays a store per pixel at -O2; eight at a time become vector stores.
void FillPixels(uint32_t* from, uint32_t* to, uint32_t pixel) {
    for (; to - from >= 8; from += 8) {
        for (int i = 0; i < 8; ++i) {
            from[i] = pixel;
        }
    }
    for (; from < to; ++from) {
        *from = pixel;
    }
}

void FillSpan(Surface& s, int y, int xa, int xb, uint32_t pixel) {  // xa..xb inclusive
    if (y < 0 || y >= s.Height()) {
        return;
    }
    xa = std::max(xa, 0);
    xb = std::min(xb, s.Width() - 1);
    if (xa > xb) {
        return;
    }
    uint32_t* row = s.Scanline(y);
    FillPixels(row + xa, row + xb + 1, pixel);
}

void PlotPixel(Surface& s, int x, int y, uint32_t pixel) {
    if (x >= 0 && y >= 0 && x < s.Width() && y < s.Height()) {
        s.Scanline(y)[x] = pixel;
    }
}

// 1-pixel line without its end point. Pixels are computed in closed form per major-axis step,
// so the loop only visits the steps that fall on the surface even for far-off end points.
void DrawLine(Surface& s, int x0, int y0, int x1, int y1, uint32_t pixel) {
    const int64_t dx = std::llabs(static_cast<int64_t>(x1) - x0);
    const int64_t dy = std::llabs(static_cast<int64_t>(y1) - y0);
    const int sx = x1 >= x0 ? 1 : -1;
    const int sy = y1 >= y0 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int64_t n = xMajor ? dx : dy;  // steps; step n is the end point, left out
    const int64_t minor = xMajor ? dy : dx;
    const int64_t start = xMajor ? x0 : y0;
    const int sMajor = xMajor ? sx : sy;
    const int64_t limit = xMajor ? s.Width() : s.Height();
    int64_t kFrom = 0;
    int64_t kTo = n;  // exclusive
    if (sMajor > 0) {
        kFrom = std::max(kFrom, -start);
        kTo = std::min(kTo, limit - start);
    } else {
        kFrom = std::max(kFrom, start - limit + 1);
        kTo = std::min(kTo, start + 1);
    }
    for (int64_t k = kFrom; k < kTo; ++k) {
        // Minor coordinate rounded to nearest, halves away from the start point.
        const int64_t m = (2 * k * minor + n) / (2 * n);
        const int64_t px = xMajor ? x0 + sx * k : x0 + sx * m;
        const int64_t py = xMajor ? y0 + sy * m : y0 + sy * k;
        if (px >= 0 && py >= 0 && px < s.Width() && py < s.Height()) {
            s.Scanline(static_cast<int>(py))[px] = pixel;
        }
    }
}

void Normalise(int& a, int& b) {
    if (a > b) {
        std::swap(a, b);
    }
}

// One row pair of an ellipse: the outline run [runStart, runEnd] on the left, its mirror on the
// right and the brush between them.
struct EllipseRows {
    Surface* s;
    int boxLeft, boxRight, boxTop, boxBottom;
    uint32_t pen, brush;
    bool fill;

    void Row(int y, int runStart, int runEnd) const {
        const int mirrorStart = boxLeft + boxRight - runEnd;
        const int mirrorEnd = boxLeft + boxRight - runStart;
        if (runEnd + 1 >= mirrorStart) {
            FillSpan(*s, y, runStart, mirrorEnd, pen);
            return;
        }
        FillSpan(*s, y, runStart, runEnd, pen);
        if (fill) {
            FillSpan(*s, y, runEnd + 1, mirrorStart - 1, brush);
        }
        FillSpan(*s, y, mirrorStart, mirrorEnd, pen);
    }
    void Emit(int lowerRow, int runStart, int runEnd) const {
        Row(lowerRow, runStart, runEnd);
        const int upperRow = boxTop + boxBottom - lowerRow;
        if (upperRow != lowerRow) {
            Row(upperRow, runStart, runEnd);
        }
    }
};

}  // namespace

// A surface's pixels other than opaque black, row by row, in column order.
struct LitPixels {
    uint64_t changes = 0;            // the surface's change count they were taken at
    bool sparse = false;             // few enough to draw from
    std::vector<uint32_t> rowStart;  // per row, the first entry; one more at the end
    std::vector<int32_t> x;
    std::vector<uint32_t> pixel;
};

namespace {

// Lit pixels beyond one in this many make a surface cheaper to copy whole.
constexpr size_t kSparseShare = 16;

// Copies or ORs the same-size rectangle of a mostly black source from its lit pixels: the
// destination rows inside the source are made black (copy) and get the lit pixels of their
// columns [vx0, vx1). ORing opaque black into an opaque pixel changes nothing, so the black
// pixels cost nothing there.
void BlitLit(Surface& dst, const LitPixels& lit, int y0, int y1, int vx0, int vx1, int64_t offX,
             int64_t offY, bool orMode) {
    for (int y = y0; y < y1; ++y) {
        const auto sy = static_cast<size_t>(y + offY);
        uint32_t* out = dst.Scanline(y);
        if (!orMode) {
            FillPixels(out + vx0, out + vx1, kBlackPixel);
        }
        for (uint32_t i = lit.rowStart[sy]; i < lit.rowStart[sy + 1]; ++i) {
            const int64_t x = lit.x[i] - offX;
            if (x >= vx0 && x < vx1) {
                out[x] = orMode ? (out[x] | lit.pixel[i]) : lit.pixel[i];
            }
        }
    }
}

void BlitRect(Surface& dst, const TRect& d, const Surface& src, const TRect& sr, bool orMode) {
    const int64_t dw = static_cast<int64_t>(d.Right) - d.Left;
    const int64_t dh = static_cast<int64_t>(d.Bottom) - d.Top;
    const int64_t sw = static_cast<int64_t>(sr.Right) - sr.Left;
    const int64_t sh = static_cast<int64_t>(sr.Bottom) - sr.Top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) {
        return;
    }
    const int x0 = std::max(d.Left, 0);
    const int x1 = static_cast<int>(std::min<int64_t>(d.Right, dst.Width()));
    const int y0 = std::max(d.Top, 0);
    const int y1 = static_cast<int>(std::min<int64_t>(d.Bottom, dst.Height()));
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    if (dst.MetersCopiesIn()) {
        MeterPresentCopy(static_cast<uint64_t>(x1 - x0) * (y1 - y0) * sizeof(uint32_t));
    }
    if (dw == sw && dh == sh) {
        // The hot path (the star layers every frame): whole rows at a time.
        const int64_t offX = static_cast<int64_t>(sr.Left) - d.Left;
        const int64_t offY = static_cast<int64_t>(sr.Top) - d.Top;
        const int vx0 = static_cast<int>(std::max<int64_t>(x0, -offX));
        const int vx1 = static_cast<int>(std::min<int64_t>(x1, src.Width() - offX));
        const LitPixels* lit = &src != &dst ? src.Lit() : nullptr;
        if (lit != nullptr && vx0 < vx1) {
            const int sy0 = static_cast<int>(std::clamp<int64_t>(y0 + offY, 0, src.Height()));
            const int sy1 = static_cast<int>(std::clamp<int64_t>(y1 + offY, 0, src.Height()));
            const auto rowAbove = static_cast<int>(sy0 - offY);
            const auto rowBelow = static_cast<int>(sy1 - offY);
            if (!orMode) {
                // The rows outside the source, and the columns beside it, are black.
                for (int y = y0; y < y1; ++y) {
                    uint32_t* out = dst.Scanline(y);
                    if (y < rowAbove || y >= rowBelow) {
                        FillPixels(out + x0, out + x1, kBlackPixel);
                    } else {
                        FillPixels(out + x0, out + vx0, kBlackPixel);
                        FillPixels(out + vx1, out + x1, kBlackPixel);
                    }
                }
            }
            BlitLit(dst, *lit, std::max(y0, rowAbove), std::min(y1, rowBelow), vx0, vx1, offX, offY,
                    orMode);
            return;
        }
        for (int y = y0; y < y1; ++y) {
            uint32_t* out = dst.Scanline(y);
            const int64_t sy = y + offY;
            if (sy < 0 || sy >= src.Height() || vx0 >= vx1) {
                if (!orMode) {
                    FillPixels(out + x0, out + x1, kBlackPixel);
                }
                continue;
            }
            const uint32_t* in = src.Scanline(static_cast<int>(sy)) + (vx0 + offX);
            if (orMode) {
                for (int x = vx0; x < vx1; ++x) {
                    out[x] |= in[x - vx0];
                }
            } else {
                FillPixels(out + x0, out + vx0, kBlackPixel);
                std::memmove(out + vx0, in, static_cast<size_t>(vx1 - vx0) * 4);
                FillPixels(out + vx1, out + x1, kBlackPixel);
            }
        }
        return;
    }
    // Nearest neighbour, sampling the source at the centre of each destination pixel.
    for (int y = y0; y < y1; ++y) {
        uint32_t* out = dst.Scanline(y);
        const int64_t sy = sr.Top + ((2 * (y - d.Top) + 1) * sh) / (2 * dh);
        const bool rowInside = sy >= 0 && sy < src.Height();
        const uint32_t* in = rowInside ? src.Scanline(static_cast<int>(sy)) : nullptr;
        for (int x = x0; x < x1; ++x) {
            const int64_t sx = sr.Left + ((2 * (x - d.Left) + 1) * sw) / (2 * dw);
            const uint32_t p =
                (in != nullptr && sx >= 0 && sx < src.Width()) ? in[sx] : kBlackPixel;
            out[x] = orMode ? (out[x] | p) : p;
        }
    }
}

}  // namespace

int FontSpec::PixelHeight() const {
    if (Height != 0) {
        return std::abs(Height);
    }
    return static_cast<int>(std::lround(Size * 96.0 / 72.0));
}

Surface::Surface() = default;
Surface::Surface(int width, int height) {
    SetSize(width, height);
}
Surface::~Surface() = default;
Surface::Surface(Surface&&) noexcept = default;
Surface& Surface::operator=(Surface&&) noexcept = default;

void Surface::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) {
        return;
    }
    ++changes_;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, kBlackPixel);
    const int keepW = std::min(width, width_);
    const int keepH = std::min(height, height_);
    for (int y = 0; y < keepH; ++y) {
        std::memcpy(pixels.data() + static_cast<size_t>(y) * width, Scanline(y),
                    static_cast<size_t>(keepW) * 4);
    }
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
}

const LitPixels* Surface::Lit() const {
    if (lit_ && lit_->changes == changes_) {
        return lit_->sparse ? lit_.get() : nullptr;
    }
    // A surface drawn from once may change before the next time (the field, the panel): only
    // the second time unchanged is it worth a look.
    if (drawnFromAt_ != changes_) {
        drawnFromAt_ = changes_;
        return nullptr;
    }
    if (!lit_) {
        lit_ = std::make_unique<LitPixels>();
    }
    LitPixels& lit = *lit_;
    lit.changes = changes_;
    lit.rowStart.clear();
    lit.x.clear();
    lit.pixel.clear();
    const size_t most = pixels_.size() / kSparseShare;
    lit.sparse = true;
    for (int y = 0; y < height_ && lit.sparse; ++y) {
        lit.rowStart.push_back(static_cast<uint32_t>(lit.x.size()));
        const uint32_t* row = Scanline(y);
        for (int x = 0; x < width_; ++x) {
            if (row[x] != kBlackPixel) {
                lit.x.push_back(x);
                lit.pixel.push_back(row[x]);
            }
        }
        lit.sparse = lit.x.size() <= most;
    }
    lit.rowStart.push_back(static_cast<uint32_t>(lit.x.size()));
    return lit.sparse ? &lit : nullptr;
}

TColor Surface::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return clBlack;
    }
    return ToColor(Scanline(y)[x]);
}

void Surface::SetPixel(int x, int y, TColor c) {
    if (!drawing_) {
        return;
    }
    PlotPixel(*this, x, y, ToPixel(c));
}

void Surface::Rectangle(int x1, int y1, int x2, int y2) {
    if (!drawing_) {
        return;
    }
    Normalise(x1, x2);
    Normalise(y1, y2);
    if (x1 == x2 || y1 == y2) {
        return;
    }
    const int right = x2 - 1;
    const int bottom = y2 - 1;
    const uint32_t pen = ToPixel(PenColor);
    // Pen and brush of one colour over the whole surface leave it that colour: when it is so
    // already and unchanged since, there is nothing to do (the title paints its black panel
    // every frame). Unchanged, it may then be drawn from its lit pixels too.
    const bool whole = x1 <= 0 && y1 <= 0 && x2 >= width_ && y2 >= height_ &&
                       Brush != BrushStyle::Clear && ToPixel(BrushColor) == pen;
    if (whole && solidAt_ == changes_ && solidPixel_ == pen) {
        return;
    }
    if (Brush != BrushStyle::Clear && right - x1 >= 2 && bottom - y1 >= 2) {
        const uint32_t brush = ToPixel(BrushColor);
        for (int y = std::max(y1 + 1, 0); y < std::min(bottom, height_); ++y) {
            FillSpan(*this, y, x1 + 1, right - 1, brush);
        }
    }
    FillSpan(*this, y1, x1, right, pen);
    FillSpan(*this, bottom, x1, right, pen);
    for (int y = std::max(y1 + 1, 0); y < std::min(bottom, height_); ++y) {
        PlotPixel(*this, x1, y, pen);
        PlotPixel(*this, right, y, pen);
    }
    if (whole) {
        solidAt_ = changes_;
        solidPixel_ = pen;
    }
}

void Surface::FillRect(const TRect& r) {
    if (!drawing_) {
        return;
    }
    int x1 = r.Left;
    int x2 = r.Right;
    int y1 = r.Top;
    int y2 = r.Bottom;
    Normalise(x1, x2);
    Normalise(y1, y2);
    const uint32_t brush = ToPixel(BrushColor);
    for (int y = std::max(y1, 0); y < std::min(y2, height_); ++y) {
        FillSpan(*this, y, x1, x2 - 1, brush);
    }
}

// Walks one quadrant of the ellipse inscribed in the box (a Bresenham-style error walk that
// stays symmetric and closed for every box size, down to 1 x 1) and turns each row it visits
// into outline runs and brush spans.
void Surface::Ellipse(int x1, int y1, int x2, int y2) {
    if (!drawing_) {
        return;
    }
    Normalise(x1, x2);
    Normalise(y1, y2);
    if (x1 == x2 || y1 == y2) {
        return;
    }
    const int64_t a = static_cast<int64_t>(x2) - x1 - 1;  // diameters, in pixel steps
    const int64_t b = static_cast<int64_t>(y2) - y1 - 1;
    if (a > (1 << 15) || b > (1 << 15)) {
        return;  // keeps the error terms inside 64 bits; nothing the game draws comes close
    }
    const EllipseRows rows{this,
                           x1,
                           x2 - 1,
                           y1,
                           y2 - 1,
                           ToPixel(PenColor),
                           ToPixel(BrushColor),
                           Brush != BrushStyle::Clear};
    const int64_t b1 = b & 1;
    int64_t dx = 4 * (1 - a) * b * b;
    int64_t dy = 4 * (b1 + 1) * a * a;
    int64_t err = dx + dy + b1 * a * a;
    const int64_t aStep = 8 * a * a;
    const int64_t bStep = 8 * b * b;
    int left = x1;
    int right = x2 - 1;
    int lower = y1 + static_cast<int>((b + 1) / 2);  // walks down from the middle row
    int upper = lower - static_cast<int>(b1);

    int runRow = lower;
    int runStart = left;
    int runEnd = left;
    auto plot = [&](int x, int y) {
        if (y != runRow) {
            rows.Emit(runRow, runStart, runEnd);
            runRow = y;
            runStart = runEnd = x;
        } else {
            runStart = std::min(runStart, x);
            runEnd = std::max(runEnd, x);
        }
    };
    do {
        plot(left, lower);
        const int64_t e2 = 2 * err;
        if (e2 <= dy) {
            ++lower;
            --upper;
            dy += aStep;
            err += dy;
        }
        if (e2 >= dx || 2 * err > dy) {
            ++left;
            --right;
            dx += bStep;
            err += dx;
        }
    } while (left <= right);
    // Very flat boxes stop the walk early: finish the tips.
    while (lower - upper <= b) {
        plot(left - 1, lower);
        ++lower;
        --upper;
    }
    rows.Emit(runRow, runStart, runEnd);
}

void Surface::Polygon(std::span<const TPoint> points) {
    if (!drawing_) {
        return;
    }
    const size_t n = points.size();
    if (n < 2) {
        return;
    }
    if (Brush != BrushStyle::Clear && n >= 3) {
        // Even-odd fill sampled at pixel positions; an edge counts for rows in [top, bottom).
        int minY = points[0].Y;
        int maxY = points[0].Y;
        for (const TPoint& p : points) {
            minY = std::min(minY, p.Y);
            maxY = std::max(maxY, p.Y);
        }
        std::array<double, 64> stackXs{};
        std::vector<double> heapXs;  // only for polygons with many corners
        double* xs = stackXs.data();
        if (n > stackXs.size()) {
            heapXs.resize(n);
            xs = heapXs.data();
        }
        const uint32_t brush = ToPixel(BrushColor);
        for (int y = std::max(minY, 0); y < std::min(maxY, height_); ++y) {
            size_t count = 0;
            for (size_t i = 0; i < n; ++i) {
                const TPoint& p = points[i];
                const TPoint& q = points[(i + 1) % n];
                const int top = std::min(p.Y, q.Y);
                const int bottom = std::max(p.Y, q.Y);
                if (y < top || y >= bottom) {
                    continue;
                }
                xs[count++] = p.X + static_cast<double>(y - p.Y) * (q.X - p.X) / (q.Y - p.Y);
            }
            std::sort(xs, xs + count);
            for (size_t i = 0; i + 1 < count; i += 2) {
                const int from = static_cast<int>(std::ceil(xs[i]));
                const int to = static_cast<int>(std::ceil(xs[i + 1])) - 1;
                FillSpan(*this, y, from, to, brush);
            }
        }
    }
    const uint32_t pen = ToPixel(PenColor);
    for (size_t i = 0; i < n; ++i) {
        const TPoint& p = points[i];
        const TPoint& q = points[(i + 1) % n];
        DrawLine(*this, p.X, p.Y, q.X, q.Y, pen);
    }
}

void Surface::MoveTo(int x, int y) {
    penPos_ = {x, y};
}

void Surface::LineTo(int x, int y) {
    if (drawing_) {
        DrawLine(*this, penPos_.X, penPos_.Y, x, y, ToPixel(PenColor));
    }
    penPos_ = {x, y};
}

void Surface::TextOut(int x, int y, std::string_view utf8) {
    if (!drawing_) {
        return;
    }
    const TextRun* run = Texts().Get(Font, utf8);
    if (run == nullptr) {
        return;
    }
    if (Brush != BrushStyle::Clear) {
        FillRect({x, y, x + run->advance, y + run->lineHeight});
    }
    BlendText(*run, x, y, {0, 0, width_, height_});
}

void Surface::TextRect(const TRect& r, int x, int y, std::string_view utf8) {
    if (!drawing_) {
        return;
    }
    if (Brush != BrushStyle::Clear) {
        FillRect(r);
    }
    const TextRun* run = Texts().Get(Font, utf8);
    if (run == nullptr) {
        return;
    }
    BlendText(*run, x, y,
              {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, width_),
               std::min(r.Bottom, height_)});
}

void Surface::BlendText(const TextMask& run, int x, int y, const TRect& clip) {
    if (run.mask.empty()) {
        return;
    }
    const uint32_t ink = ToPixel(Font.Color);
    const int left = x + run.maskX;
    const int top = y + run.maskY;
    const int fromX = std::max(0, clip.Left - left);
    const int toX = std::min(run.maskW, clip.Right - left);
    for (int my = std::max(0, clip.Top - top); my < std::min(run.maskH, clip.Bottom - top); ++my) {
        const uint8_t* cover = run.mask.data() + static_cast<size_t>(my) * run.maskW;
        uint32_t* out = Scanline(top + my);
        for (int mx = fromX; mx < toX; ++mx) {
            const uint32_t c = cover[mx];
            if (c == 0) {
                continue;
            }
            if (c == 255) {
                out[left + mx] = ink;
                continue;
            }
            out[left + mx] = BlendInk(ink, c, out[left + mx]);
        }
    }
}

void Overlay::Reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    cover_.assign(static_cast<size_t>(width_) * height_, 0);
    ink_.assign(static_cast<size_t>(width_) * height_, 0);
    rowFrom_.assign(static_cast<size_t>(height_), width_);
    rowTo_.assign(static_cast<size_t>(height_), 0);
    exact_ = true;
    spansMade_ = false;
}

void Overlay::TextOut(int x, int y, std::string_view utf8) {
    const TextRun* run = Texts().Get(Font, utf8);
    if (run == nullptr || run->mask.empty()) {
        return;
    }
    spansMade_ = false;
    const uint32_t ink = ToPixel(Font.Color);
    const int left = x + run->maskX;
    const int top = y + run->maskY;
    for (int my = std::max(0, -top); my < std::min(run->maskH, height_ - top); ++my) {
        const uint8_t* cover = run->mask.data() + static_cast<size_t>(my) * run->maskW;
        for (int mx = std::max(0, -left); mx < std::min(run->maskW, width_ - left); ++mx) {
            const uint8_t c = cover[mx];
            if (c == 0) {
                continue;
            }
            const size_t at = static_cast<size_t>(top + my) * width_ + left + mx;
            if (c == 255 || cover_[at] == 0) {
                cover_[at] = c;
                ink_[at] = ink;
            } else if (cover_[at] == 255) {
                ink_[at] = BlendInk(ink, c, ink_[at]);  // over an opaque pixel: known already
            } else {
                exact_ = false;
            }
            rowFrom_[top + my] = std::min(rowFrom_[top + my], left + mx);
            rowTo_[top + my] = std::max(rowTo_[top + my], left + mx + 1);
        }
    }
}

void Overlay::Opaque(int x, int y, uint32_t pixel) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    spansMade_ = false;
    const size_t at = static_cast<size_t>(y) * width_ + x;
    cover_[at] = 255;
    ink_[at] = pixel;
    rowFrom_[y] = std::min(rowFrom_[y], x);
    rowTo_[y] = std::max(rowTo_[y], x + 1);
}

void Overlay::MakeSpans() const {
    rowSpans_.assign(1, 0);
    spans_.clear();
    for (int y = 0; y < height_; ++y) {
        const uint8_t* cover = cover_.data() + static_cast<size_t>(y) * width_;
        for (int x = rowFrom_[y]; x < rowTo_[y];) {
            if (cover[x] == 0) {
                ++x;
                continue;
            }
            const bool opaque = cover[x] == 255;
            const int from = x;
            while (x < rowTo_[y] && cover[x] != 0 && (cover[x] == 255) == opaque) {
                ++x;
            }
            spans_.push_back({from, x, opaque});
        }
        rowSpans_.push_back(static_cast<uint32_t>(spans_.size()));
    }
    spansMade_ = true;
}

void Overlay::DrawOn(Surface& target) const {
    if (!target.Drawing()) {
        return;
    }
    if (!spansMade_) {
        MakeSpans();
    }
    for (int y = 0; y < std::min(height_, target.Height()); ++y) {
        uint32_t* out = target.Scanline(y);
        const size_t row = static_cast<size_t>(y) * width_;
        for (uint32_t i = rowSpans_[y]; i < rowSpans_[y + 1]; ++i) {
            const int from = spans_[i].from;
            const int to = std::min(spans_[i].to, target.Width());
            if (spans_[i].opaque) {
                if (from < to) {
                    std::memcpy(out + from, ink_.data() + row + from,
                                static_cast<size_t>(to - from) * sizeof(uint32_t));
                }
                continue;
            }
            for (int x = from; x < to; ++x) {
                out[x] = BlendInk(ink_[row + x], cover_[row + x], out[x]);
            }
        }
    }
}

int Surface::TextWidth(std::string_view utf8) const {
    const TextRun* run = Texts().Get(Font, utf8);
    return run != nullptr ? run->advance : 0;
}

int Surface::TextHeight(std::string_view utf8) const {
    const TextRun* run = Texts().Get(Font, utf8);
    return run != nullptr ? run->lineHeight : 0;
}

void Surface::CopyRect(const TRect& dst, const Surface& src, const TRect& srcRect) {
    if (!drawing_) {
        return;
    }
    BlitRect(*this, dst, src, srcRect, Mode == CopyMode::SrcPaint);
}

void Surface::Draw(int x, int y, const Surface& src) {
    if (!drawing_) {
        return;
    }
    const TRect whole{0, 0, src.Width(), src.Height()};
    BlitRect(*this, {x, y, x + src.Width(), y + src.Height()}, src, whole, false);
}

void Surface::StretchDraw(const TRect& dst, const Surface& src) {
    if (!drawing_) {
        return;
    }
    BlitRect(*this, dst, src, {0, 0, src.Width(), src.Height()}, false);
}

}  // namespace plat
