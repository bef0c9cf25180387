#pragma once
// Crisp rasterising of layered vector shapes. Every craft is drawn once as polygons and ellipses
// with its nose up, turned to its heading and sampled without antialiasing: the sixteen headings
// are the same craft, and no blended edge pixel can creep towards the mask colour.

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace datagen {

// Three steps of one colour; the light comes from the top left of the screen, whatever the
// heading, so the upper-left rim of a part is lit and its lower-right rim is in shadow.
struct Tone {
    QRgb light;
    QRgb base;
    QRgb dark;
};

inline Tone FlatTone(QRgb colour) {
    return {colour, colour, colour};
}

struct Shape {
    std::vector<QPointF> polygon;  // empty for an ellipse
    QPointF centre;                // ellipse centre; its axes run along the craft
    double rx = 0.0;
    double ry = 0.0;
    int tone = 0;
    // A pixel shared by several parts takes the part with the most coverage times weight, so a
    // one-pixel canopy or muzzle is not swallowed by the hull around it.
    int weight = 1;
    // A raised part also gets its lit and shaded rim where it meets the parts drawn before it.
    bool raised = false;
};

// Coordinates are pixels relative to the picture centre, x right and y down; the nose points up.
struct Design {
    std::vector<Tone> tones;
    std::vector<Shape> shapes;  // later shapes cover earlier ones

    Shape& Polygon(std::initializer_list<QPointF> points, int tone, int weight = 1);
    // A polygon symmetric about the craft's axis from its right half, listed from nose to tail.
    Shape& Mirrored(std::initializer_list<QPointF> rightHalf, int tone, int weight = 1);
    // A part that exists on both sides of the axis, given as its right-hand copy.
    void Twin(std::initializer_list<QPointF> right, int tone, int weight = 1);
    Shape& Ellipse(double cx, double cy, double rx, double ry, int tone, int weight = 1);
    Shape& Rect(double left, double top, double width, double height, int tone, int weight = 1);
    // The same rectangle on both sides of the axis (left given for the right-hand copy).
    void RectPair(double left, double top, double width, double height, int tone, int weight = 1);
};

struct RenderOptions {
    bool shade = true;           // lit upper-left rim, shaded lower-right rim
    bool dropLonePixels = true;  // an opaque pixel without any opaque neighbour is noise
    bool fillHoles = true;       // a gap enclosed by the hull would let the star field through
};

// Renders design turned clockwise by heading x 22.5 degrees about the picture centre on a
// picture filled with mask. Heading h + 4 is exactly heading h turned by a quarter: the sample
// grid maps onto itself under a quarter turn.
QImage RenderDesign(const Design& design, int width, int height, int heading, QRgb mask,
                    const RenderOptions& options = {});

// Moves a colour away from the mask colour so that it keeps at least minDistance (RGB distance),
// so no visible pixel reads as a hole or a halo.
QRgb KeepAwayFromMask(QRgb colour, QRgb mask, double minDistance = 72.0);
double ColourDistance(QRgb a, QRgb b);

// A small deterministic generator for the scattered details (sparks, smoke lumps).
class DetailRandom {
  public:
    explicit DetailRandom(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t NextWord();
    double NextUnit();  // 0 <= value < 1
    double Between(double low, double high) { return low + (high - low) * NextUnit(); }

  private:
    uint32_t state_;
};

}  // namespace datagen
