// The heroine for the title screen: flat anime colours, dark line art, one light from the upper
// left. Drawn four times larger with antialiasing, reduced, then cut out with a hard edge.
#include "datagen/title_art.h"

#include <QBrush>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace datagen {

namespace {

// Paints the title heroine as vector shapes and turns them into a picture whose background is
// exactly TitleKeyColour. Shape functions return closed outlines in final picture coordinates, and
// the drawing functions colour them through one Artist that wraps a shared QPainter. Later paint
// covers earlier paint, so the call order in DrawFigure decides what lies in front.
// DrawTitlePicture runs this at Supersample scale, shrinks the result, cuts it into figure or key
// by alpha, and then adds the rim light, which relies on that clean cut to find the edges.
constexpr int Supersample = 4;

// Palette.
const QColor Skin{255, 229, 212};
const QColor SkinShade{240, 189, 170};
const QColor SkinLine{122, 58, 48};
const QColor Hair{232, 92, 42};
const QColor HairShade{178, 50, 32};
const QColor HairLight{255, 156, 92};
const QColor HairLine{92, 22, 18};
const QColor Suit{30, 42, 98};
const QColor SuitShade{17, 24, 62};
const QColor SuitLight{64, 88, 160};
const QColor SuitLine{8, 10, 30};
const QColor Stripe{242, 246, 252};
const QColor StripeShade{176, 190, 214};
const QColor Glove{248, 250, 255};
const QColor Visor{52, 214, 240};
const QColor VisorDeep{12, 84, 140};
const QColor Accent{236, 70, 46};

// A closed outline around a centre line whose width runs through the given values, evenly
// spaced along the line; a width of 0 at an end gives the pointed tip of a hair lock.
QPainterPath Limb(const QPainterPath& centre, std::initializer_list<double> widths) {
    // At least two widths are needed, because the code below interpolates between w[k] and w[k +
    // 1] with k capped at size - 2.
    const std::vector<double> w(widths);
    constexpr int Steps = 64;
    std::vector<QPointF> left;
    std::vector<QPointF> right;
    for (int i = 0; i <= Steps; ++i) {
        const double t = static_cast<double>(i) / Steps;
        // For a single cubic, pointAtPercent takes t as the Bezier parameter, not as a share of
        // the length, so the widths fall at even steps of t and bunch up where the control points
        // lie close together.
        const QPointF p = centre.pointAtPercent(t);
        // The direction is taken from two points 0.01 either side. At the ends one of them is
        // clamped to the end itself, so the difference becomes one-sided instead of leaving the
        // curve.
        const QPointF a = centre.pointAtPercent(std::max(0.0, t - 0.01));
        const QPointF b = centre.pointAtPercent(std::min(1.0, t + 0.01));
        QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        // Two equal points give no direction. Falling back to straight down avoids a division by
        // zero.
        d = len > 0 ? d / len : QPointF(0, 1);
        // With y growing downwards, a line heading down (0, 1) gets the normal (-1, 0), so the
        // left list is the left side as seen in the picture.
        const QPointF normal(-d.y(), d.x());
        // Finds the pair of widths around t and blends them. With {28, 24, 13, 0} and t = 0.5, pos
        // is 1.5 and k is 1, giving 24 + (13 - 24) * 0.5 = 18.5. At t = 1, pos is 3 but k is held
        // at 2, giving 13 - 13 = 0 without reading past the end.
        const double pos = t * static_cast<double>(w.size() - 1);
        const int k = std::min(static_cast<int>(pos), static_cast<int>(w.size()) - 2);
        const double width = w[k] + (w[k + 1] - w[k]) * (pos - k);
        left.push_back(p + normal * (width / 2));
        right.push_back(p - normal * (width / 2));
    }
    QPainterPath out;
    out.moveTo(left.front());
    for (size_t i = 1; i < left.size(); ++i) {
        out.lineTo(left[i]);
    }
    // The right side is walked backwards so that the outline runs down one side and up the other
    // without crossing itself. The test comes before the decrement, so index 0 is still visited
    // and the unsigned counter does not wrap inside the body.
    for (size_t i = right.size(); i-- > 0;) {
        out.lineTo(right[i]);
    }
    out.closeSubpath();
    return out;
}

// One cubic from its first point to its last. c1 and c2 only pull the line towards them, so the
// drawn shape generally does not pass through those coordinates.
QPainterPath Curve(QPointF from, QPointF c1, QPointF c2, QPointF to) {
    QPainterPath p(from);
    p.cubicTo(c1, c2, to);
    return p;
}

QPainterPath Rect(const QRectF& r) {
    QPainterPath p;
    p.addRect(r);
    return p;
}

QPainterPath Ellipse(double cx, double cy, double rx, double ry) {
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), rx, ry);
    return p;
}

// Thin drawing layer over a painter it does not own, which must outlive it. Fill, Tone and Line
// set both pen and brush before drawing, so a call does not depend on what the previous one left
// behind.
class Artist {
  public:
    explicit Artist(QPainter& p) : p_(p) {}

    void Fill(const QPainterPath& shape, const QBrush& brush, const QColor& line,
              double lineWidth = 1.0) {
        p_.setBrush(brush);
        // Qt draws a pen of width 0 as a one-pixel cosmetic line, so no outline has to be asked
        // for with NoPen.
        if (lineWidth > 0) {
            p_.setPen(QPen(line, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else {
            p_.setPen(Qt::NoPen);
        }
        p_.drawPath(shape);
    }

    // A tone laid only inside base, without a line.
    void Tone(const QPainterPath& base, const QPainterPath& shape, const QBrush& brush) {
        p_.setPen(Qt::NoPen);
        p_.setBrush(brush);
        // The shape is cut by geometry rather than by a clip. Since Fill centres its line on the
        // outline, an opaque tone that reaches the edge also covers the inner half of that line.
        p_.drawPath(base.intersected(shape));
    }

    void Line(const QPainterPath& path, const QColor& colour, double width) {
        // Without this, drawPath would fill the area under an open curve with the brush of an
        // earlier call.
        p_.setBrush(Qt::NoBrush);
        p_.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p_.drawPath(path);
    }

    // A line kept inside base, for strands, folds and stripes that must not poke out of the
    // silhouette.
    void LineIn(const QPainterPath& base, const QPainterPath& path, const QColor& colour,
                double width) {
        // The clip is part of the painter state. If it were not restored, it would cut off the
        // shapes drawn afterwards.
        p_.save();
        p_.setClipPath(base);
        Line(path, colour, width);
        p_.restore();
    }

  private:
    QPainter& p_;
};

// Gradient along y only, in the same coordinates as the paths. Above y0 and below y1 the end
// colours simply continue, which is Qt's default spread.
QLinearGradient Vertical(double y0, const QColor& c0, double y1, const QColor& c1) {
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, c0);
    g.setColorAt(1, c1);
    return g;
}

// ---- Hair behind the body ---------------------------------------------------------------

QPainterPath BackHair() {
    // The locks are merged into one path instead of being filled one by one, so Fill draws a
    // single outline around the whole mass and no lines appear where locks cross. Their blunt
    // starting ends must lie inside the mass for the same reason.
    QPainterPath mass;
    mass.moveTo(88, 28);
    mass.cubicTo(114, 28, 128, 48, 126, 76);
    mass.cubicTo(126, 100, 134, 120, 146, 138);
    mass.cubicTo(156, 156, 160, 186, 156, 214);
    mass.lineTo(112, 200);
    mass.cubicTo(112, 170, 104, 150, 96, 140);
    mass.lineTo(62, 140);
    mass.cubicTo(56, 122, 57, 104, 59, 90);
    mass.cubicTo(58, 56, 66, 30, 88, 28);
    mass.closeSubpath();
    // Long locks streaming to the right, each ending in a point.
    mass =
        mass.united(Limb(Curve({130, 110}, {152, 146}, {168, 204}, {156, 272}), {28, 24, 13, 0}));
    mass =
        mass.united(Limb(Curve({122, 130}, {138, 170}, {146, 214}, {134, 258}), {22, 18, 10, 0}));
    mass = mass.united(Limb(Curve({136, 100}, {158, 122}, {168, 150}, {167, 186}), {18, 14, 7, 0}));
    mass = mass.united(Limb(Curve({114, 150}, {124, 190}, {126, 226}, {116, 246}), {18, 14, 8, 0}));
    mass = mass.united(Limb(Curve({140, 200}, {150, 230}, {150, 260}, {144, 290}), {12, 10, 6, 0}));
    // The far side falls behind her shoulder.
    mass = mass.united(Limb(Curve({64, 88}, {54, 110}, {50, 132}, {40, 160}), {20, 17, 10, 0}));
    mass = mass.united(Limb(Curve({62, 100}, {56, 120}, {58, 140}, {52, 172}), {14, 12, 7, 0}));
    return mass;
}

// Must come first in the figure, as the body and head are painted over its middle. The gradient
// ends at y 280, and the lowest tip at y 290 keeps the end colour.
void DrawBackHair(Artist& a) {
    const QPainterPath hair = BackHair();
    a.Fill(hair, Vertical(40, Hair, 280, HairShade), HairLine);
    // Inner shadow where the hair is behind the head and neck.
    a.Tone(hair, Ellipse(92, 120, 36, 50), QColor(150, 38, 28));
    a.LineIn(hair, Curve({126, 100}, {142, 140}, {158, 196}, {154, 250}), HairLine, 0.6);
    a.LineIn(hair, Curve({120, 118}, {132, 160}, {140, 204}, {132, 240}), HairLine, 0.6);
    a.LineIn(hair, Curve({134, 94}, {152, 116}, {162, 146}, {164, 176}), HairLine, 0.5);
    a.LineIn(hair, Curve({140, 206}, {148, 232}, {148, 256}, {145, 280}), HairLine, 0.5);
    a.LineIn(hair, Curve({56, 110}, {50, 128}, {48, 142}, {44, 156}), HairLine, 0.5);
    // Sheen running down the longest lock.
    a.Tone(hair, Limb(Curve({138, 140}, {150, 172}, {156, 206}, {152, 246}), {0, 3, 3, 2, 0}),
           HairLight);
    a.Tone(hair, Limb(Curve({140, 108}, {152, 120}, {160, 140}, {162, 160}), {0, 2, 2, 0}),
           HairLight);
}

// ---- Legs and boots -----------------------------------------------------------------------

QPainterPath LegNear() {
    // Her left leg (on the right of the picture), straight, carrying the weight.
    return Limb(Curve({101, 230}, {107, 290}, {108, 340}, {106, 420}),
                {28, 25, 21, 17, 16, 17, 15, 13, 12});
}

// Nine widths place one at each eighth of the curve. The narrowest, 15, falls at t = 0.5, about y
// 316, and the following 16 lets the calf swell again below the knee.
QPainterPath LegFar() {
    // Her right leg, relaxed, knee turned in a little.
    return Limb(Curve({77, 230}, {71, 290}, {78, 338}, {75, 418}),
                {28, 24, 20, 16, 15, 16, 14, 12, 11});
}

// Joins the two leg tops into one shape. It starts at y 218 while the torso ends at y 226, so the
// overlap of 8 units keeps a gap from opening at the hips.
QPainterPath Pelvis() {
    QPainterPath p;
    p.moveTo(66, 218);
    p.lineTo(112, 218);
    p.cubicTo(115, 232, 114, 242, 110, 248);
    p.lineTo(89, 262);
    p.lineTo(68, 248);
    p.cubicTo(63, 240, 63, 228, 66, 218);
    p.closeSubpath();
    return p;
}

// The leg continues inside the boot down to y 418, so the boot has to stay wide enough to hide it.
// The toe points to the left, while the other boot's points to the right.
QPainterPath BootFar() {
    QPainterPath p;
    p.moveTo(67, 354);
    p.lineTo(85, 354);
    p.cubicTo(84, 378, 83, 404, 83, 424);
    p.cubicTo(83, 434, 80, 440, 73, 441);
    p.lineTo(54, 441);
    p.cubicTo(48, 441, 48, 434, 55, 431);
    p.cubicTo(63, 427, 68, 421, 68, 410);
    p.cubicTo(66, 390, 65, 370, 67, 354);
    p.closeSubpath();
    return p;
}

QPainterPath BootNear() {
    QPainterPath p;
    p.moveTo(97, 354);
    p.lineTo(114, 354);
    p.cubicTo(115, 376, 114, 400, 113, 418);
    p.cubicTo(115, 428, 123, 432, 127, 436);
    p.cubicTo(130, 441, 126, 444, 119, 444);
    p.lineTo(102, 444);
    p.cubicTo(98, 436, 98, 426, 99, 416);
    p.cubicTo(98, 396, 96, 374, 97, 354);
    p.closeSubpath();
    return p;
}

void DrawLegs(Artist& a) {
    // United before filling so that the hips and thighs share one outline, without line art where
    // the three parts overlap.
    const QPainterPath legs = LegFar().united(LegNear()).united(Pelvis());
    // Runs across both legs from x 62 to 118, not once per leg, so the leg on the right comes out
    // darker, in keeping with light from the left.
    QLinearGradient suit(62, 0, 118, 0);
    suit.setColorAt(0, SuitLight);
    suit.setColorAt(0.45, Suit);
    suit.setColorAt(1, SuitShade);
    a.Fill(legs, suit, SuitLine);
    // Shade on the inner side of the near leg and under the hips.
    a.Tone(legs, Limb(Curve({91, 252}, {94, 300}, {98, 330}, {99, 370}), {0, 6, 5, 4, 0}),
           SuitShade);
    a.Tone(legs, Limb(Curve({66, 250}, {64, 290}, {70, 320}, {72, 350}), {0, 4, 3, 0}), SuitLight);
    // Thigh pocket.
    QPainterPath pocket;
    pocket.addRoundedRect(QRectF(101, 262, 11, 18), 2, 2);
    a.LineIn(legs, pocket, SuitLine, 0.7);
    a.LineIn(legs, Curve({101, 266}, {104, 267}, {109, 267}, {112, 266}), SuitLine, 0.6);
    a.Tone(legs, Limb(Curve({66, 226}, {78, 232}, {100, 232}, {112, 226}), {5, 5, 5, 5}),
           QColor(22, 30, 74));
    a.LineIn(legs, Curve({89, 258}, {88, 290}, {86, 320}, {84, 350}), SuitLine, 0.8);
    // White stripes down the outside of each leg.
    a.LineIn(legs, Curve({111, 232}, {114, 280}, {115, 320}, {112, 356}), Stripe, 1.8);
    a.LineIn(legs, Curve({67, 232}, {66, 280}, {70, 320}, {71, 356}), Stripe, 1.8);
    // Folds at the knees.
    a.LineIn(legs, Curve({99, 332}, {102, 334}, {106, 334}, {109, 331}), SuitLine, 0.6);
    a.LineIn(legs, Curve({76, 330}, {79, 333}, {83, 333}, {86, 330}), SuitLine, 0.6);
    a.LineIn(legs, Curve({100, 338}, {103, 339}, {105, 339}, {107, 337}), SuitLight, 0.5);

    // Both boots use the same gradient and the same bands. The bands are rectangles from x 40 to
    // 140, wider than either boot, and Tone trims them, so the heights match on both feet.
    for (const QPainterPath& boot : {BootFar(), BootNear()}) {
        QLinearGradient g(60, 0, 126, 0);
        g.setColorAt(0, QColor(255, 255, 255));
        g.setColorAt(0.6, QColor(226, 232, 244));
        g.setColorAt(1, StripeShade);
        a.Fill(boot, g, SuitLine);
        a.Tone(boot, Rect(QRectF(40, 350, 100, 8)), Suit);
        a.Tone(boot, Rect(QRectF(40, 358, 100, 1.2)), StripeShade);
        // Starts at y 437 and reaches below both soles. The far boot ends at 441 and the near one
        // at 444, so their dark soles are 4 and 7 units high.
        a.Tone(boot, Rect(QRectF(40, 437, 100, 12)), QColor(70, 74, 92));
        a.Tone(boot, Rect(QRectF(40, 384, 100, 3)), Accent);
        a.Tone(boot, Rect(QRectF(40, 408, 100, 4)), Suit);
        a.LineIn(boot, Curve({40, 396}, {80, 396}, {100, 396}, {140, 396}), StripeShade, 0.5);
    }
}

// ---- Torso and arms ----------------------------------------------------------------------

QPainterPath Torso() {
    // Goes down the left side, across the hem and up the right. The waist is narrowest at y 194,
    // from x 75 to 102, just above the belt that DrawTorso lays at y 196; moving one calls for
    // moving the other.
    QPainterPath p;
    p.moveTo(79, 100);
    p.cubicTo(72, 104, 64, 106, 59, 112);
    p.cubicTo(55, 118, 55, 128, 57, 138);
    p.cubicTo(60, 150, 64, 160, 66, 168);
    p.cubicTo(70, 180, 74, 188, 75, 194);
    p.cubicTo(70, 204, 66, 214, 66, 226);
    p.lineTo(112, 226);
    p.cubicTo(112, 214, 106, 204, 102, 194);
    p.cubicTo(104, 184, 110, 172, 112, 160);
    p.cubicTo(116, 148, 119, 138, 119, 130);
    p.cubicTo(120, 122, 118, 116, 114, 112);
    p.cubicTo(110, 106, 102, 102, 96, 100);
    p.closeSubpath();
    return p;
}

// A limb ends in a flat cut square to its line, so two limbs meeting at an angle leave a notch at
// the elbow. The circle at the shared point (42, 172) fills it; its radius of 5.5 is half the
// width of 11 that both limbs have there.
QPainterPath ArmFar() {
    const QPainterPath upper =
        Limb(Curve({61, 120}, {52, 136}, {46, 152}, {42, 172}), {17, 14, 12, 11});
    const QPainterPath lower =
        Limb(Curve({42, 172}, {48, 184}, {56, 194}, {64, 200}), {11, 10, 9, 8});
    return upper.united(lower).united(Ellipse(42, 172, 5.5, 5.5));
}

// Built like ArmFar, with the joint at (130, 178). The wrist at (122, 214) is where DrawHelmet
// places the hand, so the two must move together.
QPainterPath ArmNear() {
    const QPainterPath upper =
        Limb(Curve({114, 122}, {122, 138}, {128, 156}, {130, 178}), {16, 14, 12, 11});
    const QPainterPath lower =
        Limb(Curve({130, 178}, {130, 192}, {126, 204}, {122, 214}), {11, 10, 9, 8});
    return upper.united(lower).united(Ellipse(130, 178, 5.5, 5.5));
}

// Drawn before the torso, which then hides the shoulder joint and the inner edge of the hand. Near
// y 202 the hand reaches x 75, while the side of the torso is at about 71.5.
void DrawArmFar(Artist& a) {
    const QPainterPath arm = ArmFar();
    a.Fill(arm, Vertical(120, SuitLight, 200, Suit), SuitLine);
    a.Tone(arm, Limb(Curve({62, 130}, {56, 148}, {50, 162}, {48, 176}), {6, 5, 3}), SuitShade);
    a.LineIn(arm, Curve({56, 118}, {48, 134}, {42, 152}, {38, 170}), Stripe, 1.8);
    // Glove cuff and the hand resting on the hip.
    a.Fill(Limb(Curve({52, 190}, {55, 192}, {58, 195}, {61, 197}), {11, 11, 11, 11}),
           Vertical(186, Glove, 200, StripeShade), SuitLine, 0.8);
    QPainterPath hand;
    hand.moveTo(60, 196);
    hand.cubicTo(66, 193, 74, 196, 75, 202);
    hand.cubicTo(76, 208, 72, 212, 67, 212);
    hand.cubicTo(61, 212, 58, 206, 60, 196);
    hand.closeSubpath();
    a.Fill(hand, Vertical(194, Glove, 214, StripeShade), SuitLine, 0.8);
    a.LineIn(hand, Curve({66, 200}, {70, 202}, {72, 205}, {73, 208}), StripeShade, 0.6);
    a.LineIn(hand, Curve({64, 204}, {67, 206}, {69, 208}, {70, 211}), StripeShade, 0.6);
}

// Works from the cloth outwards: base colour, shading, stripes, then belt, patch and collar. The
// zip line runs straight through the waist and relies on the belt being filled over it afterwards.
void DrawTorso(Artist& a) {
    const QPainterPath torso = Torso();
    // Slanted from the upper left to the lower right, so the shade deepens both downwards and to
    // the right.
    QLinearGradient g(56, 100, 120, 210);
    g.setColorAt(0, SuitLight);
    g.setColorAt(0.45, Suit);
    g.setColorAt(1, SuitShade);
    a.Fill(torso, g, SuitLine);
    // Soft shading under the chest and down the shadow side.
    QPainterPath underChest;
    underChest.moveTo(68, 152);
    underChest.cubicTo(76, 164, 86, 164, 89, 158);
    underChest.cubicTo(94, 166, 108, 164, 114, 152);
    underChest.lineTo(114, 168);
    underChest.cubicTo(100, 172, 80, 172, 68, 168);
    underChest.closeSubpath();
    a.Tone(torso, underChest, QColor(21, 29, 72));
    a.Tone(torso, Limb(Curve({118, 124}, {112, 160}, {104, 190}, {106, 226}), {12, 10, 8, 10}),
           SuitShade);
    a.LineIn(torso, Curve({68, 150}, {74, 160}, {84, 161}, {89, 156}), SuitLine, 0.7);
    a.LineIn(torso, Curve({90, 156}, {98, 161}, {108, 160}, {113, 150}), SuitLine, 0.7);
    // Front zip, the white shoulder yoke and the side stripes.
    a.LineIn(torso, Curve({88, 106}, {88, 140}, {88, 170}, {88, 222}), StripeShade, 0.8);
    QPainterPath yoke;
    yoke.moveTo(56, 116);
    yoke.cubicTo(66, 124, 80, 128, 88, 128);
    yoke.cubicTo(98, 128, 110, 124, 120, 116);
    // The ends lie at the shoulder edges, where the round caps of a 2.2 wide pen would stick out;
    // LineIn cuts them off.
    a.LineIn(torso, yoke, Stripe, 2.2);
    QPainterPath yoke2;
    yoke2.moveTo(55, 124);
    yoke2.cubicTo(66, 132, 80, 135, 88, 135);
    yoke2.cubicTo(98, 135, 112, 132, 121, 124);
    a.LineIn(torso, yoke2, Stripe, 1.0);
    a.LineIn(torso, Curve({62, 146}, {68, 170}, {76, 186}, {70, 226}), Stripe, 1.4);
    a.LineIn(torso, Curve({116, 146}, {110, 170}, {102, 186}, {108, 226}), StripeShade, 1.4);
    // Belt and buckle.
    QPainterPath belt;
    // Filled without trimming to the torso, so its ends stand out a unit or two past the waist, as
    // a belt worn around it would.
    belt.moveTo(72, 196);
    belt.cubicTo(82, 200, 96, 200, 105, 196);
    belt.lineTo(107, 204);
    belt.cubicTo(96, 208, 82, 208, 70, 204);
    belt.closeSubpath();
    a.Fill(belt, Vertical(196, Stripe, 208, StripeShade), SuitLine, 0.8);
    QPainterPath buckle;
    buckle.addRoundedRect(QRectF(83, 197, 10, 9), 2, 2);
    a.Fill(buckle, Vertical(197, QColor(255, 226, 120), 206, QColor(196, 140, 40)), SuitLine, 0.7);
    // Squadron patch on her left chest.
    QPainterPath patch;
    patch.moveTo(102, 138);
    patch.lineTo(110, 138);
    patch.lineTo(110, 146);
    patch.lineTo(106, 150);
    patch.lineTo(102, 146);
    patch.closeSubpath();
    a.Fill(patch, QColor(Accent), SuitLine, 0.6);
    a.Line(Curve({104, 141}, {105, 143}, {107, 143}, {108, 141}), QColor(255, 220, 120), 0.7);
    // High white collar.
    QPainterPath collar;
    // The neck is painted later and covers the middle of the collar, from about x 80 to 97 and
    // down to y 102. What stays visible there is the lower edge and the two sides.
    collar.moveTo(76, 96);
    collar.cubicTo(82, 99, 94, 99, 100, 96);
    collar.lineTo(101, 104);
    collar.cubicTo(94, 108, 82, 108, 75, 104);
    collar.closeSubpath();
    a.Fill(collar, Vertical(96, Stripe, 108, StripeShade), SuitLine, 0.8);
}

// Follows the torso so that the arm lies in front of it. No hand is drawn here; DrawHelmet adds it
// on top of the shell.
void DrawArmNear(Artist& a) {
    const QPainterPath arm = ArmNear();
    a.Fill(arm, Vertical(120, Suit, 220, SuitShade), SuitLine);
    a.LineIn(arm, Curve({120, 120}, {128, 138}, {133, 156}, {135, 178}), Stripe, 1.8);
}

// ---- Helmet -------------------------------------------------------------------------------

void DrawHelmet(Artist& a) {
    // The shell, crest, visor and neck ring are placed relative to this centre, but the hand below
    // uses fixed coordinates tied to the wrist of ArmNear. Changing cx or cy alone would pull the
    // helmet out of her grip.
    const double cx = 139;
    const double cy = 220;
    const double r = 22;
    // The bright spot sits up and to the left of the centre. The farthest rim point is 22 + 12.8 =
    // 34.8 away from it and the radius is 35.2, so the darkest colour is just about reached at the
    // lower right.
    QRadialGradient shell(cx - 8, cy - 10, r * 1.6);
    shell.setColorAt(0, QColor(255, 255, 255));
    shell.setColorAt(0.55, QColor(228, 234, 246));
    shell.setColorAt(1, QColor(150, 164, 192));
    const QPainterPath dome = Ellipse(cx, cy, r, r);
    a.Fill(dome, shell, SuitLine);
    // Orange-red crest stripe over the top.
    a.Tone(dome,
           Limb(Curve({cx + 8, cy - 26}, {cx + 4, cy - 10}, {cx + 6, cy + 8}, {cx + 18, cy + 24}),
                {6, 6, 6, 6}),
           QBrush(Accent));
    // The same curve as the crest, moved 5 units to the right. Half of 6 plus half of 1.5 is 3.75,
    // so a strip of shell up to 1.25 wide shows between the two.
    a.Tone(dome,
           Limb(Curve({cx + 13, cy - 26}, {cx + 9, cy - 10}, {cx + 11, cy + 8}, {cx + 23, cy + 24}),
                {1.5, 1.5, 1.5, 1.5}),
           QBrush(Visor));
    // Visor facing the viewer's left.
    QPainterPath visor;
    // Fill does not trim to the dome, so these points have to stay within it. The starting corner
    // is sqrt(20 * 20 + 8 * 8), about 21.5, from the centre, against a radius of 22.
    visor.moveTo(cx - 20, cy - 8);
    visor.cubicTo(cx - 10, cy - 14, cx + 3, cy - 12, cx + 7, cy - 4);
    visor.cubicTo(cx + 9, cy + 6, cx + 5, cy + 13, cx - 4, cy + 15);
    visor.cubicTo(cx - 14, cy + 15, cx - 22, cy + 8, cx - 20, cy - 8);
    visor.closeSubpath();
    QLinearGradient vg(cx - 20, cy - 12, cx + 6, cy + 16);
    vg.setColorAt(0, Visor);
    vg.setColorAt(0.6, QColor(24, 140, 196));
    vg.setColorAt(1, VisorDeep);
    a.Fill(visor, vg, SuitLine, 0.9);
    a.LineIn(visor,
             Curve({cx - 17, cy - 6}, {cx - 10, cy - 11}, {cx - 2, cy - 11}, {cx + 3, cy - 6}),
             QColor(220, 255, 255), 1.6);
    a.Tone(visor, Ellipse(cx + 1, cy + 6, 2, 1.5), QColor(200, 250, 255));
    // Neck ring.
    a.Tone(dome, Ellipse(cx + 6, cy + 23, 16, 5), QColor(70, 74, 92));
    // Her gloved hand holding the rim: palm on the side, fingers curled over the front.
    QPainterPath palm;
    palm.moveTo(116, 212);
    palm.cubicTo(120, 206, 128, 208, 129, 214);
    palm.cubicTo(130, 222, 127, 230, 121, 230);
    palm.cubicTo(115, 230, 113, 220, 116, 212);
    palm.closeSubpath();
    QPainterPath hand = palm;
    for (int i = 0; i < 3; ++i) {
        // Finger centres are at y 215, 219.5 and 224, with lengths 12, 10.5 and 9. Each finger is
        // 4.6 high but they are only 4.5 apart, so neighbours overlap by 0.1 and merge with the
        // palm into one outline.
        const double y = 215 + i * 4.5;
        QPainterPath finger;
        finger.addRoundedRect(QRectF(121, y - 2.3, 12 - i * 1.5, 4.6), 2.3, 2.3);
        hand = hand.united(finger);
    }
    a.Fill(hand, Vertical(206, Glove, 232, StripeShade), SuitLine, 0.8);
    for (int i = 0; i < 2; ++i) {
        // The union removed the lines between the fingers, so they are drawn back at y 217.3 and
        // 221.8, the lower edges of the first two (215 + 2.3 and 219.5 + 2.3). A change of finger
        // spacing has to be made here too.
        const double y = 217.3 + i * 4.5;
        a.LineIn(hand, Curve({124, y}, {127, y}, {130, y}, {133, y}), StripeShade, 0.6);
    }
    a.Tone(hand, Rect(QRectF(110, 207.5, 22, 3)), QColor(Accent));
}

// ---- Head ---------------------------------------------------------------------------------

QPainterPath Face() {
    QPainterPath p;
    p.moveTo(69, 58);
    p.cubicTo(68, 72, 70, 82, 76, 89);
    p.cubicTo(80, 94, 84, 97, 87, 97);
    p.cubicTo(92, 96, 99, 90, 102, 83);
    p.cubicTo(105, 76, 106, 66, 105, 58);
    p.cubicTo(100, 40, 74, 40, 69, 58);
    p.closeSubpath();
    return p;
}

// The neck is drawn before the face so that the chin covers its upper end, and its shade is added
// before the face for the same reason.
void DrawNeckAndFace(Artist& a) {
    QPainterPath neck;
    neck.moveTo(80, 86);
    neck.lineTo(81, 102);
    neck.lineTo(96, 102);
    neck.lineTo(97, 84);
    neck.closeSubpath();
    a.Fill(neck, QColor(Skin), SkinLine, 0.8);
    a.Tone(neck, Ellipse(88, 92, 12, 7), SkinShade);

    const QPainterPath face = Face();
    a.Fill(face, QColor(Skin), SkinLine, 0.9);
    // Shadow cast by the bangs.
    a.Tone(face, Ellipse(88, 56, 22, 10), SkinShade);
    // Blush.
    a.Tone(face, Ellipse(76, 83, 5, 2.5), QColor(255, 150, 150, 110));
    // An alpha of 110 out of 255 lets the skin show through at more than half strength. The two
    // patches sit 11 units either side of x 87, the chin.
    a.Tone(face, Ellipse(98, 83, 5, 2.5), QColor(255, 150, 150, 110));
}

// Builds an eye centred on (cx, cy) from fractions of w and h, so one recipe serves both sizes.
// The flag only picks the side of the outer corner: right when true, left when false. White, iris,
// pupil and highlights must keep this order, as each covers part of the one before.
void DrawEye(Artist& a, double cx, double cy, double w, double h, bool near) {
    // White of the eye, under a heavy upper lash line.
    QPainterPath white;
    white.moveTo(cx - w / 2, cy - h * 0.15);
    white.cubicTo(cx - w / 4, cy - h / 2, cx + w / 4, cy - h / 2, cx + w / 2, cy - h * 0.3);
    white.cubicTo(cx + w / 2, cy + h * 0.2, cx + w / 4, cy + h / 2, cx, cy + h / 2);
    white.cubicTo(cx - w / 3, cy + h / 2, cx - w / 2, cy + h * 0.2, cx - w / 2, cy - h * 0.15);
    white.closeSubpath();
    a.Fill(white, QColor(255, 255, 255), SkinLine, 0);
    // Shifts the iris to the left by 6% of the width in both eyes, so they look the same way;
    // mirroring it would make her squint.
    const double irisX = cx - w * 0.06;
    // Reaches down to cy + 0.51 * h, slightly past the white, which ends at 0.5 * h. Tone trims
    // it, so the iris appears to sink behind the lower lid.
    const QPainterPath iris = Ellipse(irisX, cy + h * 0.05, w * 0.33, h * 0.46);
    QLinearGradient g(0, cy - h / 2, 0, cy + h / 2);
    g.setColorAt(0, QColor(10, 60, 36));
    g.setColorAt(0.55, QColor(30, 140, 76));
    g.setColorAt(1, QColor(120, 232, 150));
    a.Tone(white, iris, g);
    a.Tone(white, Ellipse(irisX, cy, w * 0.15, h * 0.22), QColor(8, 36, 24));
    a.Tone(white, Ellipse(irisX - w * 0.12, cy - h * 0.16, w * 0.1, h * 0.1),
           QColor(255, 255, 255));
    a.Tone(white, Ellipse(irisX + w * 0.12, cy + h * 0.22, w * 0.05, h * 0.05),
           QColor(255, 255, 255));
    // Upper lash: thick, with a flick at the outer corner.
    QPainterPath lash;
    // Mirrors the lash around cx. The near eye (cx 95.5, w 12) has its flick end at 95.5 + 6 + 2.5
    // = 104, and the other (cx 76.5, w 9.5) at 76.5 - 4.75 - 2.5 = 69.25.
    const double outer = near ? 1.0 : -1.0;
    lash.moveTo(cx - outer * w / 2, cy - h * 0.15);
    lash.cubicTo(cx - outer * w / 4, cy - h * 0.55, cx + outer * w / 4, cy - h * 0.55,
                 cx + outer * (w / 2 + 1.5), cy - h * 0.25);
    a.Line(lash, QColor(60, 22, 20), 1.6);
    a.Line(Curve({cx + outer * w / 2, cy - h * 0.3}, {cx + outer * (w / 2 + 1), cy - h * 0.35},
                 {cx + outer * (w / 2 + 2), cy - h * 0.45},
                 {cx + outer * (w / 2 + 2.5), cy - h * 0.5}),
           QColor(60, 22, 20), 0.9);
    a.Line(Curve({cx - w * 0.25, cy + h * 0.5}, {cx - w * 0.1, cy + h * 0.55},
                 {cx + w * 0.1, cy + h * 0.55}, {cx + w * 0.25, cy + h * 0.5}),
           SkinLine, 0.5);
}

void DrawFaceDetails(Artist& a) {
    // The eye on the left is narrower and lower in height than the one on the right, which
    // suggests a head turned slightly away on that side.
    DrawEye(a, 76.5, 73, 9.5, 11, false);
    DrawEye(a, 95.5, 73, 12, 12, true);
    // Brows, showing through the bangs as anime faces do.
    a.Line(Curve({72, 62}, {74, 60}, {78, 60}, {81, 61}), QColor(150, 50, 34), 0.8);
    a.Line(Curve({91, 61}, {94, 59}, {99, 59}, {102, 61}), QColor(150, 50, 34), 0.8);
    // Nose and a small confident smile.
    a.Line(Curve({85, 81}, {84.5, 83}, {84.5, 84}, {85.5, 84.5}), SkinShade.darker(120), 0.7);
    a.Line(Curve({82, 89.5}, {84, 91}, {87, 91}, {89, 89}), SkinLine, 0.8);
}

void DrawFrontHair(Artist& a) {
    // Crown.
    QPainterPath crown;
    crown.moveTo(65, 68);
    crown.cubicTo(60, 42, 72, 26, 90, 26);
    crown.cubicTo(110, 26, 120, 42, 114, 70);
    crown.lineTo(104, 54);
    crown.lineTo(72, 54);
    crown.closeSubpath();
    // The bangs and side locks start inside the crown, so uniting them hides their blunt upper
    // ends and leaves one outline that breaks into points only at the tips.
    QPainterPath hair = crown;
    // Bangs: pointed locks fanning over the forehead.
    hair = hair.united(Limb(Curve({80, 34}, {73, 44}, {69, 56}, {67, 71}), {12, 9, 5, 0}));
    hair = hair.united(Limb(Curve({85, 34}, {80, 46}, {79, 58}, {80, 69}), {12, 10, 5, 0}));
    hair = hair.united(Limb(Curve({90, 34}, {88, 46}, {86, 58}, {86.5, 71}), {12, 10, 6, 0}));
    hair = hair.united(Limb(Curve({95, 34}, {97, 46}, {95, 56}, {92.5, 66}), {10, 8, 5, 0}));
    hair = hair.united(Limb(Curve({99, 34}, {103, 44}, {105, 56}, {104, 69}), {12, 10, 5, 0}));
    hair = hair.united(Limb(Curve({105, 38}, {111, 48}, {113, 60}, {111, 73}), {10, 9, 5, 0}));
    // Side locks framing the face, down past the shoulders.
    hair = hair.united(Limb(Curve({70, 50}, {63, 72}, {66, 102}, {59, 134}), {10, 9, 7, 0}));
    hair = hair.united(Limb(Curve({107, 52}, {113, 76}, {110, 102}, {119, 130}), {10, 9, 7, 0}));
    // The one stubborn strand on top.
    hair = hair.united(Limb(Curve({88, 30}, {90, 20}, {98, 14}, {106, 16}), {3.5, 3, 1.5, 0}));
    // Spans from the top strand to near the ends of the side locks. The middle stop falls at y 14
    // + 0.3 * 116 = 48.8, so the light colour fades out within the crown.
    QLinearGradient g(0, 14, 0, 130);
    g.setColorAt(0, HairLight);
    g.setColorAt(0.3, Hair);
    g.setColorAt(1, QColor(206, 70, 36));
    a.Fill(hair, g, HairLine);
    // Darker tips of the bangs over the forehead and inside the side locks.
    a.Tone(hair, Rect(QRectF(60, 60, 60, 16)), QColor(200, 66, 36));
    a.Tone(hair, Limb(Curve({107, 60}, {112, 80}, {110, 102}, {117, 126}), {4, 4, 3, 0}),
           HairShade);
    a.Tone(hair, Limb(Curve({68, 60}, {64, 80}, {66, 102}, {60, 128}), {3, 3, 2, 0}), HairShade);
    // Glossy ring of light across the crown.
    a.Tone(hair, Limb(Curve({69, 42}, {80, 35}, {98, 35}, {108, 42}), {0, 3, 3.5, 3, 0}),
           QColor(255, 216, 176));
    // Strand lines.
    a.LineIn(hair, Curve({85, 38}, {80, 50}, {79, 58}, {80, 66}), HairLine, 0.5);
    a.LineIn(hair, Curve({91, 38}, {89, 50}, {87, 58}, {87, 66}), HairLine, 0.5);
    a.LineIn(hair, Curve({99, 38}, {102, 48}, {104, 56}, {104, 64}), HairLine, 0.5);
    a.LineIn(hair, Curve({72, 58}, {68, 80}, {68, 100}, {63, 124}), HairLine, 0.4);
    // Hair clip in fighter colours.
    QPainterPath clip;
    // Modelled around the origin so that it can be turned about its own middle before being moved
    // into place.
    clip.addRoundedRect(QRectF(-5, -1.6, 10, 3.2), 1.6, 1.6);
    QTransform t;
    // Qt applies the last call to the points first: the clip is rotated, then moved to (106, 52).
    // In the opposite order the offset would be rotated as well and the clip would land near
    // (-8.5, 118), off her head.
    t.translate(106, 52);
    t.rotate(68);
    const QPainterPath placedClip = t.map(clip);
    a.Fill(placedClip, QColor(Stripe), SuitLine, 0.6);
    // The band goes through the same transform as the clip, which keeps it square across it. It is
    // 4 high against 3.2, and Tone trims the excess.
    a.Tone(placedClip, t.map(Rect(QRectF(-1.5, -2, 3, 4))), QColor(Visor));
}

// Paints from back to front. The far arm goes under the torso, the neck over the collar, the front
// hair over the face and shoulders, and the helmet last so that it and its hand cover the end of
// the near arm.
void DrawFigure(QPainter& p) {
    Artist a(p);
    DrawBackHair(a);
    DrawLegs(a);
    DrawArmFar(a);
    DrawTorso(a);
    DrawArmNear(a);
    DrawNeckAndFace(a);
    DrawFaceDetails(a);
    DrawFrontHair(a);
    DrawHelmet(a);
}

// A channel difference of 47 still counts as near and 48 does not, and one channel that is far
// enough away makes the whole colour pass as different.
bool NearKey(QRgb c) {
    const QColor key = TitleKeyColour;
    return std::abs(qRed(c) - key.red()) < 48 && std::abs(qGreen(c) - key.green()) < 48 &&
           std::abs(qBlue(c) - key.blue()) < 48;
}

// Cool light from the stars behind her on the right-hand edges of the silhouette, so the figure
// stands off the black field instead of sinking into it through its dark line art.
void AddRimLight(QImage& image) {
    // rgb() returns an opaque value, and pixels of the RGB32 image passed in read as opaque too,
    // so background can be found by plain equality.
    const QRgb key = TitleKeyColour.rgb();
    // Neighbours and source colours are read from this unlit copy while results go into image, so
    // the outcome does not depend on the scan order.
    const QImage before = image.copy();
    auto isKey = [&](int x, int y) {
        // The bounds come first because pixel must not be called outside the image. Beyond the
        // right and top edges counts as background. The left and bottom need no check, as the
        // calls below only look right and up.
        return x >= TitleWidth || y < 0 || before.pixel(x, y) == key;
    };
    const QColor rim(150, 226, 255);
    for (int y = 0; y < TitleHeight; ++y) {
        for (int x = 0; x < TitleWidth; ++x) {
            const QRgb c = before.pixel(x, y);
            if (c == key) {
                continue;
            }
            double strength = 0.0;
            // The outermost pixel of a right-hand edge gets the strong light; the next one in, or
            // one with background only diagonally above to the right, gets the weak one. This
            // gives a rim about two pixels wide that fades inwards.
            if (isKey(x + 1, y)) {
                strength = 0.55;
            } else if (isKey(x + 2, y) || isKey(x + 1, y - 1)) {
                strength = 0.25;
            }
            if (strength > 0.0) {
                auto mix = [&](int from, int to) {
                    // Moves a channel towards the rim colour by the given share. SuitLine (8, 10,
                    // 30) at 0.55 becomes (86, 129, 154).
                    return static_cast<int>(std::lround(from + (to - from) * strength));
                };
                image.setPixel(x, y,
                               qRgb(mix(qRed(c), rim.red()), mix(qGreen(c), rim.green()),
                                    mix(qBlue(c), rim.blue())));
            }
        }
    }
}

}  // namespace

QImage DrawTitlePicture() {
    // Premultiplied alpha lets the later reduction average covered and empty pixels without the
    // empty ones darkening the colour of the edge.
    QImage big(TitleWidth * Supersample, TitleHeight * Supersample,
               QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the alpha of the untouched area later decides what
    // becomes background.
    big.fill(Qt::transparent);
    {
        // The inner block ends the painter before big is read for scaling.
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing, true);
        // Lets the shapes be written in final picture pixels; a 0.5 wide strand line covers 2
        // pixels here and is softened by the reduction.
        p.scale(Supersample, Supersample);
        DrawFigure(p);
    }
    // Leaving the premultiplied format divides the colour by alpha again. Edge pixels thus get
    // back the full figure colour, which matters because their alpha is dropped below.
    const QImage small =
        big.scaled(TitleWidth, TitleHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32);

    // Hard cut against the key: half-covered pixels become figure, the rest key colour, so the
    // masked picture has no fringe of blended key colour over the star field.
    QImage out(TitleWidth, TitleHeight, QImage::Format_RGB32);
    const QRgb key = TitleKeyColour.rgb();
    for (int y = 0; y < TitleHeight; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(small.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < TitleWidth; ++x) {
            QRgb c = src[x];
            // An alpha of 127 becomes background and 128 becomes figure, so no partly transparent
            // pixel is left.
            if (qAlpha(c) < 128) {
                dst[x] = key;
                continue;
            }
            c = qRgb(qRed(c), qGreen(c), qBlue(c));
            // Has to happen before the rim light, which would take a figure pixel equal to the key
            // for background.
            if (NearKey(c)) {
                // Never let the figure hold the key colour or anything close to it.
                c = qRgb(qRed(c), 64, qBlue(c));
            }
            dst[x] = c;
        }
    }
    // Needs the finished cut, since it recognises the silhouette by exact matches with the key
    // colour.
    AddRimLight(out);
    return out;
}

}  // namespace datagen
