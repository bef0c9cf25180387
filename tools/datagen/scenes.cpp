// The six story pictures, painted with QPainter primitives so no binary art lives in the tree.
#include <QImage>

#include "datagen/common.h"
#include "datagen/datagen.h"
#include "datagen/scene_pictures.h"

namespace datagen {

namespace scene {

QImage NewCanvas(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

}  // namespace scene

bool WriteScenes(const std::string& dir) {
    struct Picture {
        const char* name;
        QImage (*paint)();
    };
    const Picture pictures[] = {
        {"VC1.kbe", scene::PaintHangar},        {"VC2.kbe", scene::PaintHolodeckBeach},
        {"VC3.kbe", scene::PaintConcertStage},  {"VC4.kbe", scene::PaintShoppingStreet},
        {"VC5.kbe", scene::PaintAwardCeremony}, {"VC6.kbe", scene::PaintCoronation},
    };
    for (const Picture& picture : pictures) {
        if (!SaveDisguisedBmp(picture.paint(), JoinPath(dir, picture.name))) {
            return false;
        }
    }
    return true;
}

}  // namespace datagen
