// Text in the browser: the same IPA P Gothic face the desktop build uses, rasterised with
// stb_truetype from the font file the page loads beside the Data folder.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_read.h"
#include "platform/text_raster.h"
#include "platform/web/web_paths.h"

namespace plat {

namespace {

struct Face {
    std::string bytes;
    stbtt_fontinfo info{};
    bool ok = false;
};

Face& TheFace() {
    static Face face = [] {
        Face f;
        const FileRead file = ReadRegularFile(WebFontPath, size_t{32} << 20);
        if (file.ok) {
            f.bytes = file.bytes;
            const auto* data = reinterpret_cast<const unsigned char*>(f.bytes.data());
            f.ok = stbtt_InitFont(&f.info, data, stbtt_GetFontOffsetForIndex(data, 0)) != 0;
        }
        return f;
    }();
    return face;
}

// UTF-8 to code points; a broken sequence counts as one U+FFFD.
std::vector<int> CodePoints(std::string_view s) {
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        int cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

}  // namespace

bool TextRasterReady() {
    return TheFace().ok;
}

void RasterizeText(const FontSpec& desc, std::string_view text, TextMask& run) {
    Face& face = TheFace();
    const int pixels = std::max(1, desc.PixelHeight());
    // Pixel sizes are em sizes, as the desktop toolkit takes them.
    const float scale = stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(pixels));
    // Latin texts at 95 % of the face's width, as on the desktop (see text_raster_qt.cpp).
    const bool latin = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const float scaleX = latin ? scale * 0.95f : scale;
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &lineGap);
    const int baseline = static_cast<int>(std::lround(ascent * scale));
    run.lineHeight = baseline + static_cast<int>(std::lround(-descent * scale));
    run.maskX = run.maskY = run.maskW = run.maskH = 0;
    run.mask.clear();
    const std::vector<int> cps = CodePoints(text);
    // Bold is synthesised as on the desktop: the glyphs drawn twice, one pixel apart.
    const int embolden = desc.Bold ? 1 : 0;
    const float slant = desc.Italic ? 0.2f : 0.0f;
    float pen = 0;
    struct Placed {
        int glyph;
        float x;
    };
    std::vector<Placed> placed;
    for (size_t i = 0; i < cps.size(); ++i) {
        const int glyph = stbtt_FindGlyphIndex(&face.info, cps[i]);
        placed.push_back({glyph, pen});
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&face.info, glyph, &advance, &bearing);
        pen += advance * scaleX;
        if (i + 1 < cps.size()) {
            pen += stbtt_GetGlyphKernAdvance(&face.info, glyph,
                                             stbtt_FindGlyphIndex(&face.info, cps[i + 1])) *
                   scaleX;
        }
    }
    run.advance = text.empty() ? 0 : static_cast<int>(std::lround(pen)) + embolden;
    if (placed.empty()) {
        return;
    }
    const int pad = std::max(4, run.lineHeight);
    const int w = run.advance + 2 * pad;
    const int h = run.lineHeight + 2 * pad;
    std::vector<uint8_t> canvas(static_cast<size_t>(w) * h, 0);
    for (const Placed& g : placed) {
        const float x = pad + g.x;
        const float shift = x - std::floor(x);
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&face.info, g.glyph, scaleX, scale, shift, 0, &x0, &y0, &x1,
                                        &y1);
        const int gw = x1 - x0;
        const int gh = y1 - y0;
        if (gw <= 0 || gh <= 0) {
            continue;
        }
        std::vector<uint8_t> bitmap(static_cast<size_t>(gw) * gh);
        stbtt_MakeGlyphBitmapSubpixel(&face.info, bitmap.data(), gw, gh, gw, scaleX, scale, shift,
                                      0, g.glyph);
        const int left = static_cast<int>(std::floor(x)) + x0;
        const int top = pad + baseline + y0;
        for (int by = 0; by < gh; ++by) {
            const int cy = top + by;
            if (cy < 0 || cy >= h) {
                continue;
            }
            const int lean = static_cast<int>(std::lround((baseline - (cy - pad)) * slant));
            for (int bx = 0; bx < gw; ++bx) {
                const uint8_t c = bitmap[static_cast<size_t>(by) * gw + bx];
                for (int e = 0; e <= embolden; ++e) {
                    const int cx = left + bx + e + lean;
                    if (cx >= 0 && cx < w) {
                        uint8_t& out = canvas[static_cast<size_t>(cy) * w + cx];
                        out = std::max(out, c);
                    }
                }
            }
        }
    }
    CropCoverage(canvas, w, h, pad, run);
}

}  // namespace plat
