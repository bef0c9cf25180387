#pragma once
// Painting helpers shared by the story pictures: one palette, one line weight, a few effects.
// Everything is deterministic: randomness comes from a seeded Lcg, never from the clock.

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace datagen::scene {

// The story's recurring colours.
namespace ink {
inline const QColor kLine(58, 36, 32);  // outlines of people and props
inline const QColor kSkin(255, 228, 210);
inline const QColor kSkinShade(244, 190, 166);
inline const QColor kBlush(255, 120, 120, 90);
inline const QColor kHair(226, 86, 42);
inline const QColor kHairLight(255, 150, 86);
inline const QColor kHairDark(160, 48, 26);
inline const QColor kIris(38, 170, 96);
inline const QColor kIrisDark(16, 92, 56);
inline const QColor kNavy(30, 44, 92);
inline const QColor kNavyLight(52, 74, 136);
inline const QColor kStripe(242, 244, 250);
inline const QColor kGold(246, 196, 64);
inline const QColor kGoldDark(176, 120, 24);
}  // namespace ink

// A small linear congruential generator: the same seed gives the same picture on every run.
class Lcg {
  public:
    explicit Lcg(uint32_t seed) : state_(seed) {}
    uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next()) / 16777216.0; }
    double Range(double low, double high) { return low + (high - low) * Unit(); }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

  private:
    uint32_t state_;
};

QColor Mix(const QColor& a, const QColor& b, double t);
QColor WithAlpha(const QColor& c, int alpha);

using Stops = std::initializer_list<std::pair<double, QColor>>;
QLinearGradient LinearGradient(QPointF from, QPointF to, Stops stops);
QRadialGradient RadialGradient(QPointF centre, double radius, Stops stops);

// Fills a shape and strokes its outline with the character line colour.
void Outlined(QPainter& p, const QPainterPath& path, const QBrush& fill, double lineWidth,
              const QColor& line = ink::kLine);
// A capsule between two points with the given widths at each end: limbs, tails, poles.
QPainterPath Capsule(QPointF a, QPointF b, double widthA, double widthB);
QPainterPath Ellipse(QPointF centre, double rx, double ry);
// A closed smooth curve through the points (Catmull-Rom converted to cubic segments).
QPainterPath SmoothClosed(std::initializer_list<QPointF> points);
QPainterPath SmoothOpen(std::initializer_list<QPointF> points);

// Soft light: a radial glow that fades to nothing.
void Glow(QPainter& p, QPointF centre, double radius, const QColor& colour);
// A four-pointed sparkle.
void Sparkle(QPainter& p, QPointF centre, double radius, const QColor& colour);
void StarField(QPainter& p, const QRectF& area, int count, uint32_t seed, double maxRadius);
void MusicNote(QPainter& p, QPointF head, double size, const QColor& colour, bool pair);
// A drop of sweat, tip up.
void SweatDrop(QPainter& p, QPointF centre, double size);

// Darkens the rows from fadeTop (untouched) to solidTop (fully darkened) and below, so white
// captions stay readable over the picture.
void CaptionShade(QPainter& p, double width, double fadeTop, double solidTop, double bottom,
                  int alpha = 235);

}  // namespace datagen::scene
