// The sprites of the Data folder. Each craft is one vector design turned through the sixteen
// headings; shots, explosions and the small markers are drawn pixel by pixel. One style for all:
// bold silhouettes with a lit upper-left rim, each kind in its own colours, readable at 1:1 on a
// black star field.
#include <array>
#include <cmath>
#include <numbers>

#include "datagen/common.h"
#include "datagen/datagen.h"
#include "datagen/sprite_catalog.h"
#include "datagen/sprite_raster.h"

namespace datagen {

namespace {

constexpr int kSize = 16;
constexpr int kHeadings = 16;

Tone Ramp(QRgb light, QRgb base, QRgb dark) {
    return {light, base, dark};
}

// ---------------------------------------------------------------------------------------------
// Craft designs, nose up, in pixels from the sprite centre. Everything stays within about 7.6 px
// of the centre so that no heading clips a wing tip.

}  // namespace

// The player's fighter: white hull, light-blue swept wings, cyan canopy.
Design PlayerFighter() {
    Design d;
    d.tones = {
        Ramp(qRgb(255, 255, 255), qRgb(222, 230, 244), qRgb(150, 165, 196)),  // 0 hull
        Ramp(qRgb(170, 210, 255), qRgb(110, 160, 232), qRgb(64, 100, 176)),   // 1 wings
        Ramp(qRgb(150, 250, 255), qRgb(0, 214, 255), qRgb(0, 150, 210)),      // 2 canopy
        FlatTone(qRgb(255, 168, 48)),                                         // 3 engine
        Ramp(qRgb(90, 150, 255), qRgb(50, 100, 230), qRgb(48, 72, 170)),      // 4 wing tips
    };
    d.Mirrored({{0, -2.8}, {7.0, 2.8}, {7.0, 4.8}, {2.5, 4.0}}, 1);
    d.Twin({{5.0, 1.4}, {7.2, 2.8}, {7.2, 5.0}, {5.0, 4.4}}, 4);
    d.Mirrored({{0, -7.7}, {1.3, -4.5}, {2.0, 0}, {2.0, 4.4}, {1.2, 5.4}}, 0);
    d.Mirrored({{0, -4.4}, {1.0, -2.4}, {1.0, 0.2}}, 2, 3);
    d.Rect(-1.0, 4.6, 2.0, 1.4, 3, 2);
    return d;
}

namespace {

// FighterA: a red arrowhead.
Design FighterA() {
    Design d;
    d.tones = {
        Ramp(qRgb(255, 112, 92), qRgb(214, 36, 36), qRgb(132, 24, 30)),  // 0 hull
        FlatTone(qRgb(255, 214, 40)),                                    // 1 cockpit
        FlatTone(qRgb(255, 150, 40)),                                    // 2 engines
    };
    d.Mirrored({{0, -7.6}, {7.0, 6.0}, {2.6, 4.0}, {0, 5.2}}, 0);
    d.Mirrored({{0, -3.6}, {1.1, -1.2}, {0, 1.0}}, 1, 3);
    d.RectPair(1.0, 3.6, 1.6, 1.6, 2, 2);
    return d;
}

// FighterB: a heavy fuchsia torpedo bomber, fat fuselage and broad straight purple wings with
// the noses of two orange torpedoes showing ahead of them.
Design FighterB() {
    Design d;
    d.tones = {
        Ramp(qRgb(255, 128, 236), qRgb(204, 52, 192), qRgb(118, 30, 124)),  // 0 fuselage
        Ramp(qRgb(184, 110, 240), qRgb(128, 58, 200), qRgb(80, 32, 132)),   // 1 wings
        Ramp(qRgb(255, 196, 120), qRgb(238, 148, 56), qRgb(166, 94, 40)),   // 2 torpedoes
        FlatTone(qRgb(120, 255, 176)),                                      // 3 canopy
    };
    d.Twin({{5.1, -5.8}, {6.2, -4.4}, {6.2, 1.0}, {4.0, 1.0}, {4.0, -4.4}}, 2);
    d.Mirrored({{0, -2.4}, {7.3, -1.4}, {7.3, 2.4}, {0, 3.4}}, 1);
    d.Mirrored({{0, 3.4}, {3.8, 3.8}, {3.8, 5.6}, {0, 5.6}}, 1);
    d.Mirrored({{0, -7.5}, {1.8, -6.7}, {2.8, -4.0}, {2.8, 4.0}, {1.8, 5.8}}, 0);
    d.Mirrored({{0, -5.6}, {1.1, -4.6}, {1.1, -2.6}, {0, -2.0}}, 3, 3);
    return d;
}

// FighterC: a teal interceptor, a long needle with forward-swept wings and small tail fins.
Design FighterC() {
    Design d;
    d.tones = {
        Ramp(qRgb(140, 255, 236), qRgb(0, 190, 176), qRgb(24, 116, 120)),  // 0 hull
        Ramp(qRgb(96, 224, 210), qRgb(0, 150, 148), qRgb(28, 92, 104)),    // 1 wings
        FlatTone(qRgb(255, 200, 60)),                                      // 2 canopy
    };
    d.Mirrored({{0, 0.4}, {6.8, -2.6}, {7.3, -0.8}, {1.2, 4.0}, {0, 4.0}}, 1);
    d.Mirrored({{0, 2.2}, {3.0, 4.4}, {3.0, 5.4}, {0, 4.6}}, 1);
    d.Mirrored({{0, -7.8}, {1.3, -3.6}, {1.4, 4.2}, {0.8, 5.2}}, 0);
    d.Mirrored({{0, -3.4}, {0.9, -2.2}, {0.9, -0.4}}, 2, 3);
    return d;
}

// Escort: two slim pink hulls with orange noses, joined by an orange wing and a central pod.
Design Escort() {
    Design d;
    d.tones = {
        Ramp(qRgb(255, 176, 214), qRgb(240, 100, 160), qRgb(164, 56, 108)),  // 0 hulls
        Ramp(qRgb(255, 196, 96), qRgb(240, 128, 32), qRgb(164, 80, 28)),     // 1 wing, noses
        FlatTone(qRgb(255, 240, 120)),                                       // 2 pod light
    };
    d.Mirrored({{0, -1.4}, {5.8, -0.2}, {5.8, 2.4}, {0, 2.0}}, 1);
    d.Twin({{3.4, -7.0}, {4.8, -5.0}, {4.8, 4.2}, {4.2, 5.2}, {2.6, 5.2}, {2.0, 4.2}, {2.0, -5.0}},
           0);
    d.Twin({{3.4, -7.0}, {4.6, -5.2}, {2.2, -5.2}}, 1, 2);
    d.Ellipse(0, 0.6, 1.5, 2.4, 0);
    d.Ellipse(0, 0.0, 0.7, 0.9, 2, 3);
    return d;
}

// Boss: a horned dark-blue bat, a round body with broad wings and two gold horns reaching
// forward; it fills the whole sprite so it looks bigger than the fighters.
Design Boss() {
    Design d;
    d.tones = {
        Ramp(qRgb(88, 120, 228), qRgb(36, 58, 166), qRgb(22, 32, 104)),     // 0 body
        Ramp(qRgb(255, 226, 112), qRgb(226, 176, 40), qRgb(150, 104, 24)),  // 1 gold
        FlatTone(qRgb(255, 56, 56)),                                        // 2 eye
        FlatTone(qRgb(255, 150, 40)),                                       // 3 engines
    };
    d.Twin({{1.6, -3.2}, {3.0, -7.0}, {4.4, -6.0}, {4.4, -2.0}, {3.0, -0.6}}, 1);
    d.Mirrored({{0, -0.4}, {7.5, 0.4}, {6.6, 4.2}, {3.6, 3.8}, {2.6, 6.2}, {0, 5.2}}, 0);
    d.Mirrored({{0, -1.2}, {7.5, -0.2}, {7.5, 1.2}, {0, 0.2}}, 1);
    d.Ellipse(0, -0.2, 3.0, 4.6, 0);
    d.Mirrored({{0, -4.2}, {0.7, -3.4}, {0.7, 3.6}, {0, 4.2}}, 1, 2);
    d.Mirrored({{0, -2.6}, {1.3, -1.4}, {0, -0.2}}, 2, 3);
    d.RectPair(1.0, 4.0, 1.4, 1.4, 3, 2);
    return d;
}

// Turret: a dark grey gun platform with a long light barrel and a red sight on the hub.
Design Turret() {
    Design d;
    d.tones = {
        Ramp(qRgb(176, 182, 198), qRgb(116, 122, 138), qRgb(80, 86, 100)),    // 0 base
        Ramp(qRgb(236, 238, 244), qRgb(204, 208, 220), qRgb(140, 146, 160)),  // 1 barrel
        Ramp(qRgb(150, 156, 172), qRgb(92, 98, 114), qRgb(92, 98, 114)),      // 2 hub
        FlatTone(qRgb(255, 64, 48)),                                          // 3 sight
    };
    const double r = 5.0;
    const double k = r * std::tan(std::numbers::pi / 8.0);
    d.Polygon({{-k, -r}, {k, -r}, {r, -k}, {r, k}, {k, r}, {-k, r}, {-r, k}, {-r, -k}}, 0);
    d.Ellipse(0, 0.4, 2.8, 2.8, 2);
    d.Rect(-1.0, -7.7, 2.0, 7.0, 1, 3);
    d.Rect(-1.4, -7.7, 2.8, 1.4, 1, 3);
    d.Ellipse(0, 1.4, 0.9, 0.9, 3, 3);
    return d;
}

// The player's missile: a slim grey body, red nose, fins and an orange flame.
Design Missile() {
    Design d;
    d.tones = {
        Ramp(qRgb(214, 218, 228), qRgb(170, 176, 192), qRgb(110, 116, 134)),  // 0 body
        FlatTone(qRgb(240, 60, 40)),                                          // 1 nose
        Ramp(qRgb(130, 140, 176), qRgb(96, 106, 146), qRgb(70, 78, 112)),     // 2 fins
        FlatTone(qRgb(255, 150, 30)),                                         // 3 flame
        FlatTone(qRgb(255, 230, 80)),                                         // 4 flame core
    };
    d.Mirrored({{0, 2.6}, {1.0, 2.6}, {0, 4.8}}, 3);
    d.Mirrored({{0, 2.6}, {0.5, 2.6}, {0, 4.0}}, 4, 2);
    d.Mirrored({{1.0, 0.4}, {2.5, 2.8}, {1.0, 2.6}}, 2);
    d.Mirrored({{0, -4.4}, {1.0, -4.4}, {1.0, 2.8}}, 0);
    d.Mirrored({{0, -7.0}, {1.0, -4.4}, {0, -4.4}}, 1, 2);
    return d;
}

// ---------------------------------------------------------------------------------------------
// Shots: a streak along the line of flight through the sprite centre.

// Enemy shots: a fat red-orange plasma bolt with a yellow core.
Design EnemyBolt() {
    Design d;
    d.tones = {
        FlatTone(qRgb(190, 28, 28)),   // 0 tail
        FlatTone(qRgb(255, 92, 32)),   // 1 bolt
        FlatTone(qRgb(255, 226, 96)),  // 2 core
    };
    d.Ellipse(0, 1.8, 1.3, 4.6, 0);
    d.Ellipse(0, -1.0, 1.9, 3.6, 1);
    d.Ellipse(0, -1.4, 0.9, 2.4, 2, 3);
    return d;
}

// The player's laser: a long thin cyan beam with a bright head.
Design PlayerBeam() {
    Design d;
    d.tones = {
        FlatTone(qRgb(40, 200, 255)),   // 0 beam
        FlatTone(qRgb(160, 255, 250)),  // 1 head
    };
    d.Rect(-0.8, -6.8, 1.6, 13.6, 0);
    d.Rect(-0.8, -6.8, 1.6, 3.4, 1, 2);
    return d;
}

// Heading h (and h + 8) of a shot uses this file number.
constexpr std::array<int, 8> kShotFileOfHeading = {1, 5, 3, 8, 2, 7, 4, 6};

// ---------------------------------------------------------------------------------------------
// Pictures drawn pixel by pixel. Pixel (x, y) has its centre at (x + 0.5, y + 0.5); the sprite
// centre is (8, 8).

double CentreDistance(int x, int y, double cx = 8.0, double cy = 8.0) {
    return std::hypot(x + 0.5 - cx, y + 0.5 - cy);
}

QImage Blank(QRgb mask, int width = kSize, int height = kSize) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(mask);
    return image;
}

void Put(QImage& image, int x, int y, QRgb colour, QRgb mask) {
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) {
        image.setPixel(x, y, KeepAwayFromMask(colour, mask));
    }
}

// Explosion picture 0..3: a fireball that grows, cools and breaks up into smoke.
QImage Explosion(int stage) {
    struct Look {
        double radius;
        QRgb core;
        QRgb middle;
        QRgb rim;
        double hollow;   // inner part burnt out to smoke below this fraction of the radius
        double breakUp;  // share of pixels lost to gaps
        int sparks;
    };
    static const std::array<Look, 4> kLooks = {{
        {3.6, qRgb(255, 244, 150), qRgb(255, 204, 64), qRgb(255, 128, 32), 0.0, 0.0, 0},
        {5.4, qRgb(255, 226, 96), qRgb(255, 152, 40), qRgb(226, 72, 30), 0.0, 0.05, 4},
        {6.8, qRgb(236, 104, 36), qRgb(200, 64, 28), qRgb(150, 40, 30), 0.35, 0.18, 6},
        {7.6, qRgb(128, 56, 44), qRgb(112, 66, 60), qRgb(92, 60, 60), 0.55, 0.5, 5},
    }};
    const Look& look = kLooks[static_cast<size_t>(stage)];
    const QRgb smoke = stage == 3 ? qRgb(84, 70, 70) : qRgb(120, 52, 40);
    DetailRandom random(101u + static_cast<uint32_t>(stage));
    // A lumpy outline: the radius wobbles with the angle.
    std::array<double, 3> phase{};
    for (double& p : phase) {
        p = random.Between(0.0, 2.0 * std::numbers::pi);
    }
    QImage image = Blank(kMaskWhite);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double d = CentreDistance(x, y);
            const double a = std::atan2(y + 0.5 - 8.0, x + 0.5 - 8.0);
            const double lumps = 0.10 * std::sin(3.0 * a + phase[0]) +
                                 0.07 * std::sin(5.0 * a + phase[1]) +
                                 0.05 * std::sin(7.0 * a + phase[2]);
            // The first flash is nearly round; the cloud gets lumpier as it spreads.
            const double wobble = 1.0 + lumps * (stage == 0 ? 0.3 : 1.0);
            const double t = d / (look.radius * wobble);
            const double gap = random.NextUnit();
            if (t > 1.0 || gap < look.breakUp * t) {
                continue;
            }
            QRgb colour = look.rim;
            if (t < look.hollow) {
                colour = smoke;
            } else if (t < 0.45) {
                colour = look.core;
            } else if (t < 0.75) {
                colour = look.middle;
            }
            Put(image, x, y, colour, kMaskWhite);
        }
    }
    for (int i = 0; i < look.sparks; ++i) {
        const double a = random.Between(0.0, 2.0 * std::numbers::pi);
        const double r = std::min(7.4, look.radius + random.Between(0.5, 2.0));
        const int x = static_cast<int>(std::floor(8.0 + r * std::cos(a)));
        const int y = static_cast<int>(std::floor(8.0 + r * std::sin(a)));
        Put(image, x, y, stage < 3 ? qRgb(255, 220, 80) : qRgb(255, 140, 40), kMaskWhite);
    }
    return image;
}

// Photon torpedo pulse 0..2: a magenta glow, bigger and brighter each step, the last one flared.
QImage Photon(int step) {
    static const std::array<double, 3> kRadius = {2.7, 4.2, 5.6};
    static const std::array<QRgb, 3> kCore = {qRgb(236, 120, 240), qRgb(255, 160, 246),
                                              qRgb(255, 184, 250)};
    static const std::array<QRgb, 3> kMiddle = {qRgb(188, 64, 210), qRgb(230, 90, 236),
                                                qRgb(244, 110, 244)};
    static const std::array<QRgb, 3> kRim = {qRgb(122, 36, 160), qRgb(150, 44, 190),
                                             qRgb(176, 52, 214)};
    const size_t s = static_cast<size_t>(step);
    QImage image = Blank(kMaskWhite);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double t = CentreDistance(x, y) / kRadius[s];
            if (t > 1.0) {
                continue;
            }
            Put(image, x, y, t < 0.4 ? kCore[s] : (t < 0.75 ? kMiddle[s] : kRim[s]), kMaskWhite);
        }
    }
    if (step >= 1) {
        // Flare spikes along the axes, longer on the brightest pulse.
        const int reach = step == 2 ? 8 : 6;
        for (int i = 8 - reach; i < 8 + reach; ++i) {
            for (int k : {7, 8}) {
                if (image.pixel(i, k) == kMaskWhite) {
                    Put(image, i, k, kRim[s], kMaskWhite);
                }
                if (image.pixel(k, i) == kMaskWhite) {
                    Put(image, k, i, kRim[s], kMaskWhite);
                }
            }
        }
    }
    return image;
}

// Lock sight: green corner brackets that frame the 16 x 16 target, with inward ticks.
QImage LockSight() {
    const QRgb green = qRgb(96, 255, 96);
    QImage image = Blank(kMaskBlack);
    for (int i = 0; i < 4; ++i) {
        for (int c : {0, 15}) {
            Put(image, i, c, green, kMaskBlack);
            Put(image, 15 - i, c, green, kMaskBlack);
            Put(image, c, i, green, kMaskBlack);
            Put(image, c, 15 - i, green, kMaskBlack);
        }
    }
    for (int i : {1, 2}) {
        Put(image, 7, i, green, kMaskBlack);
        Put(image, 8, i, green, kMaskBlack);
        Put(image, 7, 15 - i, green, kMaskBlack);
        Put(image, 8, 15 - i, green, kMaskBlack);
        Put(image, i, 7, green, kMaskBlack);
        Put(image, i, 8, green, kMaskBlack);
        Put(image, 15 - i, 7, green, kMaskBlack);
        Put(image, 15 - i, 8, green, kMaskBlack);
    }
    return image;
}

// Rank insignia: a small gold stripe, 7 px wide, in the top rows of the cell only; the half
// stripe is its lower half. The title screen writes the rank title 10 px below the insignia's top
// edge and the side panel writes it just above them, so rows 1..8 cover neither. The panel sets
// them 10 px apart, which leaves 3 px between two stripes.
QImage Insignia(bool full) {
    const QRgb rim = qRgb(150, 104, 44);
    const QRgb gold = qRgb(232, 184, 56);
    const QRgb shine = qRgb(255, 234, 140);
    QImage image = Blank(kMaskBlack);
    const int top = full ? 1 : 5;
    const int bottom = 8;
    const int right = 6;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x <= right; ++x) {
            QRgb colour = gold;
            if (x == 0 || x == right || y == top || y == bottom) {
                colour = rim;
            } else if (x == 1 || y == top + 1) {
                colour = shine;
            }
            Put(image, x, y, colour, kMaskBlack);
        }
    }
    return image;
}

// Smoke puff for headings 0..7: a grey cloud stretched along the trail. Drawn dimmed, so it is
// painted bright.
QImage SmokePuff(int heading) {
    Design d;
    d.tones = {Ramp(qRgb(236, 236, 240), qRgb(188, 188, 196), qRgb(136, 136, 148))};
    // Three soft blobs along the trail, jittered a little so the puffs do not look stamped.
    DetailRandom random(31u + static_cast<uint32_t>(heading));
    for (double along : {-3.4, 0.0, 3.4}) {
        const double r = along == 0.0 ? 3.2 : random.Between(2.3, 2.7);
        d.Ellipse(random.Between(-0.4, 0.4), along + random.Between(-0.3, 0.3), r, r, 0);
    }
    return RenderDesign(d, kSize, kSize, heading, kMaskBlack);
}

// Shield hit flash: a bright ring round the craft with four sparkles; the craft shows through
// its middle.
QImage ShieldFlash() {
    const QRgb ring = qRgb(110, 200, 255);
    const QRgb bright = qRgb(210, 244, 255);
    QImage image = Blank(kMaskBlack);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double d = CentreDistance(x, y);
            if (d >= 6.4 && d <= 7.7) {
                const double a = std::atan2(y + 0.5 - 8.0, x + 0.5 - 8.0);
                // Brighter arcs towards the top left, where the light comes from.
                const bool lit = std::cos(a + 3.0 * std::numbers::pi / 4.0) > 0.55;
                Put(image, x, y, lit ? bright : ring, kMaskBlack);
            }
        }
    }
    const std::array<std::array<int, 2>, 4> sparkles = {{{3, 3}, {12, 3}, {3, 12}, {12, 12}}};
    for (const auto& s : sparkles) {
        Put(image, s[0], s[1], qRgb(255, 255, 255), kMaskBlack);
        Put(image, s[0] - 1, s[1], bright, kMaskBlack);
        Put(image, s[0] + 1, s[1], bright, kMaskBlack);
        Put(image, s[0], s[1] - 1, bright, kMaskBlack);
        Put(image, s[0], s[1] + 1, bright, kMaskBlack);
    }
    return image;
}

// ---------------------------------------------------------------------------------------------
// The BigShip, 48 x 96, nose up. Its two turrets sit on the round mounts centred at (24, 40)
// and (24, 56), the centres of the turret squares (16..31, 32..47) and (16..31, 48..63).

QImage BigShip() {
    Design d;
    d.tones = {
        Ramp(qRgb(192, 200, 216), qRgb(142, 150, 170), qRgb(86, 92, 112)),    // 0 hull
        Ramp(qRgb(160, 168, 188), qRgb(112, 120, 142), qRgb(72, 78, 98)),     // 1 plating
        Ramp(qRgb(176, 184, 204), qRgb(126, 134, 156), qRgb(80, 86, 106)),    // 2 nacelles
        FlatTone(qRgb(64, 68, 86)),                                           // 3 mount ring
        Ramp(qRgb(132, 138, 158), qRgb(100, 106, 126), qRgb(100, 106, 126)),  // 4 mount plate
        Ramp(qRgb(230, 76, 64), qRgb(188, 44, 44), qRgb(128, 30, 34)),        // 5 red marks
        FlatTone(qRgb(90, 200, 255)),                                         // 6 engine glow
        FlatTone(qRgb(170, 228, 255)),                                        // 7 engine core
        FlatTone(qRgb(255, 216, 90)),                                         // 8 windows
        FlatTone(qRgb(72, 76, 96)),   // 9 panel lines, vents
        FlatTone(qRgb(255, 64, 64)),  // 10 running lights
    };
    auto at = [](double x, double y) { return QPointF(x - 24.0, y - 48.0); };
    auto rect = [&](double x, double y, double w, double h, int tone, int weight = 4) -> Shape& {
        return d.Rect(x - 24.0, y - 48.0, w, h, tone, weight);
    };
    auto pair = [&](double x, double y, double w, double h, int tone, int weight = 4) {
        rect(x, y, w, h, tone, weight);
        rect(48.0 - x - w, y, w, h, tone, weight);
    };
    // Engine glow behind the hull and the nacelles.
    rect(16, 86, 16, 8, 6, 1);
    pair(4, 86, 6, 8, 6, 1);
    // Nacelles on struts.
    d.Twin({at(35, 56), at(40, 58), at(40, 68), at(35, 70)}, 1);
    d.Twin({at(42, 46), at(45, 52), at(45, 88), at(39, 88), at(39, 52)}, 2);
    // Main hull.
    d.Mirrored({at(24, 1), at(30, 8), at(35, 20), at(37, 34), at(37, 74), at(33, 88)}, 0);
    // Raised spine plating from the bow to the bridge.
    d.Mirrored({at(24, 9), at(27, 14), at(28, 30), at(28, 76), at(24, 78)}, 1).raised = true;
    // Turret mounts.
    d.Ellipse(0, -8, 7.6, 7.6, 3, 2);
    d.Ellipse(0, -8, 6.0, 6.0, 4, 2).raised = true;
    d.Ellipse(0, 8, 7.6, 7.6, 3, 2);
    d.Ellipse(0, 8, 6.0, 6.0, 4, 2).raised = true;
    // Red chevron bands near the bow.
    d.Mirrored({at(24, 14), at(31, 20), at(32, 23), at(24, 17)}, 5, 3);
    // Bridge block with its window row.
    rect(19, 68, 10, 10, 0, 3).raised = true;
    rect(20, 71, 8, 1, 8);
    // Nozzles.
    rect(17, 86, 4, 3, 9);
    rect(22, 86, 4, 3, 9);
    rect(27, 86, 4, 3, 9);
    pair(40, 86, 4, 2, 9);
    rect(18, 89, 2, 4, 7);
    rect(23, 89, 2, 4, 7);
    rect(28, 89, 2, 4, 7);
    pair(41, 88, 2, 4, 7);
    // Panel lines and side vents.
    pair(12, 28, 9, 1, 9);
    pair(12, 80, 8, 1, 9);
    for (int y = 36; y <= 60; y += 4) {
        pair(12, y, 3, 2, 9);
    }
    pair(40, 60, 4, 1, 9);
    pair(40, 70, 4, 1, 9);
    // Running lights on the nacelle tips and the bow.
    pair(41, 50, 2, 2, 10);
    rect(23, 5, 2, 2, 10);
    // Cabin windows along the bow.
    for (int y = 24; y <= 28; y += 2) {
        pair(17, y, 1, 1, 8);
    }
    RenderOptions options;
    options.dropLonePixels = false;
    return RenderDesign(d, 48, 96, 0, kMaskWhite, options);
}

// ---------------------------------------------------------------------------------------------

SpriteGroup CraftGroup(const std::string& title, const std::string& base, const Design& design,
                       QRgb mask) {
    SpriteGroup group{title, {}};
    for (int h = 0; h < kHeadings; ++h) {
        group.files.push_back({base + std::to_string(h + 1) + ".bmp", mask,
                               RenderDesign(design, kSize, kSize, h, mask)});
    }
    return group;
}

SpriteGroup ShotGroup(const std::string& title, const std::string& base, const Design& design) {
    SpriteGroup group{title, {}};
    for (int file = 1; file <= 8; ++file) {
        int heading = 0;
        while (kShotFileOfHeading[static_cast<size_t>(heading)] != file) {
            ++heading;
        }
        RenderOptions options;
        options.shade = false;
        group.files.push_back({base + std::to_string(file) + ".bmp", kMaskWhite,
                               RenderDesign(design, kSize, kSize, heading, kMaskWhite, options)});
    }
    return group;
}

}  // namespace

std::vector<SpriteGroup> BuildSprites() {
    std::vector<SpriteGroup> groups;
    groups.push_back(CraftGroup("player fighter", "main", PlayerFighter(), kMaskBlack));
    groups.push_back(CraftGroup("FighterA", "romu", FighterA(), kMaskWhite));
    groups.push_back(CraftGroup("FighterB", "cal", FighterB(), kMaskWhite));
    groups.push_back(CraftGroup("FighterC", "hayate", FighterC(), kMaskBlack));
    groups.push_back(CraftGroup("Escort", "ro", Escort(), kMaskBlack));
    groups.push_back(CraftGroup("Boss", "blue", Boss(), kMaskWhite));
    groups.push_back(CraftGroup("Turret", "hou", Turret(), kMaskBlack));
    groups.push_back(CraftGroup("missile", "mis", Missile(), kMaskWhite));

    SpriteGroup shots = ShotGroup("enemy shot / player laser", "laser", EnemyBolt());
    SpriteGroup beams = ShotGroup("", "lr", PlayerBeam());
    shots.files.insert(shots.files.end(), beams.files.begin(), beams.files.end());
    groups.push_back(shots);

    SpriteGroup effects{"effects", {}};
    for (int i = 0; i < 4; ++i) {
        effects.files.push_back(
            {"baku" + std::to_string(i + 1) + ".bmp", kMaskWhite, Explosion(i)});
    }
    for (int i = 0; i < 3; ++i) {
        effects.files.push_back({"PH" + std::to_string(i + 1) + ".bmp", kMaskWhite, Photon(i)});
    }
    effects.files.push_back({"site.bmp", kMaskBlack, LockSight()});
    effects.files.push_back({"insi1.bmp", kMaskBlack, Insignia(false)});
    effects.files.push_back({"insi2.bmp", kMaskBlack, Insignia(true)});
    effects.files.push_back({"sld.bmp", kMaskBlack, ShieldFlash()});
    groups.push_back(effects);

    SpriteGroup smoke{"smoke (drawn dimmed)", {}};
    for (int h = 0; h < 8; ++h) {
        smoke.files.push_back({"kemu" + std::to_string(h + 1) + ".bmp", kMaskBlack, SmokePuff(h)});
    }
    groups.push_back(smoke);

    groups.push_back({"BigShip", {{"nusai.bmp", kMaskWhite, BigShip()}}});
    return groups;
}

bool WriteSprites(const std::string& dir) {
    for (const SpriteGroup& group : BuildSprites()) {
        for (const SpriteFile& file : group.files) {
            if (!SaveBmp(file.image, JoinPath(dir, file.name))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace datagen
