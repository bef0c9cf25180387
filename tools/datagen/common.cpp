#include "datagen/common.h"

#include <QBuffer>
#include <QByteArray>
#include <cstdio>
#include <fstream>

#include "game/scene_file.h"

namespace datagen {

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') {
        return dir + name;
    }
    return dir + "/" + name;
}

static bool WriteBytes(const QByteArray& bytes, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
    out.close();
    if (!out) {
        std::fprintf(stderr, "orvalis_datagen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

static bool EncodeBmp(const QImage& image, QByteArray& bytes, const std::string& path) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // RGB32 without alpha makes Qt write a plain 24-bit bitmap.
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP")) {
        std::fprintf(stderr, "orvalis_datagen: cannot encode %s\n", path.c_str());
        return false;
    }
    return true;
}

bool SaveBmp(const QImage& image, const std::string& path) {
    QByteArray bytes;
    return EncodeBmp(image, bytes, path) && WriteBytes(bytes, path);
}

bool SaveDisguisedBmp(const QImage& image, const std::string& path) {
    QByteArray bytes;
    if (!EncodeBmp(image, bytes, path)) {
        return false;
    }
    bytes[0] = static_cast<char>(orv::SceneFileMarker);
    return WriteBytes(bytes, path);
}

}  // namespace datagen
