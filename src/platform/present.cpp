/*
 * Places a picture in a window area and copies it there with nearest-neighbour scaling, black
 * around it. FitPicture works out the Placement that PresentScaled draws into and ClientToPicture
 * maps back from. Drawing and mapping follow the same Sampler rule, so a click finds the source
 * pixel shown under it. PresentScaled blackens the borders first, then fills the picture's rows by
 * the cheapest way that fits: a copy of the row above, a whole-factor repeat, a column table or
 * sampling pixel by pixel.
 */
#include "platform/present.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

namespace plat {

namespace {

// Nearest-neighbour sampling: target pixel d of a run of `scaled` pixels shows source pixel
// floor((2d + 1) * source / (2 * scaled)), the source pixel under the target pixel's centre.
// Stepped with a quotient and a remainder so the inner loop needs no division.
struct Sampler {
    int64_t q = 0;
    int64_t r = 0;
    int64_t stepQ = 0;
    int64_t stepR = 0;
    int64_t denom = 1;

    // scaled must be above zero and first not negative, as the division rounds toward zero. Source
    // 2 on scaled 3 from 0: denom is 6, q 0, r 2 and the step 0 with remainder 4, so the three
    // target pixels show source pixels 0, 1 and 1.
    Sampler(int32_t source, int32_t scaled, int32_t first) {
        denom = 2 * static_cast<int64_t>(scaled);
        const int64_t num = (2 * static_cast<int64_t>(first) + 1) * source;
        q = num / denom;
        r = num % denom;
        stepQ = (2 * static_cast<int64_t>(source)) / denom;
        stepR = (2 * static_cast<int64_t>(source)) % denom;
    }
    int32_t Index() const { return static_cast<int32_t>(q); }
    void Next() {
        q += stepQ;
        r += stepR;
        // One subtraction is enough: r and stepR are both below denom, so their sum is below twice
        // denom.
        if (r >= denom) {
            r -= denom;
            ++q;
        }
    }
};

// Whole factors the window meets most (a maximised window, HiDPI 2), in loops tight enough to
// vectorise.
template <int K>
void Repeat(const uint32_t* in, int32_t count, uint32_t* out) {
    for (int32_t x = 0; x < count; ++x) {
        for (int i = 0; i < K; ++i) {
            out[K * x + i] = in[x];
        }
    }
}

// Target widths up to this many columns sample through a table on the stack.
constexpr int32_t MaxTableColumns = 8192;

// Only ever added to and read: a measurement, not state anything depends on.
std::atomic<uint64_t> presentCopied{0};

void FillBlack(uint32_t* row, int32_t count) {
    if (count > 0) {
        std::memset(row, 0, static_cast<size_t>(count) * sizeof(uint32_t));
    }
}

}  // namespace

Placement FitPicture(int32_t pictureWidth, int32_t pictureHeight, int32_t areaWidth,
                     int32_t areaHeight, double minFactor) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) {
        return {};
    }
    // The largest whole factor that fits both ways, 0 when the picture is larger than the area. A
    // 640x480 picture in 1500x1000 gets 2: it covers 1280x960 at (110, 20).
    const int32_t whole = std::min(areaWidth / pictureWidth, areaHeight / pictureHeight);
    int64_t w = 0;
    int64_t h = 0;
    // The small tolerance accepts a minFactor that rounding left a hair above a whole number. A
    // whole factor below minFactor is passed over for a fractional one that fills the tighter
    // side.
    if (whole >= 1 && whole + 1e-9 >= minFactor) {
        w = static_cast<int64_t>(pictureWidth) * whole;
        h = static_cast<int64_t>(pictureHeight) * whole;
    } else if (static_cast<int64_t>(areaWidth) * pictureHeight <=
               static_cast<int64_t>(areaHeight) * pictureWidth) {
        // The width is the tighter side.
        w = areaWidth;
        // A 640x480 picture in 1000x900 with minFactor 1.5 comes here: it becomes 1000x750, with
        // 75 rows free above and below.
        h = static_cast<int64_t>(areaWidth) * pictureHeight / pictureWidth;
    } else {
        h = areaHeight;
        w = static_cast<int64_t>(areaHeight) * pictureWidth / pictureHeight;
    }
    // The division can round a very thin picture down to nothing: 1000x1 in 100x100 gives a height
    // of 0, raised to 1 here.
    w = std::max<int64_t>(w, 1);
    h = std::max<int64_t>(h, 1);
    return Placement{static_cast<int32_t>((areaWidth - w) / 2),
                     static_cast<int32_t>((areaHeight - h) / 2), static_cast<int32_t>(w),
                     static_cast<int32_t>(h)};
}

bool ClientToPicture(const Placement& placed, int32_t pictureWidth, int32_t pictureHeight,
                     int32_t clientX, int32_t clientY, TPoint* picturePoint) {
    if (placed.Width <= 0 || placed.Height <= 0) {
        *picturePoint = TPoint{};
        return false;
    }
    // A point in the border is moved to the nearest edge pixel, so picturePoint is usable even
    // when the result is false; the comparison at the end tells whether anything was moved.
    const int32_t dx = std::clamp(clientX - placed.X, 0, placed.Width - 1);
    const int32_t dy = std::clamp(clientY - placed.Y, 0, placed.Height - 1);
    picturePoint->X = Sampler(pictureWidth, placed.Width, dx).Index();
    picturePoint->Y = Sampler(pictureHeight, placed.Height, dy).Index();
    return dx == clientX - placed.X && dy == clientY - placed.Y;
}

void MeterPresentCopy(uint64_t bytes) {
    // Relaxed order is enough, since no other data is published through this counter.
    presentCopied.fetch_add(bytes, std::memory_order_relaxed);
}

uint64_t PresentCopiedBytes() {
    return presentCopied.load(std::memory_order_relaxed);
}

void PresentScaled(PixelView picture, const Placement& placed, PixelBuffer target) {
    if (!target.Bits || target.Width <= 0 || target.Height <= 0) {
        return;
    }
    // The part of the placement inside the target. Using left and top as the lower bounds of right
    // and bottom makes a placement wholly outside come out empty, never negative.
    const int32_t left = std::clamp(placed.X, 0, target.Width);
    const int32_t right = std::clamp(placed.X + placed.Width, left, target.Width);
    const int32_t top = std::clamp(placed.Y, 0, target.Height);
    const int32_t bottom = std::clamp(placed.Y + placed.Height, top, target.Height);
    const bool drawable =
        picture.Bits && picture.Width > 0 && picture.Height > 0 && right > left && bottom > top;
    // Stride counts pixels, not bytes, because it is added to a pixel pointer.
    auto row = [&](int32_t y) { return target.Bits + static_cast<size_t>(y) * target.Stride; };
    for (int32_t y = 0; y < target.Height; ++y) {
        if (!drawable || y < top || y >= bottom) {
            FillBlack(row(y), target.Width);
        } else {
            FillBlack(row(y), left);
            FillBlack(row(y) + right, target.Width - right);
        }
    }
    if (!drawable) {
        return;
    }
    const int32_t columns = right - left;
    // Repeat writes the picture's full width from its first column, so the whole-factor path is
    // taken only when no column is clipped on either side. Otherwise it would start at the wrong
    // column or write past the visible part.
    const int32_t whole =
        placed.Width % picture.Width == 0 && left == placed.X && right == left + placed.Width
            ? placed.Width / picture.Width
            : 0;
    // Whole factors above 4 have no loop of their own and go through the table like fractional
    // ones.
    const bool repeats = whole >= 1 && whole <= 4;
    // Otherwise: which picture column each target column shows, worked out once for all rows.
    std::array<int32_t, MaxTableColumns> table;
    const bool tabled = !repeats && columns <= MaxTableColumns;
    if (tabled) {
        Sampler sx(picture.Width, placed.Width, left - placed.X);
        for (int32_t i = 0; i < columns; ++i, sx.Next()) {
            table[i] = sx.Index();
        }
    }
    Sampler sy(picture.Height, placed.Height, top - placed.Y);
    // No source row has this number, so the first row is always sampled and never copied from the
    // row above the picture.
    int32_t lastSource = -1;
    for (int32_t y = top; y < bottom; ++y, sy.Next()) {
        uint32_t* out = row(y) + left;
        const int32_t source = sy.Index();
        // When enlarging, neighbouring target rows often show the same source row; at factor 2
        // every second row is this copy.
        if (source == lastSource) {
            std::memcpy(out, row(y - 1) + left, static_cast<size_t>(columns) * sizeof(uint32_t));
            continue;
        }
        lastSource = source;
        const uint32_t* in = picture.Bits + static_cast<size_t>(source) * picture.Stride;
        switch (whole) {
            case 1:
                std::memcpy(out, in, static_cast<size_t>(columns) * sizeof(uint32_t));
                break;
            case 2:
                Repeat<2>(in, picture.Width, out);
                break;
            case 3:
                Repeat<3>(in, picture.Width, out);
                break;
            case 4:
                Repeat<4>(in, picture.Width, out);
                break;
            default:
                if (tabled) {
                    for (int32_t i = 0; i < columns; ++i) {
                        out[i] = in[table[i]];
                    }
                } else {
                    // Made afresh for each row, because stepping across the previous one used it
                    // up.
                    Sampler sx(picture.Width, placed.Width, left - placed.X);
                    for (int32_t i = 0; i < columns; ++i, sx.Next()) {
                        out[i] = in[sx.Index()];
                    }
                }
                break;
        }
    }
}

}  // namespace plat
