#include "datagen/sprite_raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace datagen {

namespace {

// 4 x 4 samples per pixel at offsets symmetric about the pixel centre.
constexpr int kSamples = 4;

bool InsidePolygon(const std::vector<QPointF>& poly, double x, double y) {
    bool inside = false;
    const size_t n = poly.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const QPointF& a = poly[i];
        const QPointF& b = poly[j];
        if ((a.y() > y) != (b.y() > y)) {
            const double crossX = a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
            if (x < crossX) {
                inside = !inside;
            }
        }
    }
    return inside;
}

bool InsideShape(const Shape& shape, double x, double y) {
    if (shape.polygon.empty()) {
        const double dx = (x - shape.centre.x()) / shape.rx;
        const double dy = (y - shape.centre.y()) / shape.ry;
        return dx * dx + dy * dy <= 1.0;
    }
    return InsidePolygon(shape.polygon, x, y);
}

// Screen point back into the craft's frame: undo the clockwise turn by heading x 22.5 degrees.
// Quarter turns are done by swapping coordinates so they stay exact.
QPointF ToCraftFrame(double x, double y, int heading) {
    for (int q = 0; q < heading / 4; ++q) {
        const double t = x;
        x = y;
        y = -t;
    }
    const int fine = heading % 4;
    if (fine == 0) {
        return {x, y};
    }
    const double angle = fine * std::numbers::pi / 8.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {x * c + y * s, -x * s + y * c};
}

QRgb Rgb(int r, int g, int b) {
    return qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

}  // namespace

Shape& Design::Polygon(std::initializer_list<QPointF> points, int tone, int weight) {
    Shape shape;
    shape.polygon.assign(points.begin(), points.end());
    shape.tone = tone;
    shape.weight = weight;
    shapes.push_back(shape);
    return shapes.back();
}

Shape& Design::Mirrored(std::initializer_list<QPointF> rightHalf, int tone, int weight) {
    Shape shape;
    shape.polygon.assign(rightHalf.begin(), rightHalf.end());
    for (auto it = std::rbegin(rightHalf); it != std::rend(rightHalf); ++it) {
        if (it->x() != 0.0) {
            shape.polygon.emplace_back(-it->x(), it->y());
        }
    }
    shape.tone = tone;
    shape.weight = weight;
    shapes.push_back(shape);
    return shapes.back();
}

void Design::Twin(std::initializer_list<QPointF> right, int tone, int weight) {
    Polygon(right, tone, weight);
    Shape& left = Polygon(right, tone, weight);
    for (QPointF& p : left.polygon) {
        p.setX(-p.x());
    }
}

Shape& Design::Ellipse(double cx, double cy, double rx, double ry, int tone, int weight) {
    Shape shape;
    shape.centre = QPointF(cx, cy);
    shape.rx = rx;
    shape.ry = ry;
    shape.tone = tone;
    shape.weight = weight;
    shapes.push_back(shape);
    return shapes.back();
}

Shape& Design::Rect(double left, double top, double width, double height, int tone, int weight) {
    return Polygon(
        {{left, top}, {left + width, top}, {left + width, top + height}, {left, top + height}},
        tone, weight);
}

void Design::RectPair(double left, double top, double width, double height, int tone, int weight) {
    Rect(left, top, width, height, tone, weight);
    Rect(-left - width, top, width, height, tone, weight);
}

QImage RenderDesign(const Design& design, int width, int height, int heading, QRgb mask,
                    const RenderOptions& options) {
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    const int shapeCount = static_cast<int>(design.shapes.size());
    std::vector<int> shapeAt(static_cast<size_t>(width * height), -1);
    std::vector<int> counts(static_cast<size_t>(shapeCount));

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::fill(counts.begin(), counts.end(), 0);
            int covered = 0;
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    const double sx = x + (i + 0.5) / kSamples - cx;
                    const double sy = y + (j + 0.5) / kSamples - cy;
                    const QPointF p = ToCraftFrame(sx, sy, heading);
                    for (int s = shapeCount - 1; s >= 0; --s) {
                        if (InsideShape(design.shapes[static_cast<size_t>(s)], p.x(), p.y())) {
                            ++counts[static_cast<size_t>(s)];
                            ++covered;
                            break;
                        }
                    }
                }
            }
            // Half a pixel or more covered makes the pixel opaque: no partial edges.
            if (covered * 2 < kSamples * kSamples) {
                continue;
            }
            int best = -1;
            int bestScore = 0;
            for (int s = 0; s < shapeCount; ++s) {
                const int score =
                    counts[static_cast<size_t>(s)] * design.shapes[static_cast<size_t>(s)].weight;
                if (score > 0 && score >= bestScore) {
                    best = s;
                    bestScore = score;
                }
            }
            shapeAt[static_cast<size_t>(y * width + x)] = best;
        }
    }

    auto shapeOf = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return -1;
        }
        return shapeAt[static_cast<size_t>(y * width + x)];
    };

    if (options.dropLonePixels) {
        std::vector<int> kept = shapeAt;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (shapeOf(x, y) < 0) {
                    continue;
                }
                bool hasNeighbour = false;
                for (int dy = -1; dy <= 1 && !hasNeighbour; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx != 0 || dy != 0) && shapeOf(x + dx, y + dy) >= 0) {
                            hasNeighbour = true;
                            break;
                        }
                    }
                }
                if (!hasNeighbour) {
                    kept[static_cast<size_t>(y * width + x)] = -1;
                }
            }
        }
        shapeAt = kept;
    }

    if (options.fillHoles) {
        // Empty pixels that the outside cannot reach through empty pixels (4-connected) take
        // the part of a neighbour.
        std::vector<bool> outside(shapeAt.size(), false);
        std::vector<std::pair<int, int>> pending;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
                    pending.emplace_back(x, y);
                }
            }
        }
        while (!pending.empty()) {
            const auto [x, y] = pending.back();
            pending.pop_back();
            if (x < 0 || y < 0 || x >= width || y >= height || shapeOf(x, y) >= 0 ||
                outside[static_cast<size_t>(y * width + x)]) {
                continue;
            }
            outside[static_cast<size_t>(y * width + x)] = true;
            pending.emplace_back(x + 1, y);
            pending.emplace_back(x - 1, y);
            pending.emplace_back(x, y + 1);
            pending.emplace_back(x, y - 1);
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t at = static_cast<size_t>(y * width + x);
                if (shapeAt[at] >= 0 || outside[at]) {
                    continue;
                }
                for (const auto& [nx, ny] : {std::pair{x, y - 1}, std::pair{x - 1, y},
                                             std::pair{x + 1, y}, std::pair{x, y + 1}}) {
                    if (shapeOf(nx, ny) >= 0) {
                        shapeAt[at] = shapeOf(nx, ny);
                        break;
                    }
                }
            }
        }
    }

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(mask);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int index = shapeOf(x, y);
            if (index < 0) {
                continue;
            }
            const Shape& shape = design.shapes[static_cast<size_t>(index)];
            // Below this part: empty space, or for a raised part anything drawn before it.
            auto below = [&](int nx, int ny) {
                const int other = shapeOf(nx, ny);
                return other < 0 || (shape.raised && other < index);
            };
            const Tone& t = design.tones[static_cast<size_t>(shape.tone)];
            QRgb colour = t.base;
            if (options.shade) {
                if (below(x, y - 1) || below(x - 1, y)) {
                    colour = t.light;
                } else if (below(x, y + 1) || below(x + 1, y)) {
                    colour = t.dark;
                }
            }
            image.setPixel(x, y, KeepAwayFromMask(colour, mask));
        }
    }
    return image;
}

double ColourDistance(QRgb a, QRgb b) {
    const double dr = qRed(a) - qRed(b);
    const double dg = qGreen(a) - qGreen(b);
    const double db = qBlue(a) - qBlue(b);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

QRgb KeepAwayFromMask(QRgb colour, QRgb mask, double minDistance) {
    const double distance = ColourDistance(colour, mask);
    if (distance >= minDistance) {
        return qRgb(qRed(colour), qGreen(colour), qBlue(colour));
    }
    // Push along the line from the mask through the colour; a colour equal to the mask goes
    // towards mid grey.
    double dr = qRed(colour) - qRed(mask);
    double dg = qGreen(colour) - qGreen(mask);
    double db = qBlue(colour) - qBlue(mask);
    if (distance == 0.0) {
        dr = 128 - qRed(mask);
        dg = 128 - qGreen(mask);
        db = 128 - qBlue(mask);
    }
    const double length = std::sqrt(dr * dr + dg * dg + db * db);
    const double scale = (minDistance + 1.0) / length;
    return Rgb(qRed(mask) + static_cast<int>(std::lround(dr * scale)),
               qGreen(mask) + static_cast<int>(std::lround(dg * scale)),
               qBlue(mask) + static_cast<int>(std::lround(db * scale)));
}

uint32_t DetailRandom::NextWord() {
    // xorshift32: small, fixed and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

double DetailRandom::NextUnit() {
    return (NextWord() >> 8) / static_cast<double>(1u << 24);
}

}  // namespace datagen
