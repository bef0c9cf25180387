#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QString>

#include "platform/bitmap_codec.h"

namespace plat {

namespace {

// Reads with the BMP decoder only, whatever the file name says, and takes the colours as the
// platform blits them: the fourth byte of 32-bit files is not transparency.
bool ReadBmp(QImageReader& reader, Surface& out, std::string* reason) {
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull()) {
        *reason = reader.errorString().toStdString();
        return false;
    }
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                          : QImage::Format_RGB32);
    Surface loaded(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        uint32_t* row = loaded.Scanline(y);
        for (int x = 0; x < image.width(); ++x) {
            row[x] = 0xFF000000u | in[x];
        }
    }
    out = std::move(loaded);
    return true;
}

}  // namespace

bool DecodeBmpPixels(std::string_view bytes, Surface& out, std::string* reason) {
    const QByteArray data =
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    return ReadBmp(reader, out, reason);
}

bool EncodePng(const Surface& s, std::string* png) {
    const QImage image(reinterpret_cast<const uchar*>(s.Bits()), s.Width(), s.Height(),
                       static_cast<qsizetype>(s.Width()) * 4, QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return false;
    }
    png->assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

}  // namespace plat
