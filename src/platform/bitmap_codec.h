#pragma once
// The pixel codecs behind bitmap_file.h: the desktop build uses its toolkit's, the browser build
// its own. The headers of a BMP are checked before DecodeBmpPixels sees it.

#include <string>
#include <string_view>

#include "platform/surface.h"

namespace plat {

// Every pixel opaque: the fourth byte of 32-bit files is not transparency. On failure out is
// unchanged and *reason says why.
bool DecodeBmpPixels(std::string_view bytes, Surface& out, std::string* reason);
bool EncodePng(const Surface& s, std::string* png);

}  // namespace plat
