#pragma once
// A canvas habit the game repeats.

#include "platform/surface.h"

namespace orv {

// Black pen, solid black brush, then the rectangle (0, 0)-(right, bottom). The pen and brush stay
// set afterwards, which later drawing on the same surface relies on (texts after a scene sit on
// black).
inline void PaintBlack(plat::Surface& surface, int right, int bottom) {
    surface.PenColor = plat::clBlack;
    surface.BrushColor = plat::clBlack;
    surface.Brush = plat::BrushStyle::Solid;
    surface.Rectangle(0, 0, right, bottom);
}

}  // namespace orv
