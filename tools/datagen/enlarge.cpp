#include <QImage>
#include <cstdio>

#include "datagen/datagen.h"

namespace datagen {

bool EnlargePicture(const std::string& inPath, const std::string& outPath, int factor) {
    QImage picture(QString::fromStdString(inPath));
    if (picture.isNull()) {
        std::fprintf(stderr, "orvalis_datagen: cannot read %s\n", inPath.c_str());
        return false;
    }
    // Nearest neighbour: the game's pixels stay sharp, as the scaled window shows them.
    const QImage enlarged = picture.convertToFormat(QImage::Format_RGB32)
                                .scaled(picture.width() * factor, picture.height() * factor,
                                        Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!enlarged.save(QString::fromStdString(outPath), "PNG")) {
        std::fprintf(stderr, "orvalis_datagen: cannot write %s\n", outPath.c_str());
        return false;
    }
    return true;
}

}  // namespace datagen
