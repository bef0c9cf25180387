/*
 * Paints cartoon figures with QPainter from the joint positions in a Pose. DrawHeroine and
 * DrawPerson both work from back to front, so the order of their calls is the depth order of the
 * picture. Limbs use the pose's world points directly, torso clothes are laid out in a TorsoFrame
 * whose y axis runs down the spine, and heads are drawn about their own origin after the painter
 * is moved and tilted. Clothes are painted over a finished body silhouette and clipped to it, and
 * then the outline is stroked again. Clip and transform changes are undone with save and restore,
 * but pen and brush stay as last set, so drawing code sets its own before use.
 */
#include "datagen/scene_people.h"

#include <QLineF>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "datagen/scene_art.h"

namespace datagen::scene {

namespace {

// Finer parts such as hands and bows use fractions of this, for example 0.8 of it, which is 2.56,
// so changing it rescales those outlines too.
constexpr double kLine = 3.2;  // outline width in figure units

// Runs from a at t = 0 to b at t = 1. There is no clamp, so a t outside that range lands beyond
// the segment.
QPointF Lerp(QPointF a, QPointF b, double t) {
    return a + (b - a) * t;
}

// Vectors of almost no length give (0, 1), which is straight down because y grows downwards. Two
// joints on the same spot, such as a hand on its elbow, therefore still yield a usable direction
// instead of a division by zero.
QPointF Unit(QPointF v) {
    const double len = std::hypot(v.x(), v.y());
    return len < 1e-9 ? QPointF(0, 1) : v / len;
}

// A limb as one outline: two capsules joined at the middle joint.
QPainterPath Limb(QPointF a, QPointF b, QPointF c, double wa, double wb, double wc) {
    // Both capsules have width wb at b, so the contour has no step at the joint. A true union is
    // needed because stroking two overlapping shapes would draw lines across the inside of the
    // elbow or knee.
    QPainterPath path = Capsule(a, b, wa, wb).united(Capsule(b, c, wb, wc));
    return path.simplified();
}

// The defaults are the heroine's build; DrawPerson overrides the first three with broader values.
// Being half widths, they are used as +x on one side and -x on the other, which keeps the torso
// symmetric about the spine.
struct TorsoShape {
    double shoulder = 58;  // half widths
    double chest = 46;
    double waist = 34;
    double hip = 48;
};

// The torso drawn in its own frame: origin at the neck base, y along the spine to the pelvis.
class TorsoFrame {
  public:
    // The angle turns local +y onto the line from neck to pelvis. With the pelvis straight below
    // the neck it is 0; with the pelvis straight to the right, d = (100, 0) gives atan2(-100, 0) =
    // -90 degrees, which maps (0, 1) to (1, 0). There is no scaling, so local lengths equal world
    // lengths and the transform can be inverted for any pose.
    TorsoFrame(QPointF neck, QPointF pelvis) : neck_(neck) {
        const QPointF d = pelvis - neck;
        length_ = std::hypot(d.x(), d.y());
        angle_ = std::atan2(-d.x(), d.y()) * 180.0 / M_PI;
        // QTransform applies the later call to a point first, so points are rotated about the
        // local origin and then moved to the neck. Swapping the two calls would swing the neck
        // offset round as well.
        toWorld_.translate(neck.x(), neck.y());
        toWorld_.rotate(angle_);
    }
    double Length() const { return length_; }
    QPointF World(QPointF local) const { return toWorld_.map(local); }
    const QTransform& Transform() const { return toWorld_; }

    // Goes down the +x side and back up the -x side in mirrored pairs. The shoulder points have
    // fixed heights while chest, waist and hip scale with the length, so the points keep their top
    // to bottom order only while 0.42 * l exceeds 62, that is for torsos longer than about 148
    // units.
    QPainterPath Path(const TorsoShape& s) const {
        const double l = length_;
        const double sh = s.shoulder;
        return SmoothClosed({{-15, -6},
                             {15, -6},
                             {sh - 10, 6},
                             {sh + 2, 24},
                             {sh - 4, 62},
                             {s.chest, 0.42 * l},
                             {s.waist, 0.62 * l},
                             {s.hip - 2, 0.84 * l},
                             {s.hip, l},
                             {s.hip * 0.72, l + 22},
                             {0, l + 16},
                             {-s.hip * 0.72, l + 22},
                             {-s.hip, l},
                             {-(s.hip - 2), 0.84 * l},
                             {-s.waist, 0.62 * l},
                             {-s.chest, 0.42 * l},
                             {-(sh - 4), 62},
                             {-(sh + 2), 24},
                             {-(sh - 10), 6}});
    }
    // Side 0 is -x and side 1 is +x, the same indexing as the pose's arm and leg arrays. The joint
    // lies 8 units inside the shoulder's half width, so the arm's rounded end overlaps the torso:
    // a half width of 58 puts it at x = -50 or 50.
    QPointF Shoulder(int side, const TorsoShape& s) const {
        return World(QPointF((side == 0 ? -1 : 1) * (s.shoulder - 8), 26));
    }
    // Set at 0.55 of the hip half width, for example 26.4 for a hip of 48, and 4 units above the
    // pelvis line. The tops of the legs thus start inside the torso and merge with it when the
    // body silhouette is united.
    QPointF Hip(int side, const TorsoShape& s) const {
        return World(QPointF((side == 0 ? -1 : 1) * s.hip * 0.55, length_ - 4));
    }

  private:
    QPointF neck_;
    double length_ = 1;
    double angle_ = 0;
    QTransform toWorld_;
};

// Paints a shape given in torso coordinates, trimmed to a silhouette given in world coordinates.
// Callers can therefore pass bands much wider than the body and let the clip cut them to its edge.
// No pen is used, so clothing edges that need a line are stroked separately.
void FillLocal(QPainter& p, const TorsoFrame& frame, const QPainterPath& clip,
               const QPainterPath& local, const QBrush& brush) {
    p.save();
    // The clip has to be set before the transform, because a clip path is read in the coordinates
    // current at the time of the call and this one is already in world units. Intersecting keeps
    // whatever clip the caller had in force.
    p.setClipPath(clip, Qt::IntersectClip);
    // Passing true combines the torso frame with the transform already on the painter; replacing
    // it would lose the caller's placement of the whole figure. The brush is set afterwards in the
    // same frame, so its gradients lean with the torso.
    p.setTransform(frame.Transform(), true);
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(local);
    p.restore();
}

// Takes two opposite corners, not a width and height. Calls that mean the full width of the body
// pass x from -80 to 80, which is beyond the shoulders of both builds used here, and rely on the
// clip in FillLocal.
QPainterPath Band(double x0, double y0, double x1, double y1) {
    QPainterPath path;
    path.addRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
    return path;
}

// --- Heroine head ---------------------------------------------------------------------------

QPainterPath BackHairPath(double length, double sway) {
    // The length is the y of the tips below the head's origin, not the strand length from the
    // crown, which sits at y = -102. It should exceed 120 so that the points at 0.5 * h stay below
    // the ones fixed at y = 60.
    const double h = length;
    // Sway moves the hair more the lower it hangs: nothing down to y = 60, then 0.3, 0.7 and
    // finally all of it at the tips. A sway of 20 shifts those rows by 6, 14 and 20, so the hair
    // bends instead of sliding sideways off the head.
    const double s = sway;
    return SmoothClosed({{0, -102},
                         {-64, -82},
                         {-80, -20},
                         {-86, 60},
                         {-90 + s * 0.3, 0.5 * h},
                         {-84 + s * 0.7, h - 34},
                         {-72 + s, h},
                         {-54 + s, h - 16},
                         {-38 + s, h + 10},
                         {-18 + s, h - 14},
                         {0 + s, h + 14},
                         {18 + s, h - 14},
                         {38 + s, h + 8},
                         {54 + s, h - 18},
                         {72 + s, h - 2},
                         {84 + s * 0.7, h - 36},
                         {90 + s * 0.3, 0.5 * h},
                         {86, 60},
                         {80, -20},
                         {64, -82}});
}

void DrawBackHair(QPainter& p, double length, double sway) {
    const QColor top = Mix(ink::kHair, ink::kHairDark, 0.35);
    const QColor bottom = Mix(ink::kHair, ink::kHairDark, 0.7);
    Outlined(p, BackHairPath(length, sway),
             LinearGradient(QPointF(0, -100), QPointF(0, length), {{0.0, top}, {1.0, bottom}}),
             kLine);
    // A few strand lines give the mass some flow.
    p.setPen(QPen(Mix(ink::kHairDark, ink::kLine, 0.5), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Three strands per side start from x = -84, -75 and -66, mirrored on the right, and each
    // inner one ends 10 units higher. Their ends take 0.8 of the sway, close to what the outline
    // does at that height, so the lines stay within the swaying mass.
    for (int i = 0; i < 3; ++i) {
        const double x = -84 + i * 9;
        const double end = length - 24 - i * 10;
        p.drawPath(SmoothOpen({{x + 10, 40}, {x - 2, 0.55 * length}, {x + 4 + sway * 0.8, end}}));
        p.drawPath(
            SmoothOpen({{-x - 10, 40}, {-x + 2, 0.55 * length}, {-x - 4 + sway * 0.8, end}}));
    }
}

// Head coordinates have their origin between the eyes and the nose, with y growing downwards: the
// chin is at 60 and the hairline near -70. The eyes, mouth and hair below use fixed numbers in
// this same frame, so a change to the face outline means checking them as well.
QPainterPath FacePath() {
    return SmoothClosed({{-50, -40},
                         {-50, 0},
                         {-44, 30},
                         {-22, 52},
                         {0, 60},
                         {22, 52},
                         {44, 30},
                         {50, 0},
                         {50, -40},
                         {30, -70},
                         {-30, -70}});
}

void DrawOpenEye(QPainter& p, double cx, double lookX, bool halfLid, bool right) {
    // Multiplying an x offset by this makes positive values point away from the nose on both
    // sides, so one set of numbers serves both eyes.
    const double mirror = right ? 1.0 : -1.0;
    const QPainterPath white = Ellipse(QPointF(cx, 7), 14, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(white);
    p.save();
    // Keeps the iris, lid and shadow inside the white of the eye, so a large lookX slides the iris
    // under the edge instead of across the cheek.
    p.setClipPath(white);
    // Both irises are pulled one unit towards the nose, to x = 21 and -21 for eyes at 22 and -22,
    // while lookX moves the two the same way.
    const QPointF irisCentre(cx + lookX + mirror * -1.0, 9);
    p.setBrush(RadialGradient(
        irisCentre + QPointF(0, 6), 16,
        {{0.0, Mix(ink::kIris, Qt::white, 0.35)}, {0.55, ink::kIris}, {1.0, ink::kIrisDark}}));
    p.setPen(QPen(ink::kIrisDark, 1.6));
    p.drawEllipse(irisCentre, 10.5, 13.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(14, 52, 34));
    p.drawEllipse(irisCentre + QPointF(0, 1), 5, 7);
    // The upper lid casts a soft shadow on the eye.
    p.setBrush(QColor(60, 40, 60, 60));
    p.drawRect(QRectF(cx - 16, -10, 32, 8));
    // The lid is a skin-coloured rectangle over the top of the eye, ending at y = -12 + 14 = 2.
    // The lash below uses the same 2 as its height when half closed, so the two values have to
    // change together.
    if (halfLid) {
        p.setBrush(ink::kSkin);
        p.drawRect(QRectF(cx - 16, -12, 32, 14));
    }
    // The highlights come after the lid so that it can't paint over them, and they follow the iris
    // when the gaze shifts.
    p.setBrush(Qt::white);
    p.drawEllipse(irisCentre + QPointF(-3.5, -4), 4, 4);
    p.drawEllipse(irisCentre + QPointF(4, 6), 2, 2);
    p.restore();
    // Upper lash: thick, with a flick at the outer corner.
    const double top = halfLid ? 2 : -7;
    // A closed wedge running from the inner corner to a pointed tip 19 units outwards. It is drawn
    // after the restore because the tip reaches past the eye white, where the clip would cut it
    // off. For the right eye at x = 22 it spans x = 9 to 41.
    QPainterPath lash;
    lash.moveTo(cx - mirror * 13, top + 6);
    lash.quadTo(cx - mirror * 2, top - 5, cx + mirror * 15, top + 2);
    lash.lineTo(cx + mirror * 19, top - 1);
    lash.lineTo(cx + mirror * 15, top + 6);
    lash.quadTo(cx - mirror * 2, top, cx - mirror * 13, top + 8);
    lash.closeSubpath();
    p.setPen(QPen(ink::kLine, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ink::kLine);
    p.drawPath(lash);
    p.setPen(QPen(ink::kLine, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx - mirror * 6, 23), QPointF(cx + mirror * 8, 21.5));
}

// The two closed eyes differ in which way they bend. A control point above the ends, -6 against
// 11, arches the happy eye upwards; one below them, 17 against 5, lets the resting eye hang down.
// The side matters just for the resting eye, whose lash flick sits at the outer corner.
void DrawClosedEye(QPainter& p, double cx, bool happy, bool right) {
    const double mirror = right ? 1.0 : -1.0;
    p.setPen(QPen(ink::kLine, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    if (happy) {
        arc.moveTo(cx - 13, 11);
        arc.quadTo(cx, -6, cx + 13, 11);
    } else {
        arc.moveTo(cx - 14, 5);
        arc.quadTo(cx, 17, cx + 14, 5);
        arc.moveTo(cx + mirror * 14, 5);
        arc.lineTo(cx + mirror * 19, 1);
    }
    p.drawPath(arc);
}

void DrawBrows(QPainter& p, Expression e) {
    p.setPen(QPen(Mix(ink::kHairDark, ink::kLine, 0.4), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Both brows come from one set of numbers, with m flipping x. The first point of each is the
    // end near the nose.
    for (int side = 0; side < 2; ++side) {
        const double m = side == 0 ? -1.0 : 1.0;
        QPainterPath brow;
        switch (e) {
            // The outer end is lower than the inner one, -17 against -22, which makes the brow
            // droop.
            case Expression::Tired:
                brow.moveTo(m * 8, -22);
                brow.quadTo(m * 20, -24, m * 32, -17);
                break;
            case Expression::Laugh:
            // The outer end stays as high as the control point, at -28, so the brow keeps rising
            // away from the nose.
            case Expression::Proud:
                brow.moveTo(m * 8, -20);
                brow.quadTo(m * 20, -28, m * 33, -28);
                break;
            // Smile, Joy, Relaxed and Sing share this plain arch, whose two ends are almost level.
            default:
                brow.moveTo(m * 9, -22);
                brow.quadTo(m * 21, -29, m * 33, -23);
                break;
        }
        p.drawPath(brow);
    }
}

void DrawMouth(QPainter& p, Expression e) {
    const QPen line(ink::kLine, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QColor inside(150, 40, 56);
    const QColor tongue(240, 120, 130);
    // Draws the mouth first and then the tongue clipped to it. The tongue is centred close to the
    // lower lip so that just its top shows: for Joy it is centred at y = 47 with radius 7, so it
    // rises to 40 in a mouth that ends at 48.
    const auto openMouth = [&](const QPainterPath& shape, QPointF tongueAt, double tongueR) {
        p.setPen(line);
        p.setBrush(inside);
        p.drawPath(shape);
        p.save();
        p.setClipPath(shape);
        p.setPen(Qt::NoPen);
        p.setBrush(tongue);
        p.drawEllipse(tongueAt, tongueR * 1.3, tongueR);
        p.restore();
    };
    QPainterPath m;
    // There is no default branch, so an expression added without a case here leaves the face with
    // no mouth.
    switch (e) {
        case Expression::Smile:
            p.setPen(line);
            p.setBrush(Qt::NoBrush);
            m.moveTo(-9, 35);
            m.quadTo(0, 42, 9, 35);
            p.drawPath(m);
            break;
        case Expression::Relaxed:
            p.setPen(line);
            p.setBrush(Qt::NoBrush);
            m.moveTo(-11, 34);
            m.quadTo(0, 42, 11, 34);
            p.drawPath(m);
            break;
        case Expression::Proud:
            p.setPen(line);
            p.setBrush(Qt::NoBrush);
            m.moveTo(-11, 36);
            // The right end is 5 units higher than the left, which tilts the smile to one side.
            m.quadTo(2, 42, 12, 31);
            p.drawPath(m);
            break;
        case Expression::Tired:
            p.setPen(line);
            p.setBrush(Qt::NoBrush);
            m.moveTo(-10, 39);
            // Two curves meet at (0, 38), the first bowed up and the second down, so the closed
            // mouth wavers.
            m.quadTo(-5, 34, 0, 38);
            m.quadTo(5, 42, 10, 37);
            p.drawPath(m);
            break;
        case Expression::Joy:
            m.moveTo(-12, 32);
            m.quadTo(0, 35, 12, 32);
            m.quadTo(10, 48, 0, 48);
            m.quadTo(-10, 48, -12, 32);
            openMouth(m, QPointF(0, 47), 7);
            break;
        case Expression::Sing:
            m.addEllipse(QPointF(0, 39), 7.5, 9.5);
            openMouth(m, QPointF(0, 48), 6);
            break;
        case Expression::Laugh:
            m.moveTo(-17, 30);
            m.quadTo(0, 34, 17, 30);
            m.quadTo(14, 56, 0, 56);
            m.quadTo(-14, 56, -17, 30);
            openMouth(m, QPointF(0, 55), 10);
            break;
    }
}

// Builds the hair over the forehead as a single closed shape, so its fill hides the top of the
// face and whatever part of the brows lies behind the fringe.
QPainterPath FrontHairPath() {
    // Outer top edge first, then the fringe from right to left: notches high, tips low.
    QPainterPath path;
    path.moveTo(-60, 6);
    path.cubicTo(-74, -40, -50, -104, 0, -104);
    path.cubicTo(50, -104, 74, -40, 60, 6);
    // The points have to run from right to left and alternate between notch and tip, because the
    // loop picks its curve by comparing each y with the previous one. Two notches in a row would
    // be shaped as if one of them were a tip whenever the second was not higher.
    const QPointF fringe[] = {{50, -30},  {42, -6},  {32, -42},  {20, -10}, {8, -46},  {-4, -12},
                              {-16, -44}, {-28, -8}, {-38, -38}, {-46, -4}, {-52, -30}};
    QPointF prev(60, 6);
    for (const QPointF& pt : fringe) {
        const bool toNotch = pt.y() < prev.y();
        // Going up to a notch, the control point stays low and near the new x, so the strand's
        // edge rises steeply at the end. From (60, 6) to (50, -30) it is (52.5, -4). Going down to
        // a tip it stays below the previous notch: from (50, -30) to (42, -6) it is (50, -14). The
        // two rules give the strands their curved, pointed form.
        const QPointF ctrl = toNotch ? QPointF(pt.x() + (prev.x() - pt.x()) * 0.25, prev.y() - 10)
                                     : QPointF(prev.x(), (prev.y() + pt.y()) * 0.5 + 4);
        path.quadTo(ctrl, pt);
        prev = pt;
    }
    path.quadTo(QPointF(-56, -12), QPointF(-60, 6));
    path.closeSubpath();
    return path;
}

// One lock beside the face, where m is -1 or 1 and mirrors it. It runs down to y = 100, past the
// chin at 60, and its top end is later covered by the front hair.
QPainterPath SideLock(double m) {
    return SmoothClosed({{m * 44, -40},
                         {m * 58, -10},
                         {m * 62, 40},
                         {m * 58, 82},
                         {m * 50, 100},
                         {m * 50, 60},
                         {m * 46, 18},
                         {m * 40, -14}});
}

void DrawStarClip(QPainter& p, QPointF at, double r) {
    QPainterPath star;
    // Ten corners 36 degrees apart, starting straight up at -90 degrees. Even ones lie on the full
    // radius and odd ones at 0.45 of it, so r = 11 alternates between 11 and 4.95 and gives a
    // five-pointed star.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 == 0 ? r : r * 0.45;
        const QPointF pt = at + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        if (i == 0) {
            star.moveTo(pt);
        } else {
            star.lineTo(pt);
        }
    }
    star.closeSubpath();
    Outlined(p, star,
             LinearGradient(at - QPointF(0, r), at + QPointF(0, r),
                            {{0.0, QColor(255, 244, 170)}, {1.0, ink::kGold}}),
             2.0);
}

void DrawCrown(QPainter& p) {
    QPainterPath crown;
    // The base lies at about y = -84 to -89, below the top of the hair at -104, so the crown
    // overlaps the hair and looks worn instead of floating. The base edge curves upwards to
    // suggest the roundness of the head.
    crown.moveTo(-44, -84);
    crown.lineTo(-50, -128);
    crown.lineTo(-28, -106);
    crown.lineTo(-14, -140);
    crown.lineTo(0, -108);
    crown.lineTo(14, -140);
    crown.lineTo(28, -106);
    crown.lineTo(50, -128);
    crown.lineTo(44, -84);
    crown.quadTo(0, -94, -44, -84);
    crown.closeSubpath();
    // Painted before the crown so that the light spreads out behind it.
    Glow(p, QPointF(0, -110), 70, QColor(255, 230, 140, 90));
    Outlined(
        p, crown,
        LinearGradient(QPointF(0, -140), QPointF(0, -84),
                       {{0.0, QColor(255, 240, 160)}, {0.6, ink::kGold}, {1.0, ink::kGoldDark}}),
        kLine);
    p.setPen(QPen(ink::kLine, 1.5));
    p.setBrush(QColor(220, 30, 60));
    p.drawEllipse(QPointF(0, -96), 7, 6);
    p.setBrush(QColor(60, 120, 230));
    p.drawEllipse(QPointF(-26, -94), 5, 4.5);
    p.drawEllipse(QPointF(26, -94), 5, 4.5);
    // These four points repeat the peaks of the crown outline above and have to be moved with
    // them.
    for (const QPointF tip :
         {QPointF(-50, -128), QPointF(-14, -140), QPointF(14, -140), QPointF(50, -128)}) {
        p.setBrush(QColor(255, 250, 230));
        p.drawEllipse(tip, 4.5, 4.5);
    }
    Sparkle(p, QPointF(-14, -140), 12, QColor(255, 255, 240, 230));
}

// The glasses are pushed up into the hair: the lenses sit at y = -76, while the eyes are near 7,
// so they hide nothing of the expression.
void DrawSunglasses(QPainter& p) {
    p.setPen(QPen(ink::kLine, 2.5));
    p.setBrush(LinearGradient(QPointF(0, -86), QPointF(0, -66),
                              {{0.0, QColor(40, 40, 70)}, {1.0, QColor(110, 60, 120)}}));
    p.drawEllipse(QPointF(-22, -76), 17, 11);
    p.drawEllipse(QPointF(22, -76), 17, 11);
    p.setPen(QPen(ink::kLine, 3));
    p.drawLine(QPointF(-6, -78), QPointF(6, -78));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 160));
    // Both glints are offset by (-6, -4) from their lens centre, not mirrored, so the light seems
    // to come from one side.
    p.drawEllipse(QPointF(-28, -80), 5, 3);
    p.drawEllipse(QPointF(16, -80), 5, 3);
}

}  // namespace

// Expects the painter to be already moved to the head's centre and rotated by its tilt, since all
// coordinates here are relative to that point. The back hair is not included: it belongs behind
// the body and DrawHeroine paints it much earlier. Pen and brush are left changed on return.
void DrawHeroineHead(QPainter& p, const HeadStyle& head) {
    const Expression e = head.expression;
    // Face with a soft shade under the fringe.
    Outlined(p, FacePath(),
             LinearGradient(QPointF(0, -40), QPointF(0, 60),
                            {{0.0, ink::kSkinShade}, {0.35, ink::kSkin}, {1.0, ink::kSkin}}),
             kLine);
    // Blush goes on before the eyes, so lashes and lids stay clear on top of it.
    if (head.blush) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink::kBlush);
        p.drawEllipse(QPointF(-30, 26), 11, 6);
        p.drawEllipse(QPointF(30, 26), 11, 6);
    }
    for (int side = 0; side < 2; ++side) {
        const double cx = side == 0 ? -22 : 22;
        const bool right = side == 1;
        // The expression chooses between open, half-lidded and two kinds of closed eye. lookX has
        // an effect just for the open and half-lidded ones. A new expression needs a case here, or
        // the face gets no eyes.
        switch (e) {
            case Expression::Smile:
            case Expression::Proud:
                DrawOpenEye(p, cx, head.lookX, false, right);
                break;
            case Expression::Tired:
                DrawOpenEye(p, cx, head.lookX, true, right);
                break;
            case Expression::Joy:
            case Expression::Laugh:
                DrawClosedEye(p, cx, true, right);
                break;
            case Expression::Relaxed:
            case Expression::Sing:
                DrawClosedEye(p, cx, false, right);
                break;
        }
    }
    DrawBrows(p, e);
    p.setPen(QPen(ink::kSkinShade.darker(130), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(1, 22), QPointF(-1, 26));
    DrawMouth(p, e);

    // Hair in front of the face.
    const QBrush hairBrush = LinearGradient(
        QPointF(0, -104), QPointF(0, 10),
        {{0.0, ink::kHairLight}, {0.45, ink::kHair}, {1.0, Mix(ink::kHair, ink::kHairDark, 0.4)}});
    // The locks come before the front hair so that its lower edge covers where they begin.
    for (double m : {-1.0, 1.0}) {
        Outlined(p, SideLock(m),
                 LinearGradient(QPointF(0, -40), QPointF(0, 100),
                                {{0.0, ink::kHair}, {1.0, Mix(ink::kHair, ink::kHairDark, 0.5)}}),
                 kLine);
    }
    Outlined(p, FrontHairPath(), hairBrush, kLine);
    // Shine: a broken ring of light across the crown.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 170, 200));
    // Five small crescents at x = -30 to 30 in steps of 15. The outer ones sit lower, with y going
    // -66, -70, -74, -70, -66, so the row follows the curve of the skull.
    for (int i = -2; i <= 2; ++i) {
        const double x = i * 15.0;
        const double y = -74 + std::abs(i) * 4.0;
        QPainterPath shine;
        shine.moveTo(x - 5, y);
        shine.quadTo(x, y - 11, x + 5, y);
        shine.quadTo(x, y + 5, x - 5, y);
        p.drawPath(shine);
    }
    // The antenna strand that never lies flat.
    QPainterPath antenna;
    antenna.moveTo(-2, -102);
    antenna.cubicTo(0, -130, 24, -138, 30, -124);
    antenna.cubicTo(18, -130, 8, -122, 6, -102);
    antenna.closeSubpath();
    // The strand rises from the top of the hair into the space the crown takes up, so it is left
    // out when a crown is worn.
    if (!head.crown) {
        Outlined(p, antenna, ink::kHair, 2.4);
    }
    DrawStarClip(p, QPointF(-42, -54), 11);
    if (head.sunglasses) {
        DrawSunglasses(p);
    }
    // Painted last so that the crown lies over the hair, and over the sunglasses if both are set.
    if (head.crown) {
        DrawCrown(p);
    }
}

// The hand is centred slightly beyond the given point in the direction of the forearm. That
// direction may have any length, as it is normalised here, and a zero vector counts as pointing
// down. For a wrist at (0, 0) and a forearm pointing down, the palm centre is (0, 4) and the thumb
// runs from (-8, 2) to (-12, 10).
void DrawHand(QPainter& p, QPointF at, QPointF forearmDirection, const QColor& colour) {
    const QPointF d = Unit(forearmDirection);
    const QPointF n(-d.y(), d.x());
    QPainterPath hand = Ellipse(at + d * 4, 12, 12);
    hand = hand.united(Capsule(at + d * 2 + n * 8, at + d * 10 + n * 12, 8, 7));
    Outlined(p, hand.simplified(), colour, kLine * 0.8);
}

namespace {

// A recipe read by DressLeg, DrawBoot, DrawArm and the torso code. A colour may stay unset where
// its length is 0, because the legs and sleeve colours are read just when the matching length is
// above 0. The glove colour likewise counts only together with hasGloves.
struct Clothes {
    QColor torso;
    QColor sleeve;
    double sleeveLength = 0;  // 0 none, 1 full arm
    QColor legs;
    double legCover = 0;  // 0 bare, 1 full leg
    QColor boots;
    double bootHeight = 0.3;  // share of the shin
    QColor gloves;
    bool hasGloves = false;
    bool puffSleeves = false;
};

// Used both for the body silhouette and as the clip in DressLeg, so trousers end exactly at the
// leg's edge. Changing the widths here changes both at once.
QPainterPath LegPath(QPointF hip, QPointF knee, QPointF foot) {
    return Limb(hip, knee, foot, 46, 32, 22);
}

// Trousers, stockings and boots over a leg that is already part of the body silhouette.
void DressLeg(QPainter& p, QPointF hip, QPointF knee, QPointF foot, const Clothes& c, bool stripe,
              double outward) {
    const QPainterPath leg = LegPath(hip, knee, foot);
    if (c.legCover > 0) {
        // The cover is measured along the leg in two halves: up to 0.5 it reaches down the thigh,
        // and beyond that it continues down the shin. A value of 0.25 stops midway between hip and
        // knee, 0.75 midway between knee and foot, and 1 at the foot.
        const double t = c.legCover;
        // The cover starts 0.3 of a thigh above the hip and is wider than the leg, 80 against 46
        // at the top. That way its rounded ends and sides fall outside the clip and no strip of
        // skin is left along the edges.
        const QPainterPath cover =
            t <= 0.5
                ? Capsule(hip - (knee - hip) * 0.3, Lerp(hip, knee, t * 2), 80, 60)
                : Limb(hip - (knee - hip) * 0.3, knee, Lerp(knee, foot, (t - 0.5) * 2), 80, 60, 50);
        p.save();
        p.setClipPath(leg);
        p.setPen(Qt::NoPen);
        p.setBrush(LinearGradient(hip, foot, {{0.0, c.legs}, {1.0, c.legs.darker(130)}}));
        p.drawPath(cover);
        p.restore();
        if (stripe) {
            const QPointF d = Unit(knee - hip);
            const QPointF side(-d.y() * outward, d.x() * outward);
            p.setPen(QPen(ink::kStripe, 4.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(hip + side * 15 + d * 20, knee + side * 11);
            // Ends 0.55 of the way down the shin. The suit that has stripes wears boots 0.45 of
            // the shin high, measured from the foot, so the end of the stripe meets the boot top.
            p.drawLine(knee + side * 11, Lerp(knee, foot, 0.55) + side * 9);
        }
    }
}

void DrawBoot(QPainter& p, QPointF knee, QPointF foot, const Clothes& c, double outward) {
    // The height is measured from the foot upwards: with the knee at y = 100 and the foot at y =
    // 200, a bootHeight of 0.45 puts the top at y = 155.
    const QPointF bootTop = Lerp(foot, knee, c.bootHeight);
    QPainterPath boot = Capsule(bootTop, foot, 30, 26);
    // The toe is placed with a world offset, 6 units to the figure's side and 8 down, not along
    // the shin. Feet therefore stay flat on the ground however the leg is bent.
    boot = boot.united(Ellipse(foot + QPointF(outward * 6, 8), 19, 12));
    Outlined(p, boot.simplified(),
             LinearGradient(bootTop, foot + QPointF(0, 14),
                            {{0.0, c.boots.lighter(115)}, {1.0, c.boots.darker(120)}}),
             kLine);
}

// Layers a whole arm from the inside out: bare arm, sleeve, cuff stripe, puff and then the hand,
// which covers the end of the sleeve. The arm has its own outline and isn't part of the body
// silhouette, which lets the caller place it behind the body, in front of it or over the face.
void DrawArm(QPainter& p, QPointF shoulder, QPointF elbow, QPointF hand, const Clothes& c,
             bool stripe) {
    const QPainterPath arm = Limb(shoulder, elbow, hand, 30, 23, 18);
    const QPointF along = Unit(elbow - shoulder);
    const QPointF across(-along.y(), along.x());
    Outlined(p, arm,
             LinearGradient(shoulder - across * 15, shoulder + across * 15,
                            {{0.0, ink::kSkin}, {0.6, ink::kSkin}, {1.0, ink::kSkinShade}}),
             kLine);
    if (c.sleeveLength > 0) {
        // Measured like the leg cover: up to 0.5 lies on the upper arm, the rest on the forearm. A
        // value of 0.4 stops 0.8 of the way to the elbow, and 0.8 stops 0.6 of the way from elbow
        // to hand. Sleeves are wider than the arm, so they hide its outline.
        const double t = c.sleeveLength;
        QPainterPath sleeve =
            t <= 0.5 ? Capsule(shoulder, Lerp(shoulder, elbow, t * 2), 36, 30)
                     : Limb(shoulder, elbow, Lerp(elbow, hand, (t - 0.5) * 2), 36, 28, 23);
        Outlined(p, sleeve,
                 LinearGradient(shoulder, hand,
                                {{0.0, c.sleeve.lighter(110)}, {1.0, c.sleeve.darker(115)}}),
                 kLine);
        if (stripe) {
            p.setPen(QPen(ink::kStripe, 4.5, Qt::SolidLine, Qt::RoundCap));
            // The stripe crosses the forearm at right angles near the wrist. It is drawn inside
            // the sleeve branch, so a bare arm gets none even when stripes are asked for.
            const QPointF cuffA = Lerp(elbow, hand, 0.86);
            const QPointF d = Unit(hand - elbow);
            const QPointF n(-d.y(), d.x());
            p.drawLine(cuffA + n * 11, cuffA - n * 11);
        }
    }
    if (c.puffSleeves) {
        const QPointF at = shoulder + along * 10;
        QPainterPath puff = Ellipse(at, 27, 22);
        // Five small circles across the lower edge, 9 units apart and centred on the arm's axis,
        // give the puff a gathered hem. Uniting them with the main ellipse leaves one outline
        // instead of a line round each circle.
        for (int i = -2; i <= 2; ++i) {
            puff = puff.united(Ellipse(at + along * 18 + across * (i * 9), 7, 7));
        }
        Outlined(p, puff.simplified(),
                 RadialGradient(at - across * 8, 34,
                                {{0.0, QColor(255, 255, 255)}, {1.0, QColor(236, 214, 236)}}),
                 kLine);
    }
    DrawHand(p, hand, hand - elbow, c.hasGloves ? c.gloves : ink::kSkin);
}

// Just the values that differ from the defaults of Clothes are set. Details such as collars, belts
// and bows aren't here; DressHeroineTorso and DrawSkirt choose them by outfit.
Clothes ClothesFor(Outfit outfit) {
    Clothes c;
    switch (outfit) {
        case Outfit::PilotSuit:
            c.torso = ink::kNavy;
            c.sleeve = ink::kNavy;
            c.sleeveLength = 1.0;
            c.legs = ink::kNavy;
            c.legCover = 1.0;
            c.boots = QColor(235, 236, 242);
            c.bootHeight = 0.45;
            c.gloves = QColor(245, 246, 250);
            c.hasGloves = true;
            break;
        case Outfit::Casual:
            c.torso = QColor(255, 255, 255);
            c.sleeve = QColor(255, 255, 255);
            c.sleeveLength = 0.0;
            c.legs = ink::kNavy;
            c.legCover = 1.0;
            c.boots = QColor(235, 236, 242);
            c.bootHeight = 0.45;
            break;
        case Outfit::Street:
            c.torso = QColor(120, 214, 196);
            c.sleeve = QColor(120, 214, 196);
            c.sleeveLength = 0.8;
            c.legCover = 0.0;
            c.boots = QColor(150, 90, 60);
            c.bootHeight = 0.55;
            break;
        case Outfit::Swimsuit:
            c.torso = QColor(30, 170, 190);
            c.legCover = 0.0;
            // DrawBoot runs for each outfit that shows legs, so a bare foot is made as a very low
            // boot in skin colour.
            c.boots = ink::kSkin;  // barefoot on the sand
            c.bootHeight = 0.05;
            break;
        case Outfit::StageDress:
            c.torso = QColor(230, 70, 150);
            c.sleeve = QColor(255, 255, 255);
            c.sleeveLength = 0.0;
            c.puffSleeves = true;
            c.legCover = 0.0;
            c.boots = QColor(250, 250, 255);
            c.bootHeight = 0.75;
            c.gloves = QColor(255, 255, 255);
            c.hasGloves = true;
            break;
        case Outfit::QueenGown:
            c.torso = QColor(150, 30, 60);
            c.sleeve = QColor(150, 30, 60);
            c.sleeveLength = 1.0;
            // No leg or boot is painted under the gown, as DrawHeroine skips them for this outfit,
            // so the boot height can keep its default.
            c.legCover = 0.0;
            c.boots = QColor(150, 30, 60);
            c.gloves = QColor(255, 255, 255);
            c.hasGloves = true;
            break;
    }
    return c;
}

// Paints the clothes on the trunk in torso coordinates, where 0 is the neck base and l the pelvis,
// so heights given as shares of l follow the pose's proportions. The clip is the torso alone, not
// the whole body, so nothing here spills onto the legs. Where an outfit leaves a gap, the skin
// painted earlier by DrawHeroine shows.
void DressHeroineTorso(QPainter& p, const TorsoFrame& frame, const QPainterPath& world,
                       Outfit outfit, const Clothes& c) {
    const double l = frame.Length();
    const auto fill = [&](const QPainterPath& band, const QBrush& brush) {
        FillLocal(p, frame, world, band, brush);
    };
    // Runs across the body, not down it, with the brightest point at 0.35 of the width, x = -18.
    // That rounds the torso as if lit from slightly left of the middle.
    const auto shade = [&](const QColor& colour) {
        return LinearGradient(
            QPointF(-60, 0), QPointF(60, 0),
            {{0.0, colour.darker(125)}, {0.35, colour.lighter(108)}, {1.0, colour.darker(115)}});
    };
    switch (outfit) {
        case Outfit::PilotSuit: {
            fill(Band(-80, -20, 80, l + 40), shade(c.torso));
            fill(Band(-5, -10, 5, 0.6 * l), ink::kStripe);
            QPainterPath collar;
            collar.moveTo(-20, -8);
            collar.lineTo(-8, 20);
            collar.lineTo(0, 8);
            collar.lineTo(8, 20);
            collar.lineTo(20, -8);
            collar.closeSubpath();
            fill(collar, ink::kStripe);
            // The belt comes after the front stripe and covers its lower end, and the buckle is
            // inset one unit so that the belt shows above and below it.
            fill(Band(-80, 0.6 * l, 80, 0.6 * l + 14), QColor(70, 76, 96));
            fill(Band(-8, 0.6 * l + 1, 8, 0.6 * l + 13), ink::kGold);
            // Shoulder stripes of the squadron.
            fill(Band(-80, 20, -38, 26), ink::kStripe);
            fill(Band(38, 20, 80, 26), ink::kStripe);
            break;
        }
        case Outfit::Casual: {
            // A loose tank top; the suit's upper half is tied round the waist.
            QPainterPath top;
            top.moveTo(-38, 4);
            top.lineTo(-26, 4);
            // The control point at y = 40 pulls the neckline down to 22 in the middle, halfway
            // between the ends at 4 and the control point.
            top.quadTo(0, 40, 26, 4);
            top.lineTo(38, 4);
            top.lineTo(80, 60);
            top.lineTo(80, 0.66 * l);
            top.lineTo(-80, 0.66 * l);
            top.lineTo(-80, 60);
            top.closeSubpath();
            fill(top, shade(QColor(250, 250, 255)));
            fill(Band(-80, 0.5 * l, 80, 0.52 * l), QColor(255, 150, 180));
            // Starts at 0.64 of the length while the top ends at 0.66, so the two overlap and no
            // skin shows between them.
            fill(Band(-80, 0.64 * l, 80, l + 40), shade(ink::kNavy));
            break;
        }
        case Outfit::Street: {
            // A mint jacket open over a white top.
            fill(Band(-80, -20, 80, l + 40), shade(c.torso));
            // The whole torso is jacket first, and the white panel laid over it makes the jacket
            // look open.
            QPainterPath top;
            top.moveTo(-22, -6);
            top.lineTo(-18, 0.62 * l);
            top.lineTo(18, 0.62 * l);
            top.lineTo(22, -6);
            top.closeSubpath();
            fill(top, QColor(252, 252, 255));
            fill(Band(-80, 0.56 * l, 80, 0.62 * l), c.torso.darker(115));
            fill(Ellipse(QPointF(0, 0.2 * l), 6, 6), QColor(240, 100, 120));
            // The jacket's edges are strokes, which FillLocal can't draw as it removes the pen.
            // They are mapped to world coordinates and drawn directly, well inside the silhouette
            // where no clip is needed.
            p.setPen(QPen(c.torso.darker(160), 2.0));
            p.setBrush(Qt::NoBrush);
            p.drawPath(
                frame.Transform().map(SmoothOpen({{-22, -6}, {-20, 0.3 * l}, {-18, 0.6 * l}})));
            p.drawPath(frame.Transform().map(SmoothOpen({{22, -6}, {20, 0.3 * l}, {18, 0.6 * l}})));
            break;
        }
        case Outfit::Swimsuit: {
            QPainterPath suit;
            suit.moveTo(-30, 0.2 * l);
            suit.quadTo(0, 0.3 * l, 30, 0.2 * l);
            suit.lineTo(80, 0.36 * l);
            suit.lineTo(80, 0.9 * l);
            suit.lineTo(30, l + 40);
            suit.lineTo(-30, l + 40);
            suit.lineTo(-80, 0.9 * l);
            suit.lineTo(-80, 0.36 * l);
            suit.closeSubpath();
            fill(suit, shade(c.torso));
            // The straps run down to 0.24 of the length, a little past the suit's top edge, which
            // lies at about 0.21 to 0.23 under them, so they join it without a gap.
            fill(Band(-26, 0.02 * l, -18, 0.24 * l), c.torso);
            fill(Band(18, 0.02 * l, 26, 0.24 * l), c.torso);
            fill(Band(-80, 0.6 * l, 80, 0.63 * l), QColor(255, 255, 255));
            break;
        }
        case Outfit::StageDress: {
            QPainterPath bodice;
            bodice.moveTo(-80, 0.16 * l);
            bodice.quadTo(0, 0.3 * l, 80, 0.16 * l);
            bodice.lineTo(80, l + 40);
            bodice.lineTo(-80, l + 40);
            bodice.closeSubpath();
            fill(bodice, shade(c.torso));
            fill(Band(-80, 0.6 * l, 80, 0.66 * l), QColor(255, 255, 255));
            // A choker, and a big bow at the neckline.
            fill(Band(-30, -6, 30, 2), QColor(230, 70, 150));
            // The bow is drawn with the torso transform but without the torso clip, so its
            // outlines stay whole and it lies on top of the dress. It sits at 0.22 of the length,
            // close to the middle of the neckline at 0.23.
            p.save();
            p.setTransform(frame.Transform(), true);
            const QPointF bow(0, 0.22 * l);
            for (double m : {-1.0, 1.0}) {
                QPainterPath loop;
                loop.moveTo(bow);
                loop.cubicTo(bow + QPointF(m * 20, -26), bow + QPointF(m * 46, -16),
                             bow + QPointF(m * 40, 6));
                loop.cubicTo(bow + QPointF(m * 34, 20), bow + QPointF(m * 14, 12), bow);
                Outlined(p, loop, QColor(255, 240, 250), kLine * 0.8);
                QPainterPath tail;
                tail.moveTo(bow);
                tail.lineTo(bow + QPointF(m * 26, 40));
                tail.lineTo(bow + QPointF(m * 12, 36));
                tail.closeSubpath();
                Outlined(p, tail, QColor(255, 240, 250), kLine * 0.8);
            }
            // The knot goes last, to cover the point where the loops and tails of both sides meet.
            Outlined(p, Ellipse(bow, 9, 8), QColor(255, 150, 200), kLine * 0.8);
            p.restore();
            break;
        }
        case Outfit::QueenGown: {
            fill(Band(-80, -20, 80, l + 40), shade(c.torso));
            fill(Band(-80, 0.6 * l, 80, 0.66 * l), ink::kGold);
            QPainterPath lace;
            lace.moveTo(-22, -8);
            lace.lineTo(0, 0.34 * l);
            lace.lineTo(22, -8);
            lace.closeSubpath();
            fill(lace, QColor(255, 240, 245));
            fill(Band(-2, 0.08 * l, 2, 0.32 * l), ink::kGold);
            break;
        }
    }
}

// Draws the skirt for the four outfits that have one and returns without painting for the rest. It
// has to follow the legs and boots, which it covers. The hem argument is in torso coordinates and
// is used by the gown alone; the other skirts have a fixed length below the pelvis.
void DrawSkirt(QPainter& p, const TorsoFrame& frame, Outfit outfit, const Clothes& c, double hem) {
    const double l = frame.Length();
    QPainterPath skirt;
    QColor colour = c.torso;
    if (outfit == Outfit::StageDress) {
        skirt = SmoothClosed({{-36, 0.64 * l},
                              {36, 0.64 * l},
                              {60, l},
                              {96, l + 120},
                              {64, l + 132},
                              {30, l + 124},
                              {0, l + 136},
                              {-30, l + 124},
                              {-64, l + 132},
                              {-96, l + 120},
                              {-60, l}});
    } else if (outfit == Outfit::Street) {
        // A short pleated skirt.
        colour = QColor(60, 70, 130);
        skirt = QPainterPath();
        skirt.moveTo(-36, 0.6 * l);
        skirt.lineTo(36, 0.6 * l);
        skirt.lineTo(74, l + 60);
        skirt.quadTo(0, l + 76, -74, l + 60);
        skirt.closeSubpath();
    } else if (outfit == Outfit::Swimsuit) {
        // A frilled swim skirt.
        colour = QColor(120, 220, 230);
        skirt = SmoothClosed({{-40, 0.78 * l},
                              {40, 0.78 * l},
                              {62, l + 10},
                              {70, l + 46},
                              {40, l + 40},
                              {20, l + 50},
                              {0, l + 42},
                              {-20, l + 50},
                              {-40, l + 40},
                              {-70, l + 46},
                              {-62, l + 10}});
    } else if (outfit == Outfit::QueenGown) {
        // The bottom follows the hem argument, so the gown reaches the feet in any standing pose.
        // The side points at hem - 60 are meant to lie below the hips at l, which asks for a hem
        // more than 60 units past the pelvis.
        skirt = SmoothClosed({{-36, 0.62 * l},
                              {36, 0.62 * l},
                              {66, l},
                              {104, hem - 60},
                              {126, hem},
                              {80, hem + 12},
                              {40, hem + 6},
                              {0, hem + 14},
                              {-40, hem + 6},
                              {-80, hem + 12},
                              {-126, hem},
                              {-104, hem - 60},
                              {-66, l}});
    } else {
        return;
    }
    // The gown is finished in its own branch because it has folds and a gold border instead of
    // frills.
    if (outfit == Outfit::QueenGown) {
        const QPainterPath world = frame.Transform().map(skirt);
        Outlined(p, world,
                 LinearGradient(frame.World(QPointF(-120, l)), frame.World(QPointF(120, l)),
                                {{0.0, colour.darker(150)},
                                 {0.45, colour.lighter(125)},
                                 {1.0, colour.darker(140)}}),
                 kLine);
        p.save();
        // The clip is in world coordinates, so it is set before the torso transform is added, for
        // the same reason as in FillLocal.
        p.setClipPath(world);
        p.setTransform(frame.Transform(), true);
        p.setPen(QPen(colour.darker(170), 2.5));
        for (double x : {-50.0, 0.0, 50.0}) {
            // Folds fan out towards the floor: the outer ones go from x = 20 at the hips to 75 at
            // the hem.
            p.drawLine(QPointF(x * 0.4, l), QPointF(x * 1.5, hem));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(ink::kGold);
        // A plain rectangle that reaches below the hem; the clip cuts its lower edge to the wavy
        // outline. The pearls then sit on it at steps of 20 from -120 to 120.
        p.drawRect(QRectF(-140, hem - 14, 280, 40));
        p.setBrush(QColor(255, 240, 160));
        for (int i = -6; i <= 6; ++i) {
            p.drawEllipse(QPointF(i * 20, hem - 6), 4, 4);
        }
        p.restore();
        // The border and folds have painted over the inner half of the outline, so it is stroked
        // again once the clip is gone.
        p.setPen(QPen(ink::kLine, kLine));
        p.setBrush(Qt::NoBrush);
        p.drawPath(world);
        return;
    }
    const QPainterPath world = frame.Transform().map(skirt);
    Outlined(
        p, world,
        LinearGradient(
            frame.World(QPointF(-90, l)), frame.World(QPointF(90, l)),
            {{0.0, colour.darker(130)}, {0.4, colour.lighter(115)}, {1.0, colour.darker(120)}}),
        kLine);
    // Frills at the hem and sparkling sequins.
    p.save();
    p.setClipPath(world);
    p.setTransform(frame.Transform(), true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    if (outfit == Outfit::Street) {
        p.setPen(QPen(colour.darker(160), 2.0));
        // Pleats spread downwards like the skirt: the outermost goes from x = 24 near the waist to
        // 57 at the bottom, and the clip trims its end.
        for (int i = -3; i <= 3; ++i) {
            p.drawLine(QPointF(i * 8, 0.64 * l), QPointF(i * 19, l + 72));
        }
        p.setPen(QPen(QColor(240, 240, 255), 3.0));
        p.drawLine(QPointF(-80, l + 54), QPointF(80, l + 54));
        // The early return needs its own restore, or the clip and torso transform would stay on
        // the painter for the rest of the figure.
        p.restore();
        return;
    }
    const double frillY = outfit == Outfit::StageDress ? l + 128 : l + 42;
    // Ellipses 26 wide at steps of 22 overlap into one continuous frill. The outer ones sit up to
    // 6 units higher, and those beyond the narrower swim skirt are cut off by the clip.
    for (int i = -4; i <= 4; ++i) {
        p.drawEllipse(QPointF(i * 22, frillY - std::abs(i) * 1.5), 13, 11);
    }
    // The generator is created anew with a fixed seed on each call, so the sequins don't depend on
    // what was drawn before. Positions are picked in a box wider than the upper skirt, and the
    // clip removes those that fall outside it, so fewer than 26 may be seen.
    Lcg rng(77);
    const int sequins = outfit == Outfit::StageDress ? 26 : 0;
    for (int i = 0; i < sequins; ++i) {
        const QPointF at(rng.Range(-80, 80), rng.Range(0.7 * l, l + 110));
        Sparkle(p, at, rng.Range(3, 7), QColor(255, 240, 250, 230));
    }
    p.restore();
}

// The royal cape hangs from the shoulders to the floor behind the figure.
void DrawCapeBack(QPainter& p, const Pose& pose) {
    const QPointF n = pose.neck;
    // Larger y is lower, so this takes the lower foot and lets the cape reach 20 units past it
    // onto the floor. The cape hangs from the neck in world coordinates and doesn't lean with the
    // torso.
    const double hem = std::max(pose.foot[0].y(), pose.foot[1].y()) + 20;
    const QPainterPath cape = SmoothClosed(
        {n + QPointF(-60, 4), n + QPointF(-150, 200), QPointF(n.x() - 200, hem - 30),
         QPointF(n.x() - 120, hem), QPointF(n.x(), hem - 14), QPointF(n.x() + 120, hem),
         QPointF(n.x() + 200, hem - 30), n + QPointF(150, 200), n + QPointF(60, 4)});
    Outlined(
        p, cape,
        LinearGradient(
            QPointF(n.x() - 200, 0), QPointF(n.x() + 200, 0),
            {{0.0, QColor(110, 10, 30)}, {0.5, QColor(200, 30, 50)}, {1.0, QColor(110, 10, 30)}}),
        kLine);
    p.save();
    p.setClipPath(cape);
    p.setPen(QPen(QColor(90, 6, 24, 160), 4, Qt::SolidLine, Qt::RoundCap));
    for (int i = -3; i <= 3; ++i) {
        // Fold lines spread from 14 units apart near the shoulders to 52 at the hem.
        p.drawLine(n + QPointF(i * 14, 60), QPointF(n.x() + i * 52, hem));
    }
    p.restore();
    // The same edge is stroked twice. The dark line of 3.2 on top of the gold one of 6 leaves a
    // gold rim of 1.4 on either side.
    p.setPen(QPen(ink::kGold, 6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cape);
    p.setPen(QPen(ink::kLine, kLine));
    p.drawPath(cape);
}

// Placed by the neck in world coordinates, like the cape it belongs to. It comes after the torso,
// to hide where cape and gown meet at the shoulders, and before the head and the front arms, which
// may overlap it.
void DrawErmineCollar(QPainter& p, const Pose& pose) {
    const QPointF n = pose.neck;
    const QPainterPath collar = SmoothClosed(
        {n + QPointF(-86, 14), n + QPointF(-40, -8), n + QPointF(0, 16), n + QPointF(40, -8),
         n + QPointF(86, 14), n + QPointF(92, 46), n + QPointF(44, 40), n + QPointF(0, 58),
         n + QPointF(-44, 40), n + QPointF(-92, 46)});
    Outlined(p, collar,
             LinearGradient(n + QPointF(0, -8), n + QPointF(0, 58),
                            {{0.0, QColor(255, 255, 255)}, {1.0, QColor(220, 220, 232)}}),
             kLine);
    p.setPen(Qt::NoPen);
    p.setBrush(ink::kLine);
    const QPointF spots[] = {{-66, 22}, {-36, 30}, {-14, 40}, {14, 40},
                             {36, 30},  {66, 22},  {-80, 38}, {80, 38}};
    // Offsets are relative to the neck and come in mirrored pairs. Each spot is a small pointed
    // drop, 5 units up and 6 down from its centre.
    for (const QPointF& s : spots) {
        QPainterPath tail;
        tail.moveTo(n + s + QPointF(0, -5));
        tail.quadTo(n + s + QPointF(3, 0), n + s + QPointF(0, 6));
        tail.quadTo(n + s + QPointF(-3, 0), n + s + QPointF(0, -5));
        p.drawPath(tail);
    }
    Outlined(p, Ellipse(n + QPointF(0, 44), 9, 9), ink::kGold, 2.2);
}

}  // namespace

// Layers from the back: cape, back hair, arms behind, neck, body, clothes, boots, skirt, front
// arms, head and then arms over the face. Moving a call changes what covers what. Set at most one
// of armBehind and armOverFace for a side, since with both the arm is painted in two passes.
void DrawHeroine(QPainter& p, const Pose& pose, Outfit outfit, const HeadStyle& head) {
    const Clothes c = ClothesFor(outfit);
    const TorsoShape shape;
    const TorsoFrame frame(pose.neck, pose.pelvis);
    const bool stripes = outfit == Outfit::PilotSuit;

    if (outfit == Outfit::QueenGown) {
        DrawCapeBack(p, pose);
    }
    // Back hair hangs behind everything, following the head's tilt.
    p.save();
    p.translate(pose.head);
    p.rotate(pose.headTilt);
    DrawBackHair(p, pose.hairLength, pose.hairSway);
    p.restore();

    for (int side = 0; side < 2; ++side) {
        if (pose.armBehind[side]) {
            DrawArm(p, frame.Shoulder(side, shape), pose.elbow[side], pose.hand[side], c, stripes);
        }
    }
    // Neck.
    const QPointF headBase = pose.head + QTransform().rotate(pose.headTilt).map(QPointF(0, 40));
    // The top of the neck is the point 40 units below the head's centre, turned by the same tilt,
    // so it stays under the face when the head leans. The chin reaches 60, so the face painted
    // later covers this end, and the torso covers the other.
    Outlined(p, Capsule(headBase, pose.neck + (pose.head - pose.neck) * 0.05, 30, 32),
             ink::kSkinShade, kLine);
    // Torso and legs share one silhouette so the clothes flow over the hips without seams.
    const bool legs = outfit != Outfit::QueenGown;
    const QPainterPath torso = frame.Transform().map(frame.Path(shape));
    QPainterPath body = torso;
    if (legs) {
        for (int side = 0; side < 2; ++side) {
            // Uses the same hip points as DressLeg below; if the two differed, the trousers would
            // no longer match the legs.
            body = body.united(LegPath(frame.Hip(side, shape), pose.knee[side], pose.foot[side]));
        }
        body = body.simplified();
    }
    // The whole body is first painted as bare skin. Clothes then go on top, so whatever an outfit
    // leaves open is already right.
    Outlined(p, body,
             LinearGradient(pose.neck, pose.foot[0],
                            {{0.0, ink::kSkin}, {1.0, Mix(ink::kSkin, ink::kSkinShade, 0.5)}}),
             kLine);
    if (legs) {
        for (int side = 0; side < 2; ++side) {
            DressLeg(p, frame.Hip(side, shape), pose.knee[side], pose.foot[side], c, stripes,
                     side == 0 ? -1.0 : 1.0);
        }
    }
    // Comes after the legs so that the torso clothes cover the upper ends of the trousers. The
    // clip passed is the torso path, not the united body.
    DressHeroineTorso(p, frame, torso, outfit, c);
    p.setPen(QPen(ink::kLine, kLine, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The clothes were filled up to the edge of the silhouette and hid the inner half of its line,
    // so the contour is drawn again without a fill.
    p.drawPath(body);
    if (legs) {
        for (int side = 0; side < 2; ++side) {
            DrawBoot(p, pose.knee[side], pose.foot[side], c, side == 0 ? -1.0 : 1.0);
        }
    }
    // The feet are world points while the skirt is laid out along the spine, so they are taken
    // back into torso coordinates first. The larger y of the two is the foot farthest down the
    // torso's axis.
    const QTransform toLocal = frame.Transform().inverted();
    const double hem = std::max(toLocal.map(pose.foot[0]).y(), toLocal.map(pose.foot[1]).y());
    DrawSkirt(p, frame, outfit, c, hem);
    if (outfit == Outfit::Casual) {
        // The tied sleeves of the flight suit, knotted at the front.
        const double l = frame.Length();
        // The knot sits 8 units off the centre line in torso coordinates, and the sleeves run to
        // it from both hips.
        const QPointF knot = frame.World(QPointF(8, 0.7 * l));
        for (int side = 0; side < 2; ++side) {
            const double m = side == 0 ? -1 : 1;
            const QPointF from = frame.World(QPointF(m * 40, 0.64 * l));
            Outlined(p, Capsule(from, knot, 24, 20), ink::kNavyLight, kLine);
        }
        // The loose ends are offset in world coordinates, so they hang down the picture even when
        // the torso leans. The knot is painted after them to cover where they start.
        Outlined(p, Capsule(knot, knot + QPointF(-12, 56), 22, 18), ink::kNavyLight, kLine);
        Outlined(p, Capsule(knot, knot + QPointF(16, 50), 22, 18), ink::kNavyLight, kLine);
        Outlined(p, Ellipse(knot, 14, 11), ink::kNavy, kLine);
        p.setPen(QPen(ink::kStripe, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(knot + QPointF(-10, 42), knot + QPointF(-2, 44));
        p.drawLine(knot + QPointF(14, 40), knot + QPointF(22, 38));
    }
    if (outfit == Outfit::QueenGown) {
        DrawErmineCollar(p, pose);
    }
    // Arms in front of the body still go under the head; the last loop handles those that must
    // cross the face.
    for (int side = 0; side < 2; ++side) {
        if (!pose.armBehind[side] && !pose.armOverFace[side]) {
            DrawArm(p, frame.Shoulder(side, shape), pose.elbow[side], pose.hand[side], c, stripes);
        }
    }
    p.save();
    p.translate(pose.head);
    p.rotate(pose.headTilt);
    DrawHeroineHead(p, head);
    p.restore();
    for (int side = 0; side < 2; ++side) {
        if (pose.armOverFace[side]) {
            DrawArm(p, frame.Shoulder(side, shape), pose.elbow[side], pose.hand[side], c, stripes);
        }
    }
}

// --- Everyone else --------------------------------------------------------------------------

void DrawPersonHead(QPainter& p, const Look& look) {
    // Hair mass behind the head.
    if (look.hairStyle == HairStyle::Bun) {
        Outlined(p, Ellipse(QPointF(0, -56), 22, 18), look.hair, kLine);
    }
    // Caps and helmets get this mass too, which shows as hair below the rim.
    if (look.hairStyle != HairStyle::Bald) {
        Outlined(p, Ellipse(QPointF(0, -10), 52, 56), look.hair, kLine);
    }
    // Ears and face.
    Outlined(p, Ellipse(QPointF(-46, 6), 9, 12), look.skin, kLine * 0.8);
    Outlined(p, Ellipse(QPointF(46, 6), 9, 12), look.skin, kLine * 0.8);
    // The face is 44 wide to each side and the ears are centred at 46, so it covers their inner
    // halves and they seem to grow from behind it.
    const QPainterPath face = SmoothClosed(
        {{-44, -20}, {-42, 18}, {-24, 46}, {0, 52}, {24, 46}, {42, 18}, {44, -20}, {0, -52}});
    Outlined(p, face,
             LinearGradient(QPointF(0, -50), QPointF(0, 50),
                            {{0.0, look.skin.darker(112)}, {0.4, look.skin}, {1.0, look.skin}}),
             kLine);
    // Hair on top.
    switch (look.hairStyle) {
        case HairStyle::Short:
        // A bun has the same front hair as the short style; what sets it apart is the knot painted
        // behind the head at the start.
        case HairStyle::Bun: {
            QPainterPath top;
            top.moveTo(-48, 0);
            top.cubicTo(-56, -60, 56, -70, 48, 0);
            top.quadTo(40, -26, 20, -30);
            top.quadTo(0, -18, -20, -32);
            top.quadTo(-38, -24, -48, 0);
            Outlined(p, top, look.hair, kLine);
            break;
        }
        case HairStyle::Spiky: {
            QPainterPath top;
            top.moveTo(-48, 0);
            top.lineTo(-62, -30);
            top.lineTo(-44, -40);
            top.lineTo(-50, -66);
            top.lineTo(-22, -58);
            top.lineTo(-10, -84);
            top.lineTo(8, -60);
            top.lineTo(34, -76);
            top.lineTo(36, -50);
            top.lineTo(62, -44);
            top.lineTo(44, -24);
            top.lineTo(48, 0);
            top.quadTo(30, -30, 0, -26);
            top.quadTo(-30, -30, -48, 0);
            Outlined(p, top, look.hair, kLine);
            break;
        }
        case HairStyle::Cap:
        // Both share one dome. The cap adds a brim and a badge, the helmet a band across the
        // front, with accent as the colour of the badge or band.
        case HairStyle::Helmet: {
            QPainterPath cap;
            cap.moveTo(-50, -8);
            cap.cubicTo(-56, -74, 56, -74, 50, -8);
            cap.closeSubpath();
            Outlined(p, cap,
                     LinearGradient(
                         QPointF(0, -60), QPointF(0, -8),
                         {{0.0, look.capColour.lighter(120)}, {1.0, look.capColour.darker(110)}}),
                     kLine);
            if (look.hairStyle == HairStyle::Cap) {
                QPainterPath brim;
                brim.moveTo(-52, -10);
                brim.quadTo(0, -24, 52, -10);
                brim.quadTo(56, 2, 40, 2);
                brim.quadTo(0, -8, -40, 2);
                brim.quadTo(-56, 2, -52, -10);
                Outlined(p, brim, look.capColour.darker(125), kLine);
                Outlined(p, Ellipse(QPointF(0, -40), 10, 8), look.accent, 2.0);
            } else {
                Outlined(p, Capsule(QPointF(-36, -36), QPointF(36, -36), 8, 8), look.accent, 2.0);
            }
            break;
        }
        // Hair colour is still used here, for the two patches above the ears, and a pale spot
        // gives the bare scalp its shine.
        case HairStyle::Bald: {
            p.setPen(Qt::NoPen);
            p.setBrush(look.hair);
            p.drawEllipse(QPointF(-42, -10), 10, 18);
            p.drawEllipse(QPointF(42, -10), 10, 18);
            p.setBrush(QColor(255, 255, 255, 90));
            p.drawEllipse(QPointF(-12, -36), 12, 6);
            break;
        }
    }

    // Face by mood.
    const QPen line(ink::kLine, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(line);
    // Moods are handled in pairs that share their eyes and differ in the mouth. Brows are drawn
    // for Smile and Solemn alone.
    switch (look.mood) {
        case Mood::Astonished:
        case Mood::Gasp: {
            // Pale with shock: vertical lines on the forehead.
            p.setPen(QPen(QColor(90, 110, 200, 160), 2.6, Qt::SolidLine, Qt::RoundCap));
            for (int i = -2; i <= 2; ++i) {
                p.drawLine(QPointF(i * 9, -30 + std::abs(i) * 3), QPointF(i * 9, -14));
            }
            p.setPen(line);
            p.setBrush(Qt::white);
            // Astonished has the larger eyes, but the pupils keep a radius of 3 in both cases, so
            // more white around them makes the stronger shock.
            const double r = look.mood == Mood::Astonished ? 13 : 10;
            p.drawEllipse(QPointF(-18, 4), r, r * 1.15);
            p.drawEllipse(QPointF(18, 4), r, r * 1.15);
            p.setBrush(ink::kLine);
            p.drawEllipse(QPointF(-18, 5), 3, 3);
            p.drawEllipse(QPointF(18, 5), 3, 3);
            p.setBrush(QColor(130, 36, 50));
            if (look.mood == Mood::Astonished) {
                p.drawPath(SmoothClosed({{-10, 28}, {10, 28}, {13, 42}, {0, 50}, {-13, 42}}));
            } else {
                p.drawEllipse(QPointF(0, 36), 6, 7);
            }
            break;
        }
        case Mood::Cheer:
        case Mood::Closed: {
            // Qt fills open paths as if they were closed, so the brush has to be off or the eye
            // arcs would become solid shapes.
            p.setBrush(Qt::NoBrush);
            QPainterPath eyes;
            eyes.moveTo(-28, 8);
            eyes.quadTo(-18, -4, -8, 8);
            eyes.moveTo(8, 8);
            eyes.quadTo(18, -4, 28, 8);
            p.drawPath(eyes);
            if (look.mood == Mood::Cheer) {
                p.setBrush(QColor(130, 36, 50));
                p.drawPath(SmoothClosed({{-12, 26}, {12, 26}, {8, 40}, {0, 43}, {-8, 40}}));
            } else {
                QPainterPath mouth;
                mouth.moveTo(-9, 30);
                mouth.quadTo(0, 37, 9, 30);
                p.drawPath(mouth);
            }
            break;
        }
        case Mood::Smile:
        case Mood::Solemn: {
            p.setBrush(ink::kLine);
            p.drawEllipse(QPointF(-18, 4), 4, 6);
            p.drawEllipse(QPointF(18, 4), 4, 6);
            // Turned off again after the pupils, since the mouth is an open path and would
            // otherwise be filled.
            p.setBrush(Qt::NoBrush);
            QPainterPath mouth;
            if (look.mood == Mood::Smile) {
                mouth.moveTo(-10, 30);
                mouth.quadTo(0, 38, 10, 30);
            } else {
                mouth.moveTo(-8, 33);
                mouth.lineTo(8, 33);
            }
            p.drawPath(mouth);
            QPainterPath brows;
            brows.moveTo(-28, -12);
            brows.lineTo(-10, -14);
            brows.moveTo(10, -14);
            brows.lineTo(28, -12);
            p.setPen(QPen(look.hair.darker(130), 3.4, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(brows);
            break;
        }
    }
    p.setPen(QPen(look.skin.darker(135), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 14), QPointF(-2, 20));
    if (look.moustache) {
        const QPainterPath m = SmoothClosed(
            {{0, 20}, {14, 21}, {26, 27}, {14, 28}, {0, 25}, {-14, 28}, {-26, 27}, {-14, 21}});
        Outlined(p, m, look.hair, 1.8);
    }
    // The lenses are mostly transparent, so the eyes painted before them stay visible. The bridge
    // runs from -5 to 5, exactly between the inner edges of two lenses centred at 18 with a half
    // width of 13.
    if (look.glasses) {
        p.setPen(QPen(ink::kLine, 2.2));
        p.setBrush(QColor(200, 230, 255, 70));
        p.drawEllipse(QPointF(-18, 4), 13, 11);
        p.drawEllipse(QPointF(18, 4), 13, 11);
        p.drawLine(QPointF(-5, 2), QPointF(5, 2));
    }
}

// Follows the same back to front order as DrawHeroine but builds the outfit from Look, with no
// skirt or back hair. The overalls flag is tested before suit, so a look with both wears overalls,
// and the sash appears just with a suit.
void DrawPerson(QPainter& p, const Pose& pose, const Look& look) {
    TorsoShape shape;
    shape.shoulder = 64;
    shape.chest = 54;
    shape.waist = 46;
    shape.hip = 48;
    const TorsoFrame frame(pose.neck, pose.pelvis);
    Clothes c;
    c.torso = look.top;
    c.sleeve = look.top;
    c.sleeveLength = 1.0;
    c.legs = look.bottom;
    c.legCover = 1.0;
    c.boots = look.shoes;
    c.bootHeight = 0.12;
    // With overalls the colours change roles: top becomes the overalls and their legs, accent the
    // shirt and its short sleeves, and bottom goes unused.
    if (look.overalls) {
        c.sleeve = look.accent;
        c.sleeveLength = 0.4;
        c.legs = look.top;
    }
    for (int side = 0; side < 2; ++side) {
        if (pose.armBehind[side]) {
            DrawArm(p, frame.Shoulder(side, shape), pose.elbow[side], pose.hand[side], c, false);
        }
    }
    const QPointF headBase = pose.head + QTransform().rotate(pose.headTilt).map(QPointF(0, 40));
    Outlined(p, Capsule(headBase, pose.neck, 34, 36), look.skin.darker(108), kLine);

    const double l = frame.Length();
    const QPainterPath world = frame.Transform().map(frame.Path(shape));
    QPainterPath body = world;
    for (int side = 0; side < 2; ++side) {
        body = body.united(LegPath(frame.Hip(side, shape), pose.knee[side], pose.foot[side]));
    }
    body = body.simplified();
    // The base fill is cloth, not skin as for the heroine, because these figures are clothed from
    // neck to foot. The overalls use the shirt colour, which the bib then partly covers.
    Outlined(p, body, look.overalls ? look.accent : look.top, kLine);
    for (int side = 0; side < 2; ++side) {
        DressLeg(p, frame.Hip(side, shape), pose.knee[side], pose.foot[side], c, false,
                 side == 0 ? -1.0 : 1.0);
    }
    const auto fill = [&](const QPainterPath& band, const QBrush& brush) {
        FillLocal(p, frame, world, band, brush);
    };
    const auto shade = [&](const QColor& colour) {
        return LinearGradient(
            QPointF(-70, 0), QPointF(70, 0),
            {{0.0, colour.darker(125)}, {0.35, colour.lighter(108)}, {1.0, colour.darker(115)}});
    };
    if (look.overalls) {
        fill(Band(-80, -20, 80, l + 40), shade(look.accent));
        QPainterPath bib;
        bib.moveTo(-34, 0.3 * l);
        bib.lineTo(34, 0.3 * l);
        bib.lineTo(80, 0.55 * l);
        bib.lineTo(80, l + 40);
        bib.lineTo(-80, l + 40);
        bib.lineTo(-80, 0.55 * l);
        bib.closeSubpath();
        fill(bib, shade(look.top));
        // The straps end at 0.32 of the length, just below the bib's top edge at 0.3, so they
        // connect to it.
        fill(Band(-40, -10, -28, 0.32 * l), look.top);
        fill(Band(28, -10, 40, 0.32 * l), look.top);
        fill(Band(-20, 0.4 * l, 20, 0.55 * l), look.top.darker(115));
        p.setPen(QPen(look.top.darker(150), 2));
        p.setBrush(Qt::NoBrush);
        // The pocket's outline is stroked separately because FillLocal paints without a pen. It
        // repeats the corners of the fill above, and the two have to match.
        p.drawPath(frame.Transform().map(Band(-20, 0.4 * l, 20, 0.55 * l)));
    } else if (look.suit) {
        fill(Band(-80, -20, 80, l + 40), shade(look.top));
        QPainterPath shirt;
        shirt.moveTo(-22, -8);
        // The point of the shirt front lies at 0.42 of the length and the tie ends just above it
        // at 0.4. The lapel lines run on to meet at 0.55, where the jacket appears to close.
        shirt.lineTo(0, 0.42 * l);
        shirt.lineTo(22, -8);
        shirt.closeSubpath();
        fill(shirt, QColor(250, 250, 252));
        QPainterPath tie;
        tie.moveTo(-5, 2);
        tie.lineTo(5, 2);
        tie.lineTo(7, 0.34 * l);
        tie.lineTo(0, 0.4 * l);
        tie.lineTo(-7, 0.34 * l);
        tie.closeSubpath();
        fill(tie, QColor(180, 30, 40));
        p.setPen(QPen(look.top.darker(160), 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(frame.Transform().map(SmoothOpen({{-22, -8}, {-14, 0.3 * l}, {0, 0.55 * l}})));
        p.drawPath(frame.Transform().map(SmoothOpen({{22, -8}, {14, 0.3 * l}, {0, 0.55 * l}})));
        if (look.sash) {
            QPainterPath sash;
            // Runs from one shoulder to the opposite hip and is painted after the lapels, so it
            // covers them. Its ends reach beyond the body and are trimmed by the torso clip.
            sash.moveTo(-70, 10);
            sash.lineTo(-40, 0);
            sash.lineTo(80, 0.62 * l);
            sash.lineTo(80, 0.8 * l);
            sash.closeSubpath();
            fill(sash, look.accent);
            fill(Ellipse(QPointF(30, 0.52 * l), 14, 14), ink::kGold);
        }
    } else {
        fill(Band(-80, -20, 80, l + 40), shade(look.top));
        fill(Band(-24, -10, 24, 8), look.accent);
    }
    p.setPen(QPen(ink::kLine, kLine, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Repeats the contour over the finished clothes, as in DrawHeroine, and before the shoes so
    // that they cover its lower ends.
    p.drawPath(body);
    for (int side = 0; side < 2; ++side) {
        DrawBoot(p, pose.knee[side], pose.foot[side], c, side == 0 ? -1.0 : 1.0);
    }
    for (int side = 0; side < 2; ++side) {
        if (!pose.armBehind[side] && !pose.armOverFace[side]) {
            DrawArm(p, frame.Shoulder(side, shape), pose.elbow[side], pose.hand[side], c, false);
        }
    }
    // The head goes on after the front arms, so a raised hand is hidden by it unless armOverFace
    // moves that arm to the last loop.
    p.save();
    p.translate(pose.head);
    p.rotate(pose.headTilt);
    DrawPersonHead(p, look);
    p.restore();
    for (int side = 0; side < 2; ++side) {
        if (pose.armOverFace[side]) {
            DrawArm(p, frame.Shoulder(side, shape), pose.elbow[side], pose.hand[side], c, false);
        }
    }
}

}  // namespace datagen::scene
