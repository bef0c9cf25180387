// The title picture kotomiOP.bmp: the heroine pilot, standing, helmet under her arm, drawn
// from QPainter paths on a key-coloured background that the game makes transparent.
#include <QImage>
#include <cstdio>
#include <string>

#include "datagen/common.h"
#include "datagen/datagen.h"
#include "datagen/title_art.h"

namespace datagen {

bool WriteTitlePicture(const std::string& dir) {
    const QImage picture = DrawTitlePicture();
    if (picture.isNull()) {
        std::fprintf(stderr, "orvalis_datagen: cannot draw the title picture\n");
        return false;
    }
    return SaveBmp(picture, JoinPath(dir, "kotomiOP.bmp"));
}

}  // namespace datagen
