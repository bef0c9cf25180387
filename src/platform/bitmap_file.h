#pragma once
// Windows bitmap files: reads the usual uncompressed depths (1, 4, 8, 24, 32 bit), writes 24-bit.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/surface.h"

namespace plat {

// On failure returns false, leaves out unchanged and puts a one-line reason in *error.
bool LoadBitmapFile(const std::string& path, Surface& out, std::string* error = nullptr);
bool LoadBitmapBytes(std::span<const uint8_t> bytes, Surface& out, std::string* error = nullptr);
bool SaveBitmapFile(const std::string& path, const Surface& s, std::string* error = nullptr);
// The bytes of a standard 24-bit bitmap file of s, as SaveBitmapFile writes them.
std::string EncodeBitmap(const Surface& s);
// Replaces path with bytes in one step: a failed write leaves the old file as it was.
bool ReplaceFileBytes(const std::string& path, std::string_view bytes,
                      std::string* error = nullptr);
bool SavePngFile(const std::string& path, const Surface& s, std::string* error = nullptr);

}  // namespace plat
