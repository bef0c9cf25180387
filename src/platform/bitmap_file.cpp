#include "platform/bitmap_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QString>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/file_read.h"

namespace plat {

namespace {

void SetError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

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

bool DecodeBmp(std::string_view bytes, Surface& out, std::string* reason) {
    const QByteArray data =
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    return ReadBmp(reader, out, reason);
}

void PutLe16(std::string& b, size_t at, uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

void PutLe32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

}  // namespace

bool LoadBitmapFile(const std::string& path, size_t maxBytes, Surface& out, std::string* error) {
    const FileRead file = ReadRegularFile(path, maxBytes);
    std::string reason = file.error;
    if (file.ok && DecodeBmp(file.bytes, out, &reason)) {
        return true;
    }
    SetError(error, "Cannot load bitmap " + path + ": " + reason);
    return false;
}

bool LoadBitmapBytes(std::span<const uint8_t> bytes, Surface& out, std::string* error) {
    std::string reason;
    if (DecodeBmp({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, out, &reason)) {
        return true;
    }
    SetError(error, reason);
    return false;
}

// Written by hand so the bytes are the same on every run and every Qt version.
std::string EncodeBitmap(const Surface& s) {
    constexpr size_t kHeaderSize = 14 + 40;
    const auto width = static_cast<size_t>(s.Width());
    const auto height = static_cast<size_t>(s.Height());
    const size_t rowSize = (width * 3 + 3) & ~size_t{3};
    const size_t imageSize = rowSize * height;
    std::string bytes(kHeaderSize + imageSize, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLe32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    PutLe32(bytes, 10, kHeaderSize);
    PutLe32(bytes, 14, 40);
    PutLe32(bytes, 18, static_cast<uint32_t>(width));
    PutLe32(bytes, 22, static_cast<uint32_t>(height));  // positive: rows stored bottom-up
    PutLe16(bytes, 26, 1);                              // planes
    PutLe16(bytes, 28, 24);                             // bits per pixel
    PutLe32(bytes, 30, 0);                              // no compression
    PutLe32(bytes, 34, static_cast<uint32_t>(imageSize));
    PutLe32(bytes, 38, 2835);  // 72 dpi in pixels per metre
    PutLe32(bytes, 42, 2835);
    for (size_t y = 0; y < height; ++y) {
        const uint32_t* in = s.Scanline(static_cast<int>(height - 1 - y));
        char* out = bytes.data() + kHeaderSize + y * rowSize;
        for (size_t x = 0; x < width; ++x) {
            out[3 * x] = static_cast<char>(in[x] & 0xFF);
            out[3 * x + 1] = static_cast<char>((in[x] >> 8) & 0xFF);
            out[3 * x + 2] = static_cast<char>((in[x] >> 16) & 0xFF);
        }
    }
    return bytes;
}

bool SaveBitmapFile(const std::string& path, const Surface& s, std::string* error) {
    std::string reason;
    if (!WriteFileAtomically(path, EncodeBitmap(s), &reason)) {
        SetError(error, "Cannot save bitmap " + path + ": " + reason);
        return false;
    }
    return true;
}

bool ReplaceFileBytes(const std::string& path, std::string_view bytes, std::string* error) {
    std::string reason;
    if (!WriteFileAtomically(path, bytes, &reason)) {
        SetError(error, "cannot write " + path + ": " + reason);
        return false;
    }
    return true;
}

bool SavePngFile(const std::string& path, const Surface& s, std::string* error) {
    const QImage image(reinterpret_cast<const uchar*>(s.Bits()), s.Width(), s.Height(),
                       static_cast<qsizetype>(s.Width()) * 4, QImage::Format_RGB32);
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        SetError(error, "Cannot save picture " + path + ": " + file.errorString().toStdString());
        return false;
    }
    return true;
}

}  // namespace plat
