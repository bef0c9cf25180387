#include "platform/bitmap_file.h"

#include <cstring>

#include "platform/atomic_file.h"
#include "platform/bitmap_codec.h"
#include "platform/file_read.h"

namespace plat {

namespace {

void SetError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

uint32_t Le(std::string_view b, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    }
    return v;
}

// Checks the headers against the file's size before the decoder sees it: a pixel offset or a
// picture size that points past the end would otherwise be read as whatever follows (or
// reported by the library with no file named).
bool HeadersFitTheFile(std::string_view b, std::string* reason) {
    const size_t size = b.size();
    if (size < 14 + 12 || b[0] != 'B' || b[1] != 'M') {
        *reason = "not a bitmap file";
        return false;
    }
    const uint32_t offset = Le(b, 10, 4);
    const uint32_t infoSize = Le(b, 14, 4);
    if (infoSize < 12 || 14 + static_cast<uint64_t>(infoSize) > size) {
        *reason =
            "its header (" + std::to_string(infoSize) + " bytes) runs past the end of the file";
        return false;
    }
    if (offset < 14 + infoSize || offset >= size) {
        *reason = "its pixel data offset " + std::to_string(offset) + " lies outside the file (" +
                  std::to_string(size) + " bytes)";
        return false;
    }
    const bool core = infoSize == 12;
    const int64_t width =
        core ? static_cast<int16_t>(Le(b, 18, 2)) : static_cast<int32_t>(Le(b, 18, 4));
    const int64_t height =
        core ? static_cast<int16_t>(Le(b, 20, 2)) : static_cast<int32_t>(Le(b, 22, 4));
    const uint32_t bits = Le(b, core ? 24 : 28, 2);
    const uint32_t compression = core || infoSize < 20 ? 0 : Le(b, 30, 4);
    if (width <= 0 || height == 0) {
        *reason = "its picture size " + std::to_string(width) + " x " + std::to_string(height) +
                  " is empty";
        return false;
    }
    // Uncompressed rows (BI_RGB, BI_BITFIELDS) must all be there; RLE data has no fixed size.
    if (compression == 0 || compression == 3) {
        const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
        const uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
        // rowBytes is checked first, so the product cannot wrap.
        if (rowBytes > size || rowBytes * rows > size - offset) {
            *reason = "its " + std::to_string(width) + " x " + std::to_string(rows) +
                      " pixels do not fit between byte " + std::to_string(offset) +
                      " and the end of the file (" + std::to_string(size) + " bytes)";
            return false;
        }
    }
    return true;
}

bool DecodeBmp(std::string_view bytes, Surface& out, std::string* reason) {
    return HeadersFitTheFile(bytes, reason) && DecodeBmpPixels(bytes, out, reason);
}

void PutLe16(std::string& b, size_t at, uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

void PutLe32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

}  // namespace

bool LoadBitmapFile(const std::string& path, size_t maxBytes, Surface& out, std::string* error) {
    const FileRead file = ReadRegularFile(path, maxBytes);
    std::string reason = file.error;
    if (file.ok && DecodeBmp(file.bytes, out, &reason)) {
        return true;
    }
    SetError(error, "Cannot load bitmap " + path + ": " + reason);
    return false;
}

bool LoadBitmapBytes(std::span<const uint8_t> bytes, Surface& out, std::string* error) {
    std::string reason;
    if (DecodeBmp({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, out, &reason)) {
        return true;
    }
    SetError(error, reason);
    return false;
}

// Written by hand so the bytes are the same on every run and every Qt version.
std::string EncodeBitmap(const Surface& s) {
    constexpr size_t kHeaderSize = 14 + 40;
    const auto width = static_cast<size_t>(s.Width());
    const auto height = static_cast<size_t>(s.Height());
    const size_t rowSize = (width * 3 + 3) & ~size_t{3};
    const size_t imageSize = rowSize * height;
    std::string bytes(kHeaderSize + imageSize, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLe32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    PutLe32(bytes, 10, kHeaderSize);
    PutLe32(bytes, 14, 40);
    PutLe32(bytes, 18, static_cast<uint32_t>(width));
    PutLe32(bytes, 22, static_cast<uint32_t>(height));  // positive: rows stored bottom-up
    PutLe16(bytes, 26, 1);                              // planes
    PutLe16(bytes, 28, 24);                             // bits per pixel
    PutLe32(bytes, 30, 0);                              // no compression
    PutLe32(bytes, 34, static_cast<uint32_t>(imageSize));
    PutLe32(bytes, 38, 2835);  // 72 dpi in pixels per metre
    PutLe32(bytes, 42, 2835);
    for (size_t y = 0; y < height; ++y) {
        const uint32_t* in = s.Scanline(static_cast<int>(height - 1 - y));
        char* out = bytes.data() + kHeaderSize + y * rowSize;
        for (size_t x = 0; x < width; ++x) {
            out[3 * x] = static_cast<char>(in[x] & 0xFF);
            out[3 * x + 1] = static_cast<char>((in[x] >> 8) & 0xFF);
            out[3 * x + 2] = static_cast<char>((in[x] >> 16) & 0xFF);
        }
    }
    return bytes;
}

bool SaveBitmapFile(const std::string& path, const Surface& s, std::string* error) {
    std::string reason;
    if (!WriteFileAtomically(path, EncodeBitmap(s), &reason)) {
        SetError(error, "Cannot save bitmap " + path + ": " + reason);
        return false;
    }
    return true;
}

bool ReplaceFileBytes(const std::string& path, std::string_view bytes, std::string* error) {
    std::string reason;
    if (!WriteFileAtomically(path, bytes, &reason)) {
        SetError(error, "cannot write " + path + ": " + reason);
        return false;
    }
    return true;
}

bool SavePngFile(const std::string& path, const Surface& s, std::string* error) {
    std::string png;
    std::string reason = "cannot encode PNG";
    if (!EncodePng(s, &png) || !WriteFileAtomically(path, png, &reason)) {
        SetError(error, "Cannot save picture " + path + ": " + reason);
        return false;
    }
    return true;
}

}  // namespace plat
