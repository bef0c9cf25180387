#pragma once
// Windows bitmap files: reads the usual uncompressed depths (1, 4, 8, 24, 32 bit), writes 24-bit.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/surface.h"

namespace plat {

// On failure returns false, leaves out unchanged and puts a one-line reason in *error. The file
// is read only if it is a regular file of at most maxBytes (see ReadRegularFile).
bool LoadBitmapFile(const std::string& path, size_t maxBytes, Surface& out,
                    std::string* error = nullptr);
// The reason in *error names no file: the caller knows where the bytes came from.
bool LoadBitmapBytes(std::span<const uint8_t> bytes, Surface& out, std::string* error = nullptr);
bool SaveBitmapFile(const std::string& path, const Surface& s, std::string* error = nullptr);
// The bytes of a standard 24-bit bitmap file of s, as SaveBitmapFile writes them.
std::string EncodeBitmap(const Surface& s);
// Replaces path with bytes in one step: a failed write leaves the old file as it was.
bool ReplaceFileBytes(const std::string& path, std::string_view bytes,
                      std::string* error = nullptr);
bool SavePngFile(const std::string& path, const Surface& s, std::string* error = nullptr);

}  // namespace plat
