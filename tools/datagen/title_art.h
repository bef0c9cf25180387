#pragma once
// Drawing of the title picture, kept apart from the file writer so it can be looked at alone.

#include <QColor>
#include <QImage>

namespace datagen {

constexpr int TitleWidth = 169;
constexpr int TitleHeight = 450;
// The game masks the picture with the colour of its pixel (1, 1); the figure never uses it.
inline const QColor TitleKeyColour{255, 0, 255};

// The finished 169 x 450 RGB32 picture: the figure on the plain key colour, with hard edges
// against the key so no near-key fringe is left after masking.
QImage DrawTitlePicture();

}  // namespace datagen
