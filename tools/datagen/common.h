#pragma once
// Small output helpers shared by the generator's writers.

#include <QImage>
#include <string>

namespace datagen {

std::string JoinPath(const std::string& dir, const std::string& name);
// Writes a standard 24-bit BMP; prints a one-line reason on stderr and returns false on failure.
bool SaveBmp(const QImage& image, const std::string& path);
// A BMP whose first byte is replaced by the scene-file marker.
bool SaveDisguisedBmp(const QImage& image, const std::string& path);

}  // namespace datagen
