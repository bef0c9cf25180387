// VC2: a beach holiday on the ship's holodeck. The scene pans from the right part (sea, sun,
// island) to the left edge, where Kotomi relaxes on a deck chair under a parasol.
#include <QPainter>
#include <cmath>

#include "datagen/scene_art.h"
#include "datagen/scene_people.h"
#include "datagen/scene_pictures.h"

namespace datagen::scene {

namespace {

constexpr int kWidth = 977;
constexpr int kHeight = 453;
// Sky fills the rows down to 236, sea those down to 300, and sand the remaining 153. The painters
// run a little past these borders and rely on the next layer to cover the excess.
constexpr double kHorizon = 236;
constexpr double kShore = 300;

void PaintSky(QPainter& p) {
    // Two extra rows go below the horizon so that no gap can open against the sea, which is
    // painted over them.
    p.fillRect(QRectF(0, 0, kWidth, kHorizon + 2),
               LinearGradient(QPointF(0, 0), QPointF(0, kHorizon),
                              {{0.0, QColor(40, 120, 220)},
                               {0.6, QColor(110, 190, 245)},
                               {1.0, QColor(214, 240, 255)}}));
    // The holodeck shows through: a faint grid that fades toward the horizon.
    for (double x = 0; x <= kWidth; x += 54) {
        p.setPen(Qt::NoPen);
        p.setBrush(
            LinearGradient(QPointF(0, 0), QPointF(0, kHorizon),
                           {{0.0, QColor(230, 250, 255, 60)}, {0.8, QColor(230, 250, 255, 0)}}));
        p.drawRect(QRectF(x, 0, 1.2, kHorizon));
    }
    // One horizontal line has a single height, so its fade is computed here instead of by a
    // gradient. It matches the vertical lines, which vanish at 0.8 of the horizon: y = 0, 54, 108
    // and 162 give alpha 60, 42, 25 and 8.
    for (double y = 0; y < kHorizon * 0.8; y += 54) {
        const int alpha = static_cast<int>(60 * (1.0 - y / (kHorizon * 0.8)));
        p.fillRect(QRectF(0, y, kWidth, 1.2), QColor(230, 250, 255, alpha));
    }
    // A few grid cells flicker brighter.
    const QPointF cells[] = {{108, 54}, {594, 0}, {864, 108}, {270, 108}};
    for (const QPointF& c : cells) {
        // The corners are multiples of the 54 pixel grid pitch; the one pixel inset keeps the tint
        // between the lines. Change the pitch and these positions have to follow.
        p.fillRect(QRectF(c.x() + 1, c.y() + 1, 53, 53), QColor(200, 250, 255, 26));
    }
    // Sun.
    Glow(p, QPointF(790, 70), 190, QColor(255, 250, 220, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 254, 236));
    p.drawEllipse(QPointF(790, 70), 34, 34);
    // Clouds.
    const auto cloud = [&](QPointF at, double s) {
        QPainterPath c;
        c.addEllipse(at + QPointF(-40, 0) * s, 34 * s, 22 * s);
        c.addEllipse(at + QPointF(0, -14) * s, 40 * s, 32 * s);
        c.addEllipse(at + QPointF(42, -2) * s, 34 * s, 24 * s);
        c.addEllipse(at + QPointF(10, 10) * s, 50 * s, 18 * s);
        // The puffs overlap, so winding fill is needed for simplified() to merge them into one
        // silhouette instead of cutting holes.
        c.setFillRule(Qt::WindingFill);
        const QPainterPath merged = c.simplified();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(160, 200, 240, 110));
        // The shadow is the same silhouette moved right and down and painted first, so the cloud
        // leaves just a rim of it showing.
        p.drawPath(merged.translated(4 * s, 8 * s));
        p.setBrush(LinearGradient(at - QPointF(0, 40 * s), at + QPointF(0, 28 * s),
                                  {{0.0, QColor(255, 255, 255)}, {1.0, QColor(226, 238, 252)}}));
        p.drawPath(merged);
    };
    cloud(QPointF(150, 70), 1.0);
    cloud(QPointF(470, 110), 0.8);
    cloud(QPointF(620, 40), 0.6);
    cloud(QPointF(930, 170), 0.7);
    // Gulls.
    p.setPen(QPen(QColor(60, 70, 90), 2.2, Qt::SolidLine, Qt::RoundCap));
    // drawPath would fill even an open curve, closing it with a straight line, so the brush has to
    // be off for the wings.
    p.setBrush(Qt::NoBrush);
    const QPointF gulls[] = {{560, 150}, {590, 134}, {610, 160}, {330, 40}};
    for (const QPointF& g : gulls) {
        QPainterPath w;
        w.moveTo(g + QPointF(-10, 0));
        w.quadTo(g + QPointF(-5, -6), g);
        w.quadTo(g + QPointF(5, -6), g + QPointF(10, 0));
        p.drawPath(w);
    }
}

void PaintSea(QPainter& p) {
    // The extra 20 rows lie behind the sand, whose edge dips below kShore. Without them the gaps
    // in the scalloped shoreline would show the bare canvas.
    p.fillRect(QRectF(0, kHorizon, kWidth, kShore - kHorizon + 20),
               LinearGradient(QPointF(0, kHorizon), QPointF(0, kShore),
                              {{0.0, QColor(30, 110, 190)},
                               {0.5, QColor(30, 170, 200)},
                               {1.0, QColor(90, 220, 210)}}));
    // A distant island with palms, right part.
    QPainterPath island;
    island.moveTo(660, kHorizon + 2);
    island.cubicTo(690, kHorizon - 26, 760, kHorizon - 30, 800, kHorizon + 2);
    island.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 140, 110));
    p.drawPath(island);
    p.setPen(QPen(QColor(60, 110, 90), 2));
    p.drawLine(QPointF(724, kHorizon - 22), QPointF(728, kHorizon - 50));
    p.drawLine(QPointF(748, kHorizon - 22), QPointF(744, kHorizon - 44));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 120, 90));
    for (const QPointF& top : {QPointF(728, kHorizon - 50), QPointF(744, kHorizon - 44)}) {
        for (int i = 0; i < 5; ++i) {
            // The angles run from 189 to about 347 degrees, the upper half since y grows downward.
            // With the offset of 3 the outer leaves hang about 2 below the trunk's top while the
            // middle one rises 1 above it.
            const double a = M_PI * (1.05 + i * 0.22);
            p.drawEllipse(top + QPointF(std::cos(a) * 8, std::sin(a) * 4 + 3), 8, 2.5);
        }
    }
    // A sailboat.
    const QPointF boat(880, kHorizon + 16);
    QPainterPath hull;
    hull.moveTo(boat + QPointF(-20, 0));
    hull.lineTo(boat + QPointF(20, 0));
    hull.lineTo(boat + QPointF(14, 7));
    hull.lineTo(boat + QPointF(-14, 7));
    hull.closeSubpath();
    p.setBrush(QColor(250, 250, 255));
    p.drawPath(hull);
    QPainterPath sail;
    sail.moveTo(boat + QPointF(0, -2));
    sail.lineTo(boat + QPointF(0, -44));
    sail.lineTo(boat + QPointF(20, -4));
    sail.closeSubpath();
    // The sail reuses the white brush set for the hull; the red one below is for the jib alone.
    p.drawPath(sail);
    p.setBrush(QColor(240, 90, 90));
    QPainterPath jib;
    jib.moveTo(boat + QPointF(-2, -4));
    jib.lineTo(boat + QPointF(-2, -36));
    jib.lineTo(boat + QPointF(-18, -4));
    jib.closeSubpath();
    p.drawPath(jib);
    // Glitter on the water and soft wave lines.
    Lcg rng(2020);
    for (int i = 0; i < 140; ++i) {
        const double y = rng.Range(kHorizon + 4, kShore);
        const double x = rng.Range(0, kWidth);
        // Glints grow toward the viewer: about 4.5 pixels long near the horizon and 11.7 at the
        // shore.
        const double len = 4 + (y - kHorizon) * 0.12;
        // A bell curve centred on the sun's x in PaintSky, so the two 790s belong together. Under
        // the sun alpha is 230; 160 pixels to the side the factor is 0.37 and alpha 141; far away
        // it settles at 90.
        const double nearSun = std::exp(-std::pow((x - 790) / 160.0, 2));
        p.fillRect(QRectF(x, y, len, 1.5),
                   QColor(255, 255, 255, static_cast<int>(90 + 140 * nearSun)));
    }
    p.setPen(QPen(QColor(255, 255, 255, 120), 2));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        const double y = kShore - 30 + i * 14;
        QPainterPath wave;
        wave.moveTo(0, y);
        // One step is a full ripple, a crest then a trough, and ends where the next begins. The
        // last one starts at 960 and ends at 1020, beyond the right edge, so the line has no
        // visible end.
        for (double x = 0; x < kWidth; x += 60) {
            wave.quadTo(QPointF(x + 15, y - 4), QPointF(x + 30, y));
            wave.quadTo(QPointF(x + 45, y + 4), QPointF(x + 60, y));
        }
        p.drawPath(wave);
    }
}

void PaintSand(QPainter& p) {
    QPainterPath sand;
    sand.moveTo(0, kShore);
    // A control point 8 below the shore makes the edge dip by 4, half as far. The scallops run on
    // to x = 1040, which keeps the right side of the outline and its foam stroke off the canvas.
    for (double x = 0; x <= kWidth; x += 80) {
        sand.quadTo(QPointF(x + 40, kShore + 8), QPointF(x + 80, kShore));
    }
    sand.lineTo(kWidth + 80, kHeight);
    sand.lineTo(0, kHeight);
    sand.closeSubpath();
    // Foam at the water's edge, then the sand.
    p.setPen(QPen(QColor(255, 255, 255, 230), 5));
    p.setBrush(LinearGradient(
        QPointF(0, kShore), QPointF(0, kHeight),
        {{0.0, QColor(250, 230, 180)}, {0.5, QColor(236, 200, 140)}, {1.0, QColor(160, 120, 80)}}));
    p.drawPath(sand);
    Lcg rng(303);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 400; ++i) {
        const QPointF at(rng.Range(0, kWidth), rng.Range(kShore + 6, kHeight));
        p.setBrush(QColor(180, 140, 90, 70));
        p.drawEllipse(at, 1.2, 0.8);
    }
}

// The base is the foot of the trunk and lean the sideways shift of its top. Scale changes
// thickness, coconuts and fronds but neither height nor lean, so a larger palm needs those raised
// as well.
void PaintPalm(QPainter& p, QPointF base, double height, double lean, double scale) {
    // Trunk: segmented, curving.
    QPainterPath trunk;
    const QPointF top = base + QPointF(lean, -height);
    // Most of the lean is held back until above the control point, so the trunk leaves the ground
    // nearly upright and bends higher up.
    const QPointF ctrl = base + QPointF(lean * 0.1, -height * 0.6);
    trunk.moveTo(base + QPointF(-12 * scale, 0));
    trunk.quadTo(ctrl + QPointF(-8 * scale, 0), top + QPointF(-5 * scale, 0));
    trunk.lineTo(top + QPointF(5 * scale, 0));
    trunk.quadTo(ctrl + QPointF(8 * scale, 0), base + QPointF(12 * scale, 0));
    trunk.closeSubpath();
    Outlined(p, trunk,
             LinearGradient(base - QPointF(12, 0), base + QPointF(12, 0),
                            {{0.0, QColor(170, 120, 70)}, {1.0, QColor(120, 80, 46)}}),
             2.5 * scale);
    p.setPen(QPen(QColor(110, 70, 40), 1.6 * scale));
    for (int i = 1; i < 12; ++i) {
        const double t = i / 12.0;
        // Evaluates the quadratic curve of the trunk's centre line, so the rings follow its bend.
        // For base (930, 370), control (923, 214) and top (860, 110), t = 0.5 gives (909, 227),
        // where the ring's half-width is 8.5.
        const QPointF a = (1 - t) * (1 - t) * base + 2 * (1 - t) * t * ctrl + t * t * top;
        const double w = (12 - 7 * t) * scale;
        p.drawLine(a + QPointF(-w, 2), a + QPointF(w, -2));
    }
    // Coconuts and fronds.
    for (int i = 0; i < 3; ++i) {
        Outlined(p, Ellipse(top + QPointF((-8 + i * 8) * scale, 8 * scale), 7 * scale, 7 * scale),
                 QColor(110, 80, 40), 2 * scale);
    }
    // Degrees clockwise from the right, with 270 straight up. The order is also the paint order:
    // the two that point slightly downward, 10 and 160, end up over the rest.
    const double angles[] = {200, 230, 265, 300, 335, 10, 160};
    for (double deg : angles) {
        const double a = deg * M_PI / 180.0;
        const QPointF dir(std::cos(a), std::sin(a));
        // The tip is pushed down by 40 and the middle lifted by 10, which makes a frond arch. At
        // 265 degrees the middle lies about 50 above the crown while the tip is back to about 10
        // above it.
        const QPointF tip = top + QPointF(dir.x() * 110, dir.y() * 50 + 40) * scale;
        const QPointF mid = top + QPointF(dir.x() * 60, dir.y() * 40 - 10) * scale;
        QPainterPath frond;
        frond.moveTo(top);
        frond.quadTo(mid + QPointF(0, -14 * scale), tip);
        frond.quadTo(mid + QPointF(0, 14 * scale), top);
        Outlined(
            p, frond,
            LinearGradient(top, tip, {{0.0, QColor(60, 150, 70)}, {1.0, QColor(120, 200, 80)}}),
            2.2 * scale);
        p.setPen(QPen(QColor(40, 100, 50), 1.5 * scale));
        p.setBrush(Qt::NoBrush);
        QPainterPath rib;
        rib.moveTo(top);
        rib.quadTo(mid, tip);
        p.drawPath(rib);
    }
}

void PaintParasol(QPainter& p, QPointF tip, double radius, double tilt) {
    p.save();
    p.translate(tip);
    // Everything below is drawn around the tip, so pole and canopy tilt as one. A tilt of -10
    // swings the pole's foot to the right: from a tip at (300, 150) it lands near (343, 396),
    // which is where the ground shadow has to reach.
    p.rotate(tilt);
    // Pole into the sand.
    Outlined(p, Capsule(QPointF(0, 0), QPointF(0, 250), 7, 7), QColor(240, 240, 240), 2.5);
    QPainterPath canopy;
    canopy.moveTo(-radius, 46);
    canopy.cubicTo(-radius * 0.8, -40, radius * 0.8, -40, radius, 46);
    // Returns along the hem from right to left in six scallops, continuing from the end of the
    // dome so the path closes at its start. The control points at 34 raise the middle of a scallop
    // 6 above the hem.
    for (int i = 5; i >= 0; --i) {
        const double x0 = -radius + (i + 1) * radius / 3.0;
        const double x1 = -radius + i * radius / 3.0;
        canopy.quadTo(QPointF((x0 + x1) / 2, 34), QPointF(x1, 46));
    }
    canopy.closeSubpath();
    Outlined(p, canopy, QColor(255, 255, 255), 3.0);
    p.save();
    p.setClipPath(canopy);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 70, 90));
    // Steps of two colour alternate panels and leave the white canopy between them. The triangles
    // overshoot hem and dome slightly and the clip trims them.
    for (int i = 0; i < 6; i += 2) {
        QPainterPath gore;
        const double x0 = -radius + i * radius / 3.0;
        const double x1 = x0 + radius / 3.0;
        gore.moveTo(0, -20);
        gore.lineTo(x0, 47);
        gore.lineTo(x1, 47);
        gore.closeSubpath();
        p.drawPath(gore);
    }
    p.setBrush(LinearGradient(QPointF(0, 0), QPointF(0, 50),
                              {{0.0, QColor(255, 255, 255, 60)}, {1.0, QColor(0, 0, 0, 40)}}));
    p.drawRect(QRectF(-radius, -20, 2 * radius, 80));
    p.restore();
    // The panels covered the inner half of the first outline, so it is stroked again once the clip
    // is gone.
    p.setPen(QPen(ink::kLine, 3.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(canopy);
    p.setPen(QPen(QColor(150, 40, 60, 120), 1.5));
    for (int i = 1; i < 6; ++i) {
        p.drawLine(QPointF(0, -20), QPointF(-radius + i * radius / 3.0, 46));
    }
    Outlined(p, Ellipse(QPointF(0, -22), 6, 6), QColor(236, 70, 90), 2.5);
    p.restore();
}

// The deck chair in figure units: backrest up to the left, seat to the right.
void PaintDeckChair(QPainter& p) {
    const QColor wood(170, 110, 60);
    // These points share the units of the pose in PaintHolodeckBeach, so moving the chair means
    // moving the figure. Under that caller's shift of (180, 216) and scale of 0.5 the hinge lands
    // at pixel (255, 381).
    const QPointF backTop(-150, -40);
    const QPointF hinge(150, 330);
    const QPointF seatEnd(520, 360);
    // Frame legs.
    for (const auto& [a, b] : {std::pair(QPointF(120, 330), QPointF(40, 470)),
                               std::pair(QPointF(180, 340), QPointF(250, 470)),
                               std::pair(QPointF(500, 360), QPointF(540, 470))}) {
        Outlined(p, Capsule(a, b, 14, 14), wood, 3.0);
    }
    QPainterPath canvas;
    canvas.moveTo(backTop + QPointF(-40, 20));
    canvas.lineTo(backTop + QPointF(60, -30));
    canvas.lineTo(hinge + QPointF(40, -20));
    canvas.lineTo(seatEnd + QPointF(10, -24));
    canvas.lineTo(seatEnd + QPointF(10, 20));
    canvas.lineTo(hinge + QPointF(-20, 24));
    canvas.closeSubpath();
    Outlined(p, canvas, QColor(250, 250, 255), 3.2);
    p.save();
    p.setClipPath(canvas);
    p.setPen(QPen(QColor(40, 150, 210), 22));
    // Stripes start before the top of the backrest and run past the hinge so that the slanted
    // corners are covered too; the clip removes what sticks out.
    for (double t = -0.3; t < 1.2; t += 0.16) {
        const QPointF a = backTop + (hinge - backTop) * t;
        p.drawLine(a + QPointF(-80, 40), a + QPointF(120, -60));
    }
    for (double t = 0.1; t < 1.0; t += 0.2) {
        const QPointF a = hinge + (seatEnd - hinge) * t;
        p.drawLine(a + QPointF(0, -60), a + QPointF(0, 60));
    }
    p.restore();
    p.setPen(QPen(ink::kLine, 3.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(canvas);
    // Side rails.
    Outlined(p, Capsule(backTop + QPointF(-40, 24), hinge + QPointF(-20, 28), 14, 14), wood, 3.0);
    // Both rails use the same point below the hinge, so their round ends overlap into one joint.
    Outlined(p, Capsule(hinge + QPointF(-20, 28), seatEnd + QPointF(14, 22), 14, 14), wood, 3.0);
}

void PaintSideTable(QPainter& p, QPointF top) {
    // The given point is the centre of the table top. The leg goes first so the disc hides its
    // upper end, and the glass ends 6 above the centre, within the disc, so it appears to stand on
    // it.
    Outlined(p, Capsule(top, top + QPointF(0, 80), 10, 10), QColor(240, 240, 240), 2.5);
    Outlined(p, Ellipse(top, 44, 11), QColor(255, 255, 255), 2.5);
    // A tropical drink with a little umbrella and a straw.
    QPainterPath glass;
    glass.moveTo(top + QPointF(-14, -56));
    glass.lineTo(top + QPointF(14, -56));
    glass.lineTo(top + QPointF(8, -6));
    glass.lineTo(top + QPointF(-8, -6));
    glass.closeSubpath();
    Outlined(p, glass,
             LinearGradient(top + QPointF(0, -56), top,
                            {{0.0, QColor(255, 190, 90, 230)}, {1.0, QColor(255, 90, 90, 230)}}),
             2.2);
    p.setPen(QPen(QColor(90, 200, 90), 3));
    p.drawLine(top + QPointF(4, -50), top + QPointF(14, -80));
    p.setPen(QPen(ink::kLine, 1.8));
    p.drawLine(top + QPointF(-6, -52), top + QPointF(-18, -82));
    QPainterPath umbrella;
    umbrella.moveTo(top + QPointF(-36, -78));
    umbrella.quadTo(top + QPointF(-22, -102), top + QPointF(-2, -86));
    umbrella.closeSubpath();
    Outlined(p, umbrella, QColor(250, 120, 180), 1.8);
    Outlined(p, Ellipse(top + QPointF(10, -58), 8, 8), QColor(255, 230, 80), 1.6);
}

void PaintBeachToys(QPainter& p) {
    // A beach ball and a sandcastle on the right part of the beach.
    const QPointF ball(690, 350);
    const QPainterPath ballPath = Ellipse(ball, 22, 22);
    Outlined(p, ballPath, QColor(255, 255, 255), 2.5);
    p.save();
    p.setClipPath(ballPath);
    p.setPen(Qt::NoPen);
    const QColor segs[] = {QColor(240, 70, 80), QColor(60, 150, 240), QColor(255, 210, 60)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(segs[i]);
        // drawPie takes sixteenths of a degree. Wedges of 60 degrees start at 20, 140 and 260,
        // leaving equal white gaps. Their radius of 30 exceeds the ball's 22, so the clip and not
        // the wedge forms the rim.
        p.drawPie(QRectF(ball.x() - 30, ball.y() - 30, 60, 60), (20 + i * 120) * 16, 60 * 16);
    }
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(ball + QPointF(-8, -9), 6, 4);
    p.setBrush(QColor(120, 90, 50, 60));
    p.drawEllipse(ball + QPointF(6, 24), 22, 5);

    const QPointF castle(830, 372);
    const QColor sand(228, 186, 120);
    QPainterPath keep;
    keep.addRect(QRectF(castle.x() - 40, castle.y() - 30, 80, 30));
    keep.addRect(QRectF(castle.x() - 48, castle.y() - 56, 26, 56));
    keep.addRect(QRectF(castle.x() + 22, castle.y() - 56, 26, 56));
    keep.addRect(QRectF(castle.x() - 14, castle.y() - 70, 28, 70));
    // The wall and the three towers share a ground line and overlap; merging them leaves one
    // outline without inner edges.
    keep.setFillRule(Qt::WindingFill);
    Outlined(p, keep.simplified(), sand, 2.2, QColor(120, 80, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 80, 40, 160));
    p.drawRect(QRectF(castle.x() - 7, castle.y() - 16, 14, 16));
    p.setPen(QPen(QColor(120, 80, 40), 1.5));
    p.drawLine(castle + QPointF(0, -70), castle + QPointF(0, -92));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 70, 80));
    QPainterPath flag;
    flag.moveTo(castle + QPointF(0, -92));
    flag.lineTo(castle + QPointF(16, -86));
    flag.lineTo(castle + QPointF(0, -80));
    flag.closeSubpath();
    p.drawPath(flag);
    // Starfish and a shell.
    const auto starfish = [&](QPointF at, double r) {
        QPainterPath s;
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5;
            // Ten corners, 36 degrees apart, alternate between the full radius and 0.45 of it,
            // which gives five arms with the first pointing up.
            const double rr = i % 2 == 0 ? r : r * 0.45;
            const QPointF pt = at + QPointF(std::cos(a) * rr, std::sin(a) * rr);
            if (i == 0) {
                s.moveTo(pt);
            } else {
                s.lineTo(pt);
            }
        }
        s.closeSubpath();
        Outlined(p, s, QColor(250, 130, 90), 1.8, QColor(150, 60, 40));
    };
    starfish(QPointF(600, 378), 12);
    starfish(QPointF(120, 372), 10);
    Outlined(p, Ellipse(QPointF(760, 392), 9, 7), QColor(255, 220, 230), 1.6, QColor(150, 90, 90));
}

}  // namespace

QImage PaintHolodeckBeach() {
    QImage image = NewCanvas(kWidth, kHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Layers go from far to near, and a later one hides what it overlaps. Sky, sea and sand must
    // keep this order because their borders overlap on purpose.
    PaintSky(p);
    PaintSea(p);
    PaintSand(p);
    PaintPalm(p, QPointF(930, 370), 260, -70, 1.0);
    PaintBeachToys(p);

    // Shadows on the sand under the parasol and the chair.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 80, 40, 60));
    // Painted before the parasol and the chair so that both stand on the shadow.
    p.drawEllipse(QPointF(300, 400), 230, 34);
    PaintParasol(p, QPointF(300, 150), 190, -10);

    p.save();
    // Puts chair and figure into shared units at half size. The pelvis (150, 270) then lies just
    // above the chair's hinge (150, 330), and the lower foot (470, 316) just above the seat's end.
    p.translate(180, 216);
    p.scale(0.5, 0.5);
    PaintDeckChair(p);
    Pose pose;
    pose.neck = QPointF(0, 88);
    pose.pelvis = QPointF(150, 270);
    pose.head = QPointF(-50, 22);
    pose.headTilt = -30;
    pose.elbow = {QPointF(40, 240), QPointF(-10, -70)};
    pose.hand = {QPointF(130, 250), QPointF(-70, -20)};
    pose.armBehind = {false, true};
    pose.knee = {QPointF(300, 300), QPointF(280, 170)};
    pose.foot = {QPointF(470, 316), QPointF(390, 300)};
    pose.hairLength = 220;
    pose.hairSway = 40;
    HeadStyle head;
    head.expression = Expression::Relaxed;
    head.sunglasses = true;
    DrawHeroine(p, pose, Outfit::Swimsuit, head);
    p.restore();
    // The painter is back in canvas pixels after the restore, so this position is not in figure
    // units.
    PaintSideTable(p, QPointF(470, 326));
    // The near palm comes after the chair so that it can overlap everything behind it.
    PaintPalm(p, QPointF(40, 400), 330, 60, 1.1);

    // Comes last so that it darkens the whole scene, including the feet of the palms.
    CaptionShade(p, kWidth, 330, 392, kHeight);
    return image;
}

}  // namespace datagen::scene
