// The program icon: the player's fighter, climbing to the upper right across a round patch of
// night sky. Desktops show it in the menus and the window carries it; one picture per hicolor
// size, each drawn at its own size so small icons stay sharp.
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <string>

#include "datagen/common.h"
#include "datagen/datagen.h"
#include "datagen/sprite_catalog.h"

namespace datagen {

namespace {

QPainterPath ShapePath(const Shape& shape) {
    QPainterPath path;
    if (shape.polygon.empty()) {
        path.addEllipse(shape.centre, shape.rx, shape.ry);
    } else {
        path.addPolygon(QPolygonF(QVector<QPointF>(shape.polygon.begin(), shape.polygon.end())));
        path.closeSubpath();
    }
    return path;
}

void DrawSky(QPainter& p, int size) {
    const QPointF centre(size / 2.0, size / 2.0);
    const double radius = size * 0.47;
    QRadialGradient sky(centre * 0.9, radius * 1.1);
    sky.setColorAt(0.0, QColor(40, 56, 120));
    sky.setColorAt(0.7, QColor(14, 20, 58));
    sky.setColorAt(1.0, QColor(6, 8, 30));
    p.setPen(QPen(QColor(120, 170, 255), size >= 32 ? size / 64.0 + 0.5 : 0.8));
    p.setBrush(sky);
    p.drawEllipse(centre, radius, radius);
    if (size < 32) {
        return;  // a few pixels of stars would only look like dirt
    }
    // Fixed places, in units of the icon size: the same sky on every build.
    struct Star {
        double x, y, r;
        QColor colour;
    };
    const Star stars[] = {
        {0.25, 0.30, 0.012, QColor(255, 255, 255)}, {0.70, 0.20, 0.010, QColor(255, 255, 160)},
        {0.18, 0.62, 0.009, QColor(255, 255, 255)}, {0.78, 0.66, 0.012, QColor(255, 255, 255)},
        {0.40, 0.82, 0.009, QColor(255, 255, 160)}, {0.57, 0.12, 0.008, QColor(255, 255, 255)},
        {0.86, 0.45, 0.008, QColor(255, 255, 160)},
    };
    p.setPen(Qt::NoPen);
    for (const Star& s : stars) {
        p.setBrush(s.colour);
        const double r = std::max(0.6, s.r * size);
        p.drawEllipse(QPointF(s.x * size, s.y * size), r, r);
    }
}

void DrawFighter(QPainter& p, int size) {
    const Design fighter = PlayerFighter();
    p.save();
    p.translate(size / 2.0, size / 2.0);
    p.rotate(45.0);  // nose to the upper right
    p.translate(0.0, -0.4);
    p.scale(size * 0.05, size * 0.05);

    // The engine's flame trails behind the tail.
    QLinearGradient flame(0.0, 5.5, 0.0, 9.5);
    flame.setColorAt(0.0, QColor(255, 240, 160));
    flame.setColorAt(0.5, QColor(255, 150, 40));
    flame.setColorAt(1.0, QColor(255, 80, 20, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(flame);
    p.drawEllipse(QPointF(0.0, 7.2), 1.1, 2.6);

    // A dark rim around the whole craft keeps it apart from the sky at small sizes.
    QPainterPath hull;
    for (const Shape& shape : fighter.shapes) {
        hull = hull.united(ShapePath(shape));
    }
    p.setPen(QPen(QColor(4, 6, 24), 0.55, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hull);

    // Light from the top left of the icon: with the craft turned by 45 degrees that is the
    // craft's own left.
    p.setPen(Qt::NoPen);
    for (const Shape& shape : fighter.shapes) {
        const Tone& tone = fighter.tones[static_cast<size_t>(shape.tone)];
        QLinearGradient shade(-7.5, 0.0, 7.5, 0.0);
        shade.setColorAt(0.0, QColor::fromRgb(tone.light));
        shade.setColorAt(0.5, QColor::fromRgb(tone.base));
        shade.setColorAt(1.0, QColor::fromRgb(tone.dark));
        p.setBrush(shade);
        p.drawPath(ShapePath(shape));
    }
    p.restore();
}

}  // namespace

QImage DrawIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawSky(p, size);
    DrawFighter(p, size);
    p.end();
    return icon;
}

bool WriteIcons(const std::string& dir) {
    for (const int size : kIconSizes) {
        const std::string sub = std::to_string(size) + "x" + std::to_string(size) + "/apps";
        const std::string folder = JoinPath(dir, sub);
        if (!QDir().mkpath(QString::fromStdString(folder))) {
            std::fprintf(stderr, "orvalis_datagen: cannot create %s\n", folder.c_str());
            return false;
        }
        const std::string path = JoinPath(folder, std::string(kIconName) + ".png");
        if (!DrawIcon(size).save(QString::fromStdString(path), "PNG")) {
            std::fprintf(stderr, "orvalis_datagen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace datagen
