#pragma once
// Every sprite file of the Data folder with its mask colour, grouped by kind. The writer saves
// the pictures; the contact sheet uses the same groups to lay out what it reads back.

#include <QImage>
#include <QRgb>
#include <string>
#include <vector>

#include "datagen/sprite_raster.h"

namespace datagen {

inline constexpr QRgb kMaskBlack = 0xFF000000u;
inline constexpr QRgb kMaskWhite = 0xFFFFFFFFu;

struct SpriteFile {
    std::string name;  // file name in the Data folder, e.g. "main1.bmp"
    QRgb mask;
    QImage image;
};

struct SpriteGroup {
    std::string title;
    std::vector<SpriteFile> files;
};

// The player's fighter, nose up; the program icon shows it too.
Design PlayerFighter();

// Draws every sprite; the same pictures on every call.
std::vector<SpriteGroup> BuildSprites();

}  // namespace datagen
