// VC4: Kotomi on a shopping spree in a futuristic street; Mr. Bona the lizard carries the haul.
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "datagen/scene_art.h"
#include "datagen/scene_people.h"
#include "datagen/scene_pictures.h"

namespace datagen::scene {

namespace {

// Paints one picture back to front on a 582 by 453 canvas: sky, skyline, ground, shop fronts, then
// the lizard and the heroine, with the caption shade last. Each layer simply covers what lies
// under it, so the order of calls in PaintShoppingStreet decides what is visible. The backdrop
// works in canvas pixels and shares the horizon and vanishing point below, while the two figures
// are drawn in larger units of their own and shrunk by the painter's transform. Random detail
// comes from generators with fixed seeds, so adding or removing a draw changes what is drawn later
// from the same generator.
constexpr int kWidth = 582;
constexpr int kHeight = 453;
constexpr double kHorizon = 262;
// Sits 12 pixels above kHorizon. Both the facades and the paving lines converge here, so moving it
// shifts the walls and the floor together, but not the signs, whose rectangles are fixed.
const QPointF kVanish(300, 250);

// Fills 10 pixels past the horizon so that no black canvas shows at the seam; the ground, painted
// later from kHorizon down, covers the surplus.
void PaintSky(QPainter& p) {
    p.fillRect(QRectF(0, 0, kWidth, kHorizon + 10),
               LinearGradient(QPointF(0, 0), QPointF(0, kHorizon),
                              {{0.0, QColor(34, 28, 86)},
                               {0.45, QColor(120, 70, 150)},
                               {0.8, QColor(240, 130, 150)},
                               {1.0, QColor(255, 196, 150)}}));
    StarField(p, QRectF(0, 0, kWidth, 90), 40, 4041, 1.6);
    // A ringed planet low in the evening sky.
    p.setPen(Qt::NoPen);
    // The gradient is centred 8 pixels up and left of the disc itself, which puts the bright side
    // there and makes the planet look round.
    p.setBrush(RadialGradient(QPointF(470, 70), 34,
                              {{0.0, QColor(255, 230, 200)}, {1.0, QColor(240, 160, 170)}}));
    p.drawEllipse(QPointF(478, 78), 28, 28);
    p.setPen(QPen(QColor(255, 230, 220, 170), 3));
    p.setBrush(Qt::NoBrush);
    // The ring is a complete ellipse drawn after the disc, so both its near and far halves cross
    // in front of the planet.
    p.drawEllipse(QPointF(478, 78), 50, 10);
}

// Draws one tower whose walls run 4 pixels below the horizon, where the ground later hides their
// feet. It takes the caller's generator by reference, and the number of draws depends on how many
// windows fit, so resizing one tower changes the look of those that follow.
void PaintTower(QPainter& p, Lcg& rng, double x, double width, double top, const QColor& body,
                const QColor& lit) {
    QPainterPath tower;
    tower.moveTo(x, kHorizon + 4);
    tower.lineTo(x, top + width * 0.3);
    // The curve passes halfway between its control point and its ends, so the roof peaks at top +
    // 0.025 * width, not at the control point. For a width of 40 and a top of 100 the peak is at
    // 101.
    tower.quadTo(x + width / 2, top - width * 0.25, x + width, top + width * 0.3);
    tower.lineTo(x + width, kHorizon + 4);
    tower.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(LinearGradient(QPointF(x, 0), QPointF(x + width, 0),
                              {{0.0, body.lighter(125)}, {0.5, body}, {1.0, body.darker(130)}}));
    p.drawPath(tower);
    // Rows of lit windows.
    for (double y = top + width * 0.4; y < kHorizon - 6; y += 9) {
        for (double wx = x + 4; wx < x + width - 6; wx += 7) {
            // An unlit window is not drawn at all, but it still uses up one random number; a lit
            // one uses a second for its brightness.
            if (rng.Unit() < 0.55) {
                p.setBrush(WithAlpha(lit, 120 + rng.Below(120)));
                p.drawRect(QRectF(wx, y, 4, 4));
            }
        }
    }
    // A beacon on the roof.
    p.setBrush(QColor(255, 90, 110));
    // With a width of 40 the centre lies 3 pixels above the roof's peak, so the beacon seems to
    // stand on it.
    p.drawEllipse(QPointF(x + width / 2, top - width * 0.05), 2.5, 2.5);
    Glow(p, QPointF(x + width / 2, top - width * 0.05), 10, QColor(255, 90, 110, 150));
}

// Paints the far row of towers first and the nearer, darker and potentially taller row over it,
// then the tube and the cars in front of both. One generator serves the towers and the cars, so a
// change to the towers also moves the cars.
void PaintSkyline(QPainter& p) {
    Lcg rng(404);
    const QColor far(86, 70, 140);
    for (int i = 0; i < 14; ++i) {
        const double x = -20 + i * 44 + rng.Range(-10, 10);
        const double w = rng.Range(26, 40);
        const double top = rng.Range(110, 200);
        PaintTower(p, rng, x, w, top, far, QColor(255, 220, 160));
    }
    const QColor nearer(60, 52, 112);
    for (int i = 0; i < 8; ++i) {
        const double x = 60 + i * 62 + rng.Range(-12, 12);
        const double w = rng.Range(34, 50);
        const double top = rng.Range(70, 170);
        PaintTower(p, rng, x, w, top, nearer, QColor(150, 230, 255));
    }
    // A transit tube sweeping between the towers, with a pod in it.
    QPainterPath tube;
    // Both ends lie outside the canvas, at -10 and 600, so the flat caps of the stroke are out of
    // sight.
    tube.moveTo(-10, 150);
    tube.cubicTo(150, 100, 360, 200, 600, 120);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 240, 255, 70), 16, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(tube);
    p.setPen(QPen(QColor(220, 250, 255, 160), 1.5));
    // The thin lines are shifted by 8, half the 16 pixel stroke, to mark its rims. A plain
    // vertical shift is enough because the curve is nearly level; a steep tube would need a true
    // offset.
    p.drawPath(tube.translated(0, -8));
    p.drawPath(tube.translated(0, 8));
    // The position is a fraction of the curve's length. The pod follows the tube if its curve is
    // edited, but it stays horizontal because only its centre is taken from the path.
    const QPointF pod = tube.pointAtPercent(0.62);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 255));
    p.drawRoundedRect(QRectF(pod.x() - 20, pod.y() - 6, 40, 12), 6, 6);
    p.setBrush(QColor(90, 200, 255));
    for (int i = 0; i < 4; ++i) {
        p.drawRect(QRectF(pod.x() - 15 + i * 8, pod.y() - 3, 5, 4));
    }
    // Flying cars with light trails.
    for (int i = 0; i < 5; ++i) {
        const QPointF at(rng.Range(40, 540), rng.Range(40, 120));
        const bool right = rng.Unit() < 0.5;
        const double dir = right ? 1 : -1;
        p.setBrush(
            LinearGradient(at - QPointF(dir * 40, 0), at,
                           {{0.0, QColor(255, 200, 120, 0)}, {1.0, QColor(255, 220, 160, 160)}}));
        // The trail lies behind the car, so its left edge depends on the direction. At x = 100 it
        // covers 60 to 100 for a car going right and 100 to 140 for one going left; the minimum
        // keeps the width positive in both cases.
        p.drawRect(QRectF(std::min(at.x(), at.x() - dir * 40), at.y() - 1, 40, 2));
        p.setBrush(QColor(240, 240, 250));
        p.drawEllipse(at, 7, 3);
        p.setBrush(QColor(255, 240, 180));
        p.drawEllipse(at + QPointF(dir * 6, 0), 1.8, 1.8);
    }
}

// A glowing holographic sign panel with a simple pictogram, no lettering.
void HoloSign(QPainter& p, const QRectF& r, const QColor& neon, int icon) {
    Glow(p, r.center(), r.width() * 0.9, WithAlpha(neon, 70));
    p.setPen(QPen(neon.lighter(140), 2));
    p.setBrush(WithAlpha(neon.darker(200), 170));
    p.drawRoundedRect(r, 6, 6);
    const QPointF c = r.center();
    // Pictograms scale with the shorter side of the panel: a 70 by 50 sign gives s = 15, so a
    // heart or star stays within it.
    const double s = std::min(r.width(), r.height()) * 0.3;
    p.setPen(QPen(QColor(255, 255, 255, 230), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(WithAlpha(neon.lighter(160), 200));
    switch (icon) {
        case 0: {  // heart
            QPainterPath h;
            // Runs from the bottom tip up the left lobe to the notch at the centre, then back down
            // the right lobe with mirrored control points.
            h.moveTo(c + QPointF(0, s));
            h.cubicTo(c + QPointF(-s * 1.6, -s * 0.2), c + QPointF(-s * 0.6, -s * 1.4), c);
            h.cubicTo(c + QPointF(s * 0.6, -s * 1.4), c + QPointF(s * 1.6, -s * 0.2),
                      c + QPointF(0, s));
            p.drawPath(h);
            break;
        }
        case 1: {  // shopping bag
            p.drawRect(QRectF(c.x() - s * 0.8, c.y() - s * 0.4, s * 1.6, s * 1.4));
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
            // this is the upper half of the ellipse: the handle, ending just above the bag's rim.
            p.drawArc(QRectF(c.x() - s * 0.45, c.y() - s * 1.0, s * 0.9, s * 1.1), 0, 180 * 16);
            break;
        }
        case 2: {  // star
            QPainterPath star;
            for (int i = 0; i < 10; ++i) {
                // Ten corners 36 degrees apart alternate between the outer and the inner radius.
                // Starting at -90 degrees puts the first point at the top, since y grows
                // downwards.
                const double a = -M_PI / 2 + i * M_PI / 5;
                const double rr = i % 2 == 0 ? s * 1.1 : s * 0.45;
                const QPointF pt = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
                if (i == 0) {
                    star.moveTo(pt);
                } else {
                    star.lineTo(pt);
                }
            }
            star.closeSubpath();
            p.drawPath(star);
            break;
        }
        // Also catches any icon number other than 0, 1 and 2.
        default: {  // cup with steam
            p.drawRoundedRect(QRectF(c.x() - s * 0.7, c.y() - s * 0.3, s * 1.2, s * 1.1), 3, 3);
            p.setBrush(Qt::NoBrush);
            // Starts at the bottom and spans 180 degrees, which gives the right half of the
            // ellipse, the cup's handle.
            p.drawArc(QRectF(c.x() + s * 0.3, c.y() - s * 0.1, s * 0.6, s * 0.6), -90 * 16,
                      180 * 16);
            p.drawLine(c + QPointF(-s * 0.3, -s * 0.6), c + QPointF(-s * 0.2, -s * 1.0));
            p.drawLine(c + QPointF(s * 0.1, -s * 0.6), c + QPointF(s * 0.2, -s * 1.0));
            break;
        }
    }
}

// Shop fronts lining the street, drawn as quads toward the vanishing point.
void PaintShopFronts(QPainter& p) {
    // Left facade.
    const auto facade = [&](double xOuter, double xInner, const QColor& wall, bool left) {
        QPainterPath wallPath;
        const double topOuter = -10;
        const double botOuter = 400;
        const auto toward = [&](double x, double y) {
            // Slides a point given by its height at the outer edge along the line to the vanishing
            // point. On the left wall x = 150 gives t = 0.5, so the top moves from -10 to 120 and
            // the bottom from 400 to 325. On the right wall both differences are negative and
            // cancel, so the same formula serves. xOuter must differ from kVanish.x(), or this
            // divides by zero.
            const double t = (x - xOuter) / (kVanish.x() - xOuter);
            return QPointF(x, y + (kVanish.y() - y) * t);
        };
        wallPath.moveTo(xOuter, topOuter);
        wallPath.lineTo(toward(xInner, topOuter));
        wallPath.lineTo(toward(xInner, botOuter));
        wallPath.lineTo(xOuter, botOuter);
        wallPath.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(LinearGradient(QPointF(xOuter, 0), QPointF(xInner, 0),
                                  {{0.0, wall.darker(140)}, {1.0, wall}}));
        p.drawPath(wallPath);
        // Shop windows: glowing quads along the wall.
        const int shops = 3;
        for (int i = 0; i < shops; ++i) {
            // Each window takes 26 percent of the wall and starts 32 percent after the last: 0.06
            // to 0.32, 0.38 to 0.64 and 0.70 to 0.96. On the right wall xInner is less than
            // xOuter, so x1 is less than x0 there.
            const double x0 = xOuter + (xInner - xOuter) * (0.06 + i * 0.32);
            const double x1 = xOuter + (xInner - xOuter) * (0.06 + i * 0.32 + 0.26);
            QPainterPath window;
            // The heights 220 and 380 are those at the outer edge of the wall; toward() shrinks
            // them with distance.
            window.moveTo(toward(x0, 220));
            window.lineTo(toward(x1, 220));
            window.lineTo(toward(x1, 380));
            window.lineTo(toward(x0, 380));
            window.closeSubpath();
            const QColor glow = i == 0 ? QColor(255, 220, 150)
                                       : (i == 1 ? QColor(180, 240, 255) : QColor(255, 180, 220));
            p.setBrush(LinearGradient(toward(x0, 220), toward(x0, 380),
                                      {{0.0, glow}, {1.0, glow.darker(160)}}));
            p.drawPath(window);
            // Striped awning over the window.
            QPainterPath awning;
            awning.moveTo(toward(x0, 205));
            awning.lineTo(toward(x1, 205));
            // The lower edge is pushed towards the middle of the street, 6 pixels at the far end
            // and 10 at the near end, so the awning appears to stick out from the wall. It also
            // overlaps the top of the window slightly.
            awning.lineTo(toward(x1, 222) + QPointF(left ? 6 : -6, 0));
            awning.lineTo(toward(x0, 222) + QPointF(left ? 10 : -10, 0));
            awning.closeSubpath();
            p.setBrush(i % 2 == 0 ? QColor(240, 90, 120) : QColor(70, 190, 190));
            p.drawPath(awning);
            p.setPen(QPen(QColor(255, 255, 255, 200), 3));
            for (int k = 1; k < 4; ++k) {
                const double x = x0 + (x1 - x0) * k / 4.0;
                p.drawLine(toward(x, 206), toward(x, 221));
            }
            // The stripes needed a pen; without this reset the goods below and the next shop's
            // window would get white outlines.
            p.setPen(Qt::NoPen);
            // Goods on display: a few soft shapes.
            for (int k = 0; k < 3; ++k) {
                const double x = x0 + (x1 - x0) * (0.2 + k * 0.3);
                const QPointF at = toward(x, 330);
                // The absolute value is needed for the right wall, where x1 - x0 is negative. A
                // shop on the left wall is 39 pixels wide, which gives s of about 6.5.
                const double s = std::abs(x1 - x0) * 0.09 + 3;
                p.setBrush(k == 1 ? QColor(250, 120, 140) : QColor(120, 150, 250));
                p.drawEllipse(at, s, s * 1.3);
                p.setBrush(QColor(255, 255, 255, 200));
                p.drawRect(QRectF(at.x() - s * 0.2, at.y() + s * 1.2, s * 0.4, s * 1.4));
            }
        }
    };
    facade(0, 150, QColor(90, 80, 150), true);
    facade(kWidth, 440, QColor(80, 90, 150), false);
    // The signs come after both facades so that they hang in front of the walls.
    HoloSign(p, QRectF(18, 60, 70, 50), QColor(255, 80, 160), 0);
    HoloSign(p, QRectF(100, 120, 46, 40), QColor(80, 220, 255), 1);
    HoloSign(p, QRectF(500, 70, 64, 50), QColor(255, 200, 60), 2);
    HoloSign(p, QRectF(452, 140, 40, 36), QColor(120, 255, 170), 3);
}

// Has to run after the skyline, whose tower feet it hides, and before the shop fronts, which stand
// on top of it at both sides.
void PaintGround(QPainter& p) {
    QPainterPath ground;
    ground.addRect(QRectF(0, kHorizon, kWidth, kHeight - kHorizon));
    p.setPen(Qt::NoPen);
    p.setBrush(LinearGradient(
        QPointF(0, kHorizon), QPointF(0, kHeight),
        {{0.0, QColor(200, 150, 190)}, {0.35, QColor(130, 100, 160)}, {1.0, QColor(40, 34, 70)}}));
    p.drawPath(ground);
    // Far end of the street: a warm glowing plaza.
    Glow(p, QPointF(kVanish.x(), kHorizon), 120, QColor(255, 220, 180, 150));
    // Paving lines toward the vanishing point and across.
    p.setPen(QPen(QColor(255, 230, 250, 60), 1.4));
    for (int i = -8; i <= 8; ++i) {
        // The fan ends 40 pixels below the canvas, with 90 pixels between neighbouring lines
        // there, so the lines always run off the bottom edge.
        p.drawLine(kVanish, QPointF(kVanish.x() + i * 90, kHeight + 40));
    }
    for (int i = 1; i < 12; ++i) {
        // Squaring the fraction packs the cross lines together near the horizon and spreads them
        // towards the viewer: i = 1 lands at about 264, i = 6 at about 325 and i = 10 at about
        // 436. The extra 60 stretches the floor past the canvas, and the last line, at about 473,
        // falls outside it.
        const double y = kHorizon + std::pow(i / 12.0, 2.0) * (kHeight - kHorizon + 60);
        p.drawLine(QPointF(0, y), QPointF(kWidth, y));
    }
    // Reflections of the shop lights on the polished floor.
    for (int i = 0; i < 6; ++i) {
        const double x = 40 + i * 100;
        p.setPen(Qt::NoPen);
        p.setBrush(
            LinearGradient(QPointF(0, kHorizon + 20), QPointF(0, 380),
                           {{0.0, QColor(255, 220, 240, 70)}, {1.0, QColor(255, 220, 240, 0)}}));
        // The strip reaches down to 402 but its gradient is fully transparent from 380, so no
        // lower edge shows.
        p.drawRect(QRectF(x, kHorizon + 20, 12, 120));
    }
}

// A parcel with a ribbon, in the lizard's own units.
void Parcel(QPainter& p, const QRectF& r, double angle, const QColor& colour,
            const QColor& ribbon) {
    p.save();
    // Moving the origin to the centre makes the parcel turn on the spot instead of swinging around
    // the figure's origin.
    p.translate(r.center());
    p.rotate(angle);
    const QRectF box(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    QPainterPath path;
    path.addRoundedRect(box, 4, 4);
    Outlined(p, path,
             LinearGradient(box.topLeft(), box.topRight(),
                            {{0.0, colour.lighter(110)}, {1.0, colour.darker(118)}}),
             3.0);
    p.setPen(Qt::NoPen);
    p.setBrush(ribbon);
    p.drawRect(QRectF(-7, box.top(), 14, box.height()));
    p.drawRect(QRectF(box.left(), -5, box.width(), 10));
    // The ribbon bands run right up to the sides of the box and paint over the inner half of its
    // border, so the outline is stroked once more on top.
    p.setPen(QPen(ink::kLine, 3.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

// The given point is the middle of the bag's base, and the bag tilts around it, so stacked or
// standing bags keep their footing. The height h leaves out the handle, which rises about another
// third of the width: a bag 80 wide and 90 high reaches 117. The painter's state is restored at
// the end, including the caller's pen and brush.
void Bag(QPainter& p, QPointF bottom, double w, double h, double angle, const QColor& colour) {
    p.save();
    p.translate(bottom);
    p.rotate(angle);
    QPainterPath handle;
    handle.moveTo(-w * 0.25, -h);
    handle.cubicTo(-w * 0.25, -h - w * 0.45, w * 0.25, -h - w * 0.45, w * 0.25, -h);
    // The handle is stroked twice, 6 wide in the line colour and then 3 wide in the bag's colour,
    // leaving a dark border of 1.5 on each side. The body is drawn afterwards and covers the
    // handle's ends.
    p.setPen(QPen(ink::kLine, 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(handle);
    p.setPen(QPen(colour.lighter(130), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(handle);
    QPainterPath bag;
    bag.moveTo(-w / 2, -h);
    bag.lineTo(w / 2, -h);
    bag.lineTo(w / 2 + 4, 0);
    bag.lineTo(-w / 2 - 4, 0);
    bag.closeSubpath();
    Outlined(p, bag,
             LinearGradient(QPointF(-w / 2, 0), QPointF(w / 2, 0),
                            {{0.0, colour.lighter(115)}, {1.0, colour.darker(120)}}),
             3.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawEllipse(QPointF(0, -h * 0.5), w * 0.18, w * 0.18);
    p.restore();
}

// Mr. Bona: a big, good-natured lizard behind a tower of purchases. Units as for people; the
// origin is his pelvis.
void PaintLizard(QPainter& p) {
    const QColor scales(96, 176, 80);
    const QColor belly(226, 236, 150);
    const QColor dark = scales.darker(150);
    // Tail curling behind him.
    QPainterPath tail;
    // The tail goes first so that the legs and body hide its root.
    tail.moveTo(-30, -20);
    tail.cubicTo(-120, 60, -260, 120, -330, 70);
    tail.cubicTo(-360, 50, -350, 20, -320, 30);
    tail.cubicTo(-250, 60, -130, 30, -20, 40);
    tail.closeSubpath();
    Outlined(p, tail,
             LinearGradient(QPointF(0, 0), QPointF(-330, 60), {{0.0, scales}, {1.0, dark}}), 3.2);
    // These two bags come after the tail, so their handles lie over it, as if hung on it.
    Bag(p, QPointF(-250, 150), 70, 70, 10, QColor(255, 200, 90));
    Bag(p, QPointF(-170, 140), 60, 60, -6, QColor(190, 150, 240));
    p.setPen(Qt::NoPen);
    p.setBrush(WithAlpha(dark, 160));
    for (int i = 0; i < 6; ++i) {
        // The spots sink by 6 per step along the tail, then rise again from the fifth on,
        // following the curl: their heights are 40, 46, 52, 58, 54 and 50. They also narrow
        // towards the tip.
        const QPointF at = QPointF(-80 - i * 40, 40 + i * 6 - (i > 3 ? (i - 3) * 10 : 0));
        p.drawEllipse(at, 9 - i, 5);
    }
    // Legs: sturdy, slightly bent, three toes.
    for (int side = 0; side < 2; ++side) {
        const double m = side == 0 ? -1 : 1;
        const QPointF hip(m * 40, 10);
        const QPointF knee(m * 60, 120);
        const QPointF foot(m * 52, 230);
        // Thigh and shin are merged into one outline, so no line is drawn across the knee.
        QPainterPath leg = Capsule(hip, knee, 70, 50).united(Capsule(knee, foot, 50, 36));
        Outlined(p, leg.simplified(), scales, 3.2);
        for (int t = -1; t <= 1; ++t) {
            // The toes fan out around a point 20 units outwards from the foot, mirrored by m, so
            // the two feet turn away from each other.
            Outlined(p, Capsule(foot, foot + QPointF(m * 20 + t * 22, 26), 22, 14), scales, 3.0);
            p.setBrush(QColor(250, 250, 240));
            p.setPen(QPen(ink::kLine, 1.5));
            p.drawEllipse(foot + QPointF(m * 20 + t * 22, 30), 4, 4);
        }
    }
    // Pear-shaped body with a pale belly.
    const QPainterPath body = SmoothClosed({{-60, -230},
                                            {0, -250},
                                            {60, -230},
                                            {84, -120},
                                            {86, 0},
                                            {50, 60},
                                            {0, 70},
                                            {-50, 60},
                                            {-86, 0},
                                            {-84, -120}});
    Outlined(p, body,
             LinearGradient(QPointF(-90, 0), QPointF(90, 0),
                            {{0.0, dark}, {0.4, scales.lighter(110)}, {1.0, dark}}),
             3.2);
    const QPainterPath bellyPath = SmoothClosed(
        {{-40, -200}, {40, -200}, {58, -80}, {50, 20}, {0, 56}, {-50, 20}, {-58, -80}});
    p.setPen(Qt::NoPen);
    p.setBrush(belly);
    p.drawPath(bellyPath);
    p.setPen(QPen(belly.darker(125), 2));
    for (int i = 0; i < 6; ++i) {
        const double y = -170 + i * 34;
        // The half widths go 40, 45, 50, 52, 46, 40, so the creases swell and shrink with the
        // belly and stay inside its edge.
        const double half = 40 + (i < 3 ? i * 5 : (5 - i) * 6);
        p.drawLine(QPointF(-half, y), QPointF(half, y));
    }
    // His head peeks out to the right of the tower: snout, one worried eye, a sweat drop.
    const QPointF headAt(118, -330);
    const QPainterPath head = SmoothClosed({{-40, -40},
                                            {10, -56},
                                            {70, -40},
                                            {120, -20},
                                            {130, 6},
                                            {100, 24},
                                            {30, 30},
                                            {-30, 30},
                                            {-50, 0}});
    p.save();
    p.translate(headAt);
    // Positive angles turn clockwise in Qt, so this lifts the snout, which points right. The face
    // below is in the head's own coordinates up to the restore; the sweat drops after it are
    // placed in body coordinates and do not tilt.
    p.rotate(-8);
    Outlined(p, head,
             LinearGradient(QPointF(0, -56), QPointF(0, 30),
                            {{0.0, scales.lighter(115)}, {1.0, scales.darker(115)}}),
             3.2);
    p.setPen(QPen(ink::kLine, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(SmoothOpen({{40, 14}, {80, 12}, {124, 4}}));
    p.setBrush(ink::kLine);
    p.drawEllipse(QPointF(112, -16), 3, 3);
    Outlined(p, Ellipse(QPointF(16, -42), 22, 24), Qt::white, 3.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 140, 20));
    p.drawEllipse(QPointF(24, -38), 11, 14);
    p.setBrush(ink::kLine);
    p.drawEllipse(QPointF(26, -38), 3, 9);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(20, -44), 3.5, 3.5);
    p.setPen(QPen(ink::kLine, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-2, -68), QPointF(34, -62));
    p.restore();
    SweatDrop(p, headAt + QPointF(-10, -100), 20);
    SweatDrop(p, headAt + QPointF(150, -70), 14);
    // The tower of purchases, held from below by both arms.
    Lcg rng(5150);
    const QColor colours[] = {QColor(250, 150, 170), QColor(140, 200, 250), QColor(255, 220, 110),
                              QColor(190, 150, 240), QColor(140, 220, 170), QColor(255, 170, 110)};
    const QColor ribbons[] = {QColor(230, 50, 80), QColor(250, 250, 255), QColor(60, 120, 220)};
    // y is the level on which the next item stands and becomes more negative as the stack grows.
    // It and sway keep their final values after the loop, where the wobble marks and the hat box
    // use them.
    double y = -120;
    double sway = 0;
    for (int i = 0; i < 7; ++i) {
        const double w = rng.Range(150, 210) - i * 6;
        const double h = rng.Range(62, 90);
        // The offset accumulates, and i * 3 adds a steady lean to the right: 63 units over the
        // seven items, on top of the random part.
        sway += rng.Range(-10, 10) + i * 3;
        // The bound has to match the length of colours, just as the 3 further down has to match
        // ribbons.
        const QColor colour = colours[rng.Below(6)];
        if (i == 2 || i == 5) {
            Bag(p, QPointF(sway + rng.Range(-20, 20), y), w * 0.62, h * 1.2, rng.Range(-8, 8),
                colour);
            // A bag is 1.2 * h tall but raises the stack by 0.9 * h. With h = 80 it stands 96 high
            // and the next item starts at 72, hiding the top 24 units and most likely the handle.
            y -= h * 0.9;
            continue;
        }
        Parcel(p, QRectF(sway - w / 2, y - h, w, h), rng.Range(-4, 4) + i * 1.5, colour,
               ribbons[rng.Below(3)]);
        // The next parcel overlaps this one by 4 units, which closes the gaps that the small tilts
        // would otherwise leave.
        y -= h - 4;
    }
    // The top of the tower wobbles.
    p.setPen(QPen(QColor(255, 255, 255, 220), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int side = 0; side < 2; ++side) {
        const double m = side == 0 ? -1 : 1;
        for (int k = 0; k < 2; ++k) {
            const QPointF at(sway + m * (120 + k * 18), y + 40 + k * 10);
            // Each arc covers 80 degrees, centred on three o'clock at the right and on nine
            // o'clock at the left, so the pairs curve around the tower like brackets.
            p.drawArc(QRectF(at.x() - 20, at.y() - 30, 40, 60), (m > 0 ? -40 : 140) * 16, 80 * 16);
        }
    }
    // A hat box balanced on the very top.
    p.save();
    // The box's base is 30 units below this origin, so it rests at the tower's final level y.
    p.translate(sway + 20, y - 30);
    p.rotate(12);
    QPainterPath hatBox;
    hatBox.addRect(QRectF(-60, -20, 120, 50));
    Outlined(p, hatBox, QColor(255, 240, 250), 3.0);
    // The ellipses have the same half width as the box, 60, and turn the flat rectangle into a
    // cylinder. The lid and then the bow must follow, as each overlaps the piece before it.
    Outlined(p, Ellipse(QPointF(0, 30), 60, 14), QColor(250, 220, 235), 3.0);
    Outlined(p, Ellipse(QPointF(0, -20), 60, 14), QColor(255, 180, 210), 3.0);
    Outlined(p, SmoothClosed({{0, -34}, {26, -50}, {30, -30}, {0, -30}, {-30, -30}, {-26, -50}}),
             QColor(230, 60, 100), 2.5);
    p.restore();
    // Arms hugging the bottom parcel.
    for (int side = 0; side < 2; ++side) {
        const double m = side == 0 ? -1 : 1;
        // The arms come after the tower so that the hands, at -150, lie over the bottom parcel,
        // whose base is at -120.
        const QPointF shoulder(m * 66, -190);
        const QPointF elbow(m * 100, -120);
        const QPointF hand(m * 70, -150);
        Outlined(
            p, (Capsule(shoulder, elbow, 44, 36).united(Capsule(elbow, hand, 36, 30))).simplified(),
            scales, 3.2);
        Outlined(p, Ellipse(hand, 20, 16), scales.lighter(110), 3.0);
    }
}

}  // namespace

// Composes the picture and returns it. The four backdrop calls depend on their order, and each
// figure is wrapped in save and restore so that its transform does not leak into the next one.
QImage PaintShoppingStreet() {
    QImage image = NewCanvas(kWidth, kHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    PaintSky(p);
    PaintSkyline(p);
    PaintGround(p);
    PaintShopFronts(p);

    // Mr. Bona behind and to the right, Kotomi in front, waving her new bag.
    p.save();
    // Translation comes before scaling, so these are canvas pixels: the pelvis lands at (420,
    // 306), and the foot joints, 230 units lower, at about y = 407.
    p.translate(420, 306);
    p.scale(0.44, 0.44);
    PaintLizard(p);
    p.restore();

    p.save();
    p.translate(196, 118);
    p.scale(0.46, 0.46);
    p.rotate(-4);
    Pose pose;
    pose.headTilt = -6;
    pose.elbow = {QPointF(-146, 120), QPointF(86, 200)};
    // The first hand is higher than its elbow, so that arm is raised; the second hangs down. The
    // same two points are repeated in the DrawHand calls below, and the bags are placed so that
    // their rims meet them, so all of these have to change together.
    pose.hand = {QPointF(-170, 24), QPointF(128, 290)};
    pose.knee = {QPointF(-40, 465), QPointF(48, 450)};
    pose.foot = {QPointF(-60, 630), QPointF(90, 600)};
    pose.hairSway = 26;
    HeadStyle head;
    head.expression = Expression::Joy;
    // Drawn before the heroine and therefore behind her, while the second bag comes after her and
    // hangs in front.
    Bag(p, QPointF(-150, 110), 70, 80, -14, QColor(255, 120, 170));
    DrawHeroine(p, pose, Outfit::Street, head);
    Bag(p, QPointF(140, 380), 80, 90, 6, QColor(120, 200, 255));
    // The hands follow both bags so that they cover the handles they hold.
    DrawHand(p, QPointF(128, 290), QPointF(40, 90), ink::kSkin);
    DrawHand(p, QPointF(-170, 24), QPointF(-24, -96), ink::kSkin);
    p.restore();
    // Sparkles of happiness around her.
    Sparkle(p, QPointF(118, 80), 9, QColor(255, 250, 210, 230));
    Sparkle(p, QPointF(270, 60), 7, QColor(255, 250, 210, 230));
    Sparkle(p, QPointF(92, 150), 6, QColor(255, 250, 210, 200));

    // Comes last so that the shade lies over the street and the figures alike.
    CaptionShade(p, kWidth, 318, 392, kHeight);
    return image;
}

}  // namespace datagen::scene
