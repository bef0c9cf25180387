/*
 * Builds gradients and outline paths and paints small effects that the picture painters combine.
 * The path builders return geometry and leave the painter alone, while the painting functions draw
 * at once in the painter's current coordinates. They overwrite pen and brush without putting them
 * back, so callers set their own before drawing again. Glow lies under Sparkle and MusicNote, and
 * Sparkle in turn serves StarField.
 */
#include "datagen/scene_art.h"

#include <QLineF>
#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

namespace datagen::scene {

// Alpha is interpolated too. Keep t in 0..1: outside it a channel can leave 0..255, which makes
// the QColor invalid. From 40 to 12 at t = 1/3 gives 30.67, rounded to 31.
QColor Mix(const QColor& a, const QColor& b, double t) {
    const auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QColor WithAlpha(const QColor& c, int alpha) {
    QColor result = c;
    result.setAlpha(alpha);
    return result;
}

QLinearGradient LinearGradient(QPointF from, QPointF to, Stops stops) {
    QLinearGradient g(from, to);
    // Positions run from 0 to 1. Qt's default pad spread continues the end colours beyond both
    // ends, so a shape may be larger than its gradient.
    for (const auto& [at, colour] : stops) {
        g.setColorAt(at, colour);
    }
    return g;
}

QRadialGradient RadialGradient(QPointF centre, double radius, Stops stops) {
    QRadialGradient g(centre, radius);
    for (const auto& [at, colour] : stops) {
        g.setColorAt(at, colour);
    }
    return g;
}

void Outlined(QPainter& p, const QPainterPath& path, const QBrush& fill, double lineWidth,
              const QColor& line) {
    p.setBrush(fill);
    // A QPen of width 0 is a cosmetic one-pixel line in Qt, so having no outline takes NoPen.
    if (lineWidth > 0.0) {
        p.setPen(QPen(line, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        p.setPen(Qt::NoPen);
    }
    p.drawPath(path);
}

QPainterPath Capsule(QPointF a, QPointF b, double widthA, double widthB) {
    const QLineF axis(a, b);
    QPainterPath path;
    // Coinciding points give no direction and would divide by zero, so the result is a circle of
    // widthA; widthB is ignored.
    if (axis.length() < 1e-6) {
        path.addEllipse(a, widthA / 2, widthA / 2);
        return path;
    }
    const QPointF dir = (b - a) / axis.length();
    const QPointF normal(-dir.y(), dir.x());
    const double ra = widthA / 2;
    const double rb = widthB / 2;
    // arcTo counts angles counter-clockwise from three o'clock while y grows downward, hence the
    // negated y. For an axis pointing right the normal is (0, 1) and the angle -90, so the half
    // turn passes round the far side of b.
    const double angle = std::atan2(-normal.y(), normal.x()) * 180.0 / M_PI;
    // Side a-to-b, half circle around b, side back, half circle around a.
    path.moveTo(a + normal * ra);
    path.lineTo(b + normal * rb);
    path.arcTo(QRectF(b.x() - rb, b.y() - rb, 2 * rb, 2 * rb), angle, 180);
    path.lineTo(a - normal * ra);
    path.arcTo(QRectF(a.x() - ra, a.y() - ra, 2 * ra, 2 * ra), angle + 180, 180);
    path.closeSubpath();
    return path;
}

QPainterPath Ellipse(QPointF centre, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

namespace {

// Adds one cubic segment per pair of neighbours, passing through the points themselves. A closed
// curve wraps its indices; an open one repeats its end points as missing neighbours. At least one
// point is required.
void AddCatmullRom(QPainterPath& path, const std::vector<QPointF>& pts, bool closed) {
    const int n = static_cast<int>(pts.size());
    const auto at = [&](int i) {
        if (closed) {
            // The remainder of a negative int is negative in C++, so n is added first: with n = 4,
            // index -1 becomes 3 and 5 becomes 1.
            return pts[static_cast<size_t>(((i % n) + n) % n)];
        }
        return pts[static_cast<size_t>(std::clamp(i, 0, n - 1))];
    };
    path.moveTo(at(0));
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const QPointF p0 = at(i - 1);
        const QPointF p1 = at(i);
        const QPointF p2 = at(i + 1);
        const QPointF p3 = at(i + 2);
        // The tangent at a point is half the vector between its neighbours and a Bezier handle is
        // a third of that, hence the sixth. An open curve through (0,0), (6,0), (12,6) starts with
        // handles (1,0) and (4,-1).
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    if (closed) {
        path.closeSubpath();
    }
}

}  // namespace

QPainterPath SmoothClosed(std::initializer_list<QPointF> points) {
    QPainterPath path;
    AddCatmullRom(path, std::vector<QPointF>(points), true);
    return path;
}

QPainterPath SmoothOpen(std::initializer_list<QPointF> points) {
    QPainterPath path;
    AddCatmullRom(path, std::vector<QPointF>(points), false);
    return path;
}

void Glow(QPainter& p, QPointF centre, double radius, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(RadialGradient(centre, radius,
                              {{0.0, colour},
                               {0.4, WithAlpha(colour, colour.alpha() / 3)},
                               {1.0, WithAlpha(colour, 0)}}));
    p.drawEllipse(centre, radius, radius);
}

void Sparkle(QPainter& p, QPointF centre, double radius, const QColor& colour) {
    const double w = radius * 0.22;
    QPainterPath star;
    star.moveTo(centre + QPointF(0, -radius));
    star.quadTo(centre + QPointF(w, -w), centre + QPointF(radius, 0));
    star.quadTo(centre + QPointF(w, w), centre + QPointF(0, radius));
    star.quadTo(centre + QPointF(-w, w), centre + QPointF(-radius, 0));
    star.quadTo(centre + QPointF(-w, -w), centre + QPointF(0, -radius));
    // The glow goes under the star and changes pen and brush, so both are set after it.
    Glow(p, centre, radius * 0.9, WithAlpha(colour, colour.alpha() / 2));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(star);
}

void StarField(QPainter& p, const QRectF& area, int count, uint32_t seed, double maxRadius) {
    Lcg rng(seed);
    p.setPen(Qt::NoPen);
    // A star takes four random draws whichever branch it enters, so changing the look of one kind
    // does not move the others. About 7 in 100 become sparkles.
    for (int i = 0; i < count; ++i) {
        const QPointF at(rng.Range(area.left(), area.right()),
                         rng.Range(area.top(), area.bottom()));
        const double size = rng.Unit();
        const int alpha = 90 + rng.Below(166);
        if (size > 0.93) {
            Sparkle(p, at, maxRadius * (1.5 + size), QColor(255, 250, 230, alpha));
        } else {
            p.setBrush(QColor(255, 255, 255, alpha));
            const double r = 0.5 + size * maxRadius * 0.5;
            p.drawEllipse(at, r, r);
        }
    }
}

void MusicNote(QPainter& p, QPointF head, double size, const QColor& colour, bool pair) {
    const double rx = size * 0.32;
    const double ry = size * 0.23;
    const QPen line(ink::kLine, std::max(1.0, size * 0.07), Qt::SolidLine, Qt::RoundCap,
                    Qt::RoundJoin);
    QPainterPath note;
    const auto addHead = [&](QPointF at) {
        QPainterPath h;
        h.addEllipse(QPointF(0, 0), rx, ry);
        // QTransform applies the last call first: the head turns about its own centre, then moves
        // into place.
        QTransform t;
        t.translate(at.x(), at.y());
        t.rotate(-25);
        note.addPath(t.map(h));
        const QPointF stemFoot = at + QPointF(rx * 0.85, -ry * 0.4);
        note.addRect(QRectF(stemFoot.x() - size * 0.05, stemFoot.y() - size, size * 0.1, size));
    };
    addHead(head);
    if (pair) {
        const QPointF second = head + QPointF(size * 0.8, -size * 0.15);
        addHead(second);
        const QPointF a = head + QPointF(rx * 0.85 - size * 0.05, -ry * 0.4 - size);
        const QPointF b = second + QPointF(rx * 0.85 + size * 0.05, -ry * 0.4 - size);
        QPainterPath beam;
        beam.moveTo(a);
        beam.lineTo(b);
        beam.lineTo(b + QPointF(0, size * 0.2));
        beam.lineTo(a + QPointF(0, size * 0.2));
        beam.closeSubpath();
        note.addPath(beam);
    } else {
        const QPointF top = head + QPointF(rx * 0.85, -ry * 0.4 - size);
        QPainterPath flag;
        flag.moveTo(top);
        flag.cubicTo(top + QPointF(size * 0.1, size * 0.25), top + QPointF(size * 0.5, size * 0.3),
                     top + QPointF(size * 0.35, size * 0.7));
        flag.cubicTo(top + QPointF(size * 0.4, size * 0.4), top + QPointF(size * 0.1, size * 0.35),
                     top + QPointF(0, size * 0.3));
        flag.closeSubpath();
        note.addPath(flag);
    }
    // Must be set before simplified(), which merges by the fill rule; with odd-even filling the
    // overlaps of head, stem and beam would turn into holes.
    note.setFillRule(Qt::WindingFill);
    const QPainterPath simple = note.simplified();
    Glow(p, head + QPointF(size * 0.2, -size * 0.4), size * 1.1, WithAlpha(colour, 70));
    p.setPen(line);
    p.setBrush(colour);
    p.drawPath(simple);
}

void SweatDrop(QPainter& p, QPointF centre, double size) {
    QPainterPath drop;
    drop.moveTo(centre + QPointF(0, -size));
    drop.cubicTo(centre + QPointF(size * 0.2, -size * 0.4), centre + QPointF(size * 0.6, 0),
                 centre + QPointF(size * 0.5, size * 0.35));
    drop.cubicTo(centre + QPointF(size * 0.35, size * 0.75),
                 centre + QPointF(-size * 0.35, size * 0.75),
                 centre + QPointF(-size * 0.5, size * 0.35));
    drop.cubicTo(centre + QPointF(-size * 0.6, 0), centre + QPointF(-size * 0.2, -size * 0.4),
                 centre + QPointF(0, -size));
    Outlined(p, drop, QColor(190, 230, 255), std::max(1.0, size * 0.12), QColor(60, 110, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(centre + QPointF(-size * 0.18, size * 0.2), size * 0.12, size * 0.18);
}

void CaptionShade(QPainter& p, double width, double fadeTop, double solidTop, double bottom,
                  int alpha) {
    const double span = bottom - fadeTop;
    // Where the shade reaches full strength, as a fraction of the span, so bottom must lie below
    // fadeTop. For 330, 392 and 453 this is 62 / 123 = 0.50; the middle stop then falls near y =
    // 364 with a third of the alpha.
    const double solidAt = (solidTop - fadeTop) / span;
    p.setPen(Qt::NoPen);
    p.setBrush(LinearGradient(QPointF(0, fadeTop), QPointF(0, bottom),
                              {{0.0, QColor(4, 4, 12, 0)},
                               {solidAt * 0.55, QColor(4, 4, 12, alpha / 3)},
                               {solidAt, QColor(4, 4, 12, alpha)},
                               {1.0, QColor(4, 4, 12, alpha)}}));
    p.drawRect(QRectF(0, fadeTop, width, span));
}

}  // namespace datagen::scene
