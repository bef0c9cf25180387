#pragma once
// Small surface helpers shared by the drawing tests.

#include "platform/surface.h"

namespace orvtest {

inline void Clear(plat::Surface& surface) {
    surface.BrushColor = plat::clBlack;
    surface.FillRect({0, 0, surface.Width(), surface.Height()});
}

inline bool SameSurface(const plat::Surface& a, const plat::Surface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace orvtest
