#pragma once
// Internal to the platform layer: replaces a file in one step, so a failed write leaves the old
// file as it was and never a half-written one.

#include <string>
#include <string_view>

namespace plat {

// Writes bytes to a temporary file beside path and renames it over path. On failure returns false,
// removes the temporary file and puts the reason (no file name) in *error.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace plat
