// The contact sheet: every sprite file read back from the Data folder, enlarged 4x on black and on
// a star field, with a 1:1 view below, so the art can be judged the way the game shows it.
#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cstdio>

#include "datagen/common.h"
#include "datagen/datagen.h"
#include "datagen/sprite_catalog.h"
#include "datagen/sprite_raster.h"

namespace datagen {

namespace {

constexpr int kZoom = 4;
constexpr int kMargin = 10;
constexpr int kTitleWidth = 150;
constexpr int kCellPitch = 74;
constexpr int kLabelHeight = 13;
constexpr int kCellsPerRow = 16;
constexpr QRgb kSheetColour = 0xFF202028u;
constexpr QRgb kLabelColour = 0xFFD0D0D0u;

// A dense field of stars of several brightnesses, the same on every call.
QImage StarField(int width, int height, uint32_t seed) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    DetailRandom random(seed);
    static const QRgb kStars[] = {qRgb(255, 255, 255), qRgb(160, 160, 160), qRgb(96, 96, 110),
                                  qRgb(180, 200, 255), qRgb(255, 236, 180)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (random.NextWord() % 13 == 0) {
                image.setPixel(x, y, kStars[random.NextWord() % 5]);
            }
        }
    }
    return image;
}

// Draws sprite over background as an image list does: only the exact mask colour is
// transparent; a dimmed list blends every drawn pixel 50 % with black.
QImage Composite(const QImage& background, const QImage& sprite, QRgb mask, bool dimmed) {
    QImage out = background.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < std::min(out.height(), sprite.height()); ++y) {
        for (int x = 0; x < std::min(out.width(), sprite.width()); ++x) {
            QRgb p = sprite.pixel(x, y);
            if ((p & 0xFFFFFFu) == (mask & 0xFFFFFFu)) {
                continue;
            }
            if (dimmed) {
                p = qRgb(qRed(p) / 2, qGreen(p) / 2, qBlue(p) / 2);
            }
            out.setPixel(x, y, p);
        }
    }
    return out;
}

QImage Enlarged(const QImage& image, int zoom) {
    return image.scaled(image.width() * zoom, image.height() * zoom, Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

QImage LoadRgb(const std::string& path) {
    QImage image(QString::fromStdString(path));
    if (image.isNull()) {
        return image;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage Black(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

struct Cell {
    std::string label;
    QImage image;
    QRgb mask;
    bool dimmed;
};

}  // namespace

bool WriteContactSheet(const std::string& spriteDir, const std::string& pngPath) {
    // The rows of 16 x 16 sprites, split into rows of at most 16 cells.
    struct Row {
        std::string title;
        std::vector<Cell> cells;
    };
    std::vector<Row> rows;
    QImage bigShip;
    QImage turret;
    for (const SpriteGroup& group : BuildSprites()) {
        Row row{group.title, {}};
        for (const SpriteFile& file : group.files) {
            const std::string path = JoinPath(spriteDir, file.name);
            QImage image = LoadRgb(path);
            if (image.isNull()) {
                std::fprintf(stderr, "orvalis_datagen: cannot read %s\n", path.c_str());
                return false;
            }
            if (file.name == "nusai.bmp") {
                bigShip = image;
                continue;
            }
            if (file.name == "hou1.bmp") {
                turret = image;
            }
            std::string label = file.name.substr(0, file.name.size() - 4);
            row.cells.push_back({label, image, file.mask, file.name.rfind("kemu", 0) == 0});
            if (static_cast<int>(row.cells.size()) == kCellsPerRow) {
                rows.push_back(row);
                row = Row{"", {}};
            }
        }
        if (!row.cells.empty()) {
            rows.push_back(row);
        }
    }

    const int rowHeight = kLabelHeight + 2 * (16 * kZoom + 2) + 16 + 12;
    const QImage title = LoadRgb(JoinPath(spriteDir, "kotomiOP.bmp"));
    const int bigRowHeight =
        kLabelHeight + std::max(96 * kZoom, title.isNull() ? 0 : title.height());
    const int width = kMargin * 2 + kTitleWidth + kCellsPerRow * kCellPitch;
    const int height = kMargin * 2 + static_cast<int>(rows.size()) * rowHeight + bigRowHeight + 10;

    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(kSheetColour);
    QPainter painter(&sheet);
    QFont font;
    font.setFamilies({"DejaVu Sans"});
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(kLabelColour));

    const QImage stars = StarField(16, 16, 7u);
    int y = kMargin;
    for (const Row& row : rows) {
        painter.drawText(QRect(kMargin, y + kLabelHeight, kTitleWidth - 8, 40),
                         Qt::AlignLeft | Qt::TextWordWrap, QString::fromStdString(row.title));
        for (size_t i = 0; i < row.cells.size(); ++i) {
            const Cell& cell = row.cells[i];
            const int x = kMargin + kTitleWidth + static_cast<int>(i) * kCellPitch;
            painter.drawText(QPoint(x, y + kLabelHeight - 3), QString::fromStdString(cell.label));
            const QImage onBlack = Composite(Black(16, 16), cell.image, cell.mask, cell.dimmed);
            const QImage onStars = Composite(stars, cell.image, cell.mask, cell.dimmed);
            int top = y + kLabelHeight;
            painter.drawImage(x, top, Enlarged(onBlack, kZoom));
            top += 16 * kZoom + 2;
            painter.drawImage(x, top, Enlarged(onStars, kZoom));
            top += 16 * kZoom + 2;
            painter.drawImage(x, top, onBlack);
            painter.drawImage(x + 20, top, onStars);
        }
        y += rowHeight;
    }

    // The BigShip at 1:1 and enlarged, with turrets on their mounts, then the title picture.
    painter.drawText(QRect(kMargin, y + kLabelHeight, kTitleWidth - 8, 60),
                     Qt::AlignLeft | Qt::TextWordWrap, "BigShip (nusai), with turrets hou1");
    int x = kMargin + kTitleWidth;
    if (!bigShip.isNull()) {
        QImage field = StarField(48, 96, 11u);
        QImage plain = Composite(Black(48, 96), bigShip, kMaskWhite, false);
        QImage armed = Composite(field, bigShip, kMaskWhite, false);
        if (!turret.isNull()) {
            for (int top : {32, 48}) {
                QImage square = armed.copy(16, top, 16, 16);
                square = Composite(square, turret, kMaskBlack, false);
                QPainter place(&armed);
                place.drawImage(16, top, square);
            }
        }
        painter.drawText(QPoint(x, y + kLabelHeight - 3), "nusai");
        painter.drawImage(x, y + kLabelHeight, plain);
        painter.drawImage(x, y + kLabelHeight + 100, armed);
        x += 60;
        painter.drawImage(x, y + kLabelHeight, Enlarged(plain, kZoom));
        x += 48 * kZoom + 10;
        painter.drawImage(x, y + kLabelHeight, Enlarged(armed, kZoom));
        x += 48 * kZoom + 20;
    }
    if (!title.isNull()) {
        const QRgb mask = title.pixel(1, 1);
        painter.drawText(QPoint(x, y + kLabelHeight - 3), "kotomiOP");
        painter.drawImage(x, y + kLabelHeight,
                          Composite(Black(title.width(), title.height()), title, mask, false));
        x += title.width() + 10;
        painter.drawImage(
            x, y + kLabelHeight,
            Composite(StarField(title.width(), title.height(), 13u), title, mask, false));
    }
    painter.end();

    if (!sheet.save(QString::fromStdString(pngPath), "PNG")) {
        std::fprintf(stderr, "orvalis_datagen: cannot write %s\n", pngPath.c_str());
        return false;
    }
    return true;
}

}  // namespace datagen
