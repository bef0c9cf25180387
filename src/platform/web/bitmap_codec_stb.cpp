// Bitmap files in the browser build: stb_image reads them, stb_image_write writes PNG.
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/bitmap_codec.h"

namespace plat {

bool DecodeBmpPixels(std::string_view bytes, Surface& out, std::string* reason) {
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &channels, 3);
    if (pixels == nullptr) {
        *reason = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "cannot decode";
        return false;
    }
    Surface loaded(w, h);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = loaded.Scanline(y);
        const stbi_uc* in = pixels + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            row[x] = 0xFF000000u | (uint32_t{in[3 * x]} << 16) | (uint32_t{in[3 * x + 1]} << 8) |
                     in[3 * x + 2];
        }
    }
    stbi_image_free(pixels);
    out = std::move(loaded);
    return true;
}

namespace {

void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
}

}  // namespace

bool EncodePng(const Surface& s, std::string* png) {
    std::vector<uint8_t> rgb(static_cast<size_t>(s.Width()) * s.Height() * 3);
    for (int y = 0; y < s.Height(); ++y) {
        const uint32_t* row = s.Scanline(y);
        for (int x = 0; x < s.Width(); ++x) {
            uint8_t* o = rgb.data() + (static_cast<size_t>(y) * s.Width() + x) * 3;
            o[0] = static_cast<uint8_t>(row[x] >> 16);
            o[1] = static_cast<uint8_t>(row[x] >> 8);
            o[2] = static_cast<uint8_t>(row[x]);
        }
    }
    png->clear();
    return stbi_write_png_to_func(Append, png, s.Width(), s.Height(), 3, rgb.data(),
                                  s.Width() * 3) != 0;
}

}  // namespace plat
