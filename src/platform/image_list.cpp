#include "platform/image_list.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

}  // namespace

ImageList::ImageList(int width, int height, DrawingStyle style)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), style_(style) {}

int ImageList::AddMasked(const Surface& bitmap, TColor maskColor) {
    const uint32_t mask = ToPixel(maskColor) & 0xFFFFFFu;
    const size_t imageSize = static_cast<size_t>(width_) * height_;
    const size_t base = pixels_.size();
    // Anything outside the bitmap (a file of the wrong size) stays transparent.
    pixels_.resize(base + imageSize, 0u);
    const int w = std::min(width_, bitmap.Width());
    const int h = std::min(height_, bitmap.Height());
    for (int y = 0; y < h; ++y) {
        const uint32_t* in = bitmap.Scanline(y);
        uint32_t* out = pixels_.data() + base + static_cast<size_t>(y) * width_;
        for (int x = 0; x < w; ++x) {
            const uint32_t rgb = in[x] & 0xFFFFFFu;
            out[x] = rgb == mask ? 0u : (kOpaque | rgb);
        }
    }
    if (rowRuns_.empty()) {
        rowRuns_.push_back(0);
    }
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = pixels_.data() + base + static_cast<size_t>(y) * width_;
        for (int x = 0; x < width_;) {
            if (row[x] == 0u) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < width_ && row[x] != 0u) {
                ++x;
            }
            runs_.push_back({from, x});
        }
        rowRuns_.push_back(static_cast<uint32_t>(runs_.size()));
    }
    return count_++;
}

void ImageList::Clear() {
    pixels_.clear();
    rowRuns_.clear();
    runs_.clear();
    count_ = 0;
}

void ImageList::Draw(Surface& target, int x, int y, int index) const {
    if (index < 0 || index >= count_ || !target.Drawing()) {
        return;
    }
    const uint32_t* image = pixels_.data() + static_cast<size_t>(index) * width_ * height_;
    const int fromX = std::max(0, -x);
    const int toX = std::min(width_, target.Width() - x);
    const int fromY = std::max(0, -y);
    const int toY = std::min(height_, target.Height() - y);
    const bool dimmed = style_ == DrawingStyle::Dimmed;
    for (int iy = fromY; iy < toY; ++iy) {
        const uint32_t* in = image + static_cast<size_t>(iy) * width_;
        uint32_t* out = target.Scanline(y + iy);
        const size_t row = static_cast<size_t>(index) * height_ + iy;
        for (uint32_t r = rowRuns_[row]; r < rowRuns_[row + 1]; ++r) {
            const int from = std::max(runs_[r].from, fromX);
            const int to = std::min(runs_[r].to, toX);
            if (from >= to) {
                continue;
            }
            if (dimmed) {
                // Halving every channel at once: the shifted-in bits are masked off per channel.
                for (int ix = from; ix < to; ++ix) {
                    out[x + ix] = kOpaque | ((in[ix] >> 1) & 0x7F7F7Fu);
                }
            } else {
                std::memcpy(out + (x + from), in + from, static_cast<size_t>(to - from) * 4);
            }
        }
    }
}

void ImageList::Draw(Overlay& target, int x, int y, int index) const {
    if (index < 0 || index >= count_) {
        return;
    }
    const uint32_t* image = pixels_.data() + static_cast<size_t>(index) * width_ * height_;
    for (int iy = 0; iy < height_; ++iy) {
        for (int ix = 0; ix < width_; ++ix) {
            const uint32_t p = image[static_cast<size_t>(iy) * width_ + ix];
            if (p != 0u) {
                target.Opaque(
                    x + ix, y + iy,
                    style_ == DrawingStyle::Dimmed ? (kOpaque | ((p >> 1) & 0x7F7F7Fu)) : p);
            }
        }
    }
}

bool ImageList::IsTransparent(int index, int x, int y) const {
    if (index < 0 || index >= count_ || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return true;
    }
    return pixels_[(static_cast<size_t>(index) * height_ + y) * width_ + x] == 0u;
}

TColor ImageList::PixelColor(int index, int x, int y) const {
    if (index < 0 || index >= count_ || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return clBlack;
    }
    return ToColor(pixels_[(static_cast<size_t>(index) * height_ + y) * width_ + x]);
}

}  // namespace plat
