// VC3: Kotomi sings on a concert stage. The picture is tall: the scene starts on the stage floor
// and the audience and pans up past her dress to her face under the spotlight and the starry
// ceiling. The hall is dark so the captions, which cross most of the picture during the pan,
// stay readable; only her face gets the full light.
#include <QPainter>
#include <cmath>

#include "datagen/scene_art.h"
#include "datagen/scene_people.h"
#include "datagen/scene_pictures.h"

namespace datagen::scene {

namespace {

// Builds one tall picture in layers on a single QPainter, back to front: hall, beams, singer,
// shading, notes, then the stage front with its crowd. The order matters because the shading
// multiplies whatever is already painted, so the notes, footlights and glow sticks added after it
// keep their own colours. The singer is drawn in figure units through a saved and restored
// transform, while the other layers work directly in picture pixels. Scattered details come from
// generators seeded with constants.
constexpr int kWidth = 600;
constexpr int kHeight = 1412;
const QPointF kFace(300, 236);
// Picture pixels per figure unit. With the face at y 236, a foot at 636 units lands at 236 + 636 *
// 1.62, about 1266, which is 30 pixels above the stage edge. Changing the scale or the face
// position moves her feet relative to the floor.
constexpr double kScale = 1.62;
constexpr double kStageEdge = 1296;

void PaintHall(QPainter& p) {
    p.fillRect(QRectF(0, 0, kWidth, kHeight), LinearGradient(QPointF(0, 0), QPointF(0, kHeight),
                                                             {{0.0, QColor(16, 10, 44)},
                                                              {0.3, QColor(40, 18, 74)},
                                                              {0.7, QColor(26, 12, 52)},
                                                              {1.0, QColor(8, 6, 20)}}));
    // The starry dome of the ceiling with its ribs.
    StarField(p, QRectF(0, 0, kWidth, 620), 170, 3300, 2.0);
    p.setPen(QPen(QColor(120, 100, 200, 70), 3));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        const double r = 380 + i * 150;
        // Each ellipse is centred on (300, 0), so only its lower half can show. Qt counts angles
        // in sixteenths of a degree, and 200 to 340 degrees sweeps through the bottom. The ribs
        // reach down to 0.55 * r, from y 209 for the first to about 456 for the last.
        p.drawArc(QRectF(300 - r, -r * 0.55, 2 * r, 2 * r * 0.55), 200 * 16, 140 * 16);
    }
    // Hanging light rigs along the pan.
    for (double y : {560.0, 980.0}) {
        p.fillRect(QRectF(0, y, kWidth, 8), QColor(50, 40, 80));
        for (double x = 40; x < kWidth; x += 104) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(80, 70, 110));
            p.drawRoundedRect(QRectF(x - 12, y + 6, 24, 20), 4, 4);
            Glow(p, QPointF(x, y + 28), 18, QColor(255, 220, 255, 150));
        }
    }
}

void PaintBeams(QPainter& p) {
    struct Beam {
        QPointF from;
        QPointF to;
        double width;
        QColor colour;
    };
    const Beam beams[] = {
        {{-20, 40}, {260, 1300}, 160, QColor(255, 120, 200, 46)},
        {{620, 40}, {340, 1300}, 160, QColor(120, 200, 255, 46)},
        {{60, 1000}, {330, 0}, 120, QColor(180, 120, 255, 34)},
        {{540, 1000}, {270, 0}, 120, QColor(255, 200, 120, 30)},
        {{300, -40}, {300, 1300}, 300, QColor(255, 250, 230, 26)},
    };
    p.setPen(Qt::NoPen);
    for (const Beam& b : beams) {
        const QPointF d = b.to - b.from;
        const double len = std::hypot(d.x(), d.y());
        // Unit normal of the beam, used to widen it evenly to both sides of its axis. The two end
        // points must differ, or the length is zero. For the vertical beam the normal is (-1, 0),
        // so the cone opens from x 292 to 308 at the top to x 150 to 450 at the bottom.
        const QPointF n(-d.y() / len, d.x() / len);
        QPainterPath cone;
        cone.moveTo(b.from + n * 8);
        cone.lineTo(b.to + n * b.width / 2);
        cone.lineTo(b.to - n * b.width / 2);
        cone.lineTo(b.from - n * 8);
        cone.closeSubpath();
        // The colour fades to zero alpha at the far end, so the straight closing edge of the cone
        // does not show.
        p.setBrush(LinearGradient(b.from, b.to, {{0.0, b.colour}, {1.0, WithAlpha(b.colour, 0)}}));
        p.drawPath(cone);
        Glow(p, b.from, 40, WithAlpha(b.colour, 200));
    }
    // Soft bokeh of distant lights.
    Lcg rng(909);
    const QColor tints[] = {QColor(255, 120, 200), QColor(120, 200, 255), QColor(255, 220, 120),
                            QColor(180, 140, 255)};
    for (int i = 0; i < 70; ++i) {
        const QPointF at(rng.Range(0, kWidth), rng.Range(100, 1250));
        const double r = rng.Range(6, 22);
        // The argument of Below matches the number of tints; change both together.
        p.setBrush(WithAlpha(tints[rng.Below(4)], 20 + rng.Below(40)));
        p.drawEllipse(at, r, r);
    }
}

void PaintSinger(QPainter& p) {
    // Spotlight halo behind her head.
    Glow(p, kFace + QPointF(0, -20), 300, QColor(255, 244, 220, 150));
    p.save();
    p.translate(kFace);
    p.scale(kScale, kScale);
    Pose pose;
    pose.headTilt = -8;
    pose.elbow = {QPointF(-96, 200), QPointF(110, 160)};
    // The free hand at 172 units ends up at x 300 + 172 * 1.62, about 579, so there is little room
    // before the picture edge at 600.
    pose.hand = {QPointF(-24, 82), QPointF(172, 70)};
    pose.knee = {QPointF(-30, 470), QPointF(34, 466)};
    pose.foot = {QPointF(-36, 636), QPointF(48, 630)};
    pose.hairLength = 340;
    pose.hairSway = -30;
    HeadStyle head;
    head.expression = Expression::Sing;
    DrawHeroine(p, pose, Outfit::StageDress, head);
    // Microphone in her left hand, just below her singing mouth.
    Outlined(p, Capsule(QPointF(-10, 96), QPointF(-34, 150), 12, 9), QColor(60, 60, 72), 2.6);
    const QPointF micHead(-6, 72);
    Outlined(p, Ellipse(micHead, 14, 14), QColor(200, 205, 220), 2.6);
    p.setPen(QPen(QColor(120, 124, 140), 1.2));
    for (int i = -2; i <= 2; ++i) {
        p.drawLine(micHead + QPointF(i * 5, -12), micHead + QPointF(i * 5, 12));
        p.drawLine(micHead + QPointF(-12, i * 5), micHead + QPointF(12, i * 5));
    }
    // Drawn after the microphone so the hand overlaps the handle. The direction (-40, 100) runs
    // close to the handle's own slope of (-24, 54).
    DrawHand(p, QPointF(-24, 92), QPointF(-40, 100), QColor(255, 255, 255));
    p.restore();
}

// Stage lighting falls off below her face: everything lower is tinted toward the hall's purple.
void PaintShadowFalloff(QPainter& p) {
    p.save();
    // Multiplying by white leaves a pixel alone and darker colours scale each channel down. A red
    // of 200 at y 760 becomes 200 * 112 / 255, about 88. The restore at the end is essential, or
    // the later layers would be multiplied too.
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.setPen(Qt::NoPen);
    p.setBrush(LinearGradient(
        QPointF(0, 330), QPointF(0, 760),
        {{0.0, QColor(255, 255, 255)}, {0.5, QColor(190, 170, 220)}, {1.0, QColor(112, 98, 150)}}));
    p.drawRect(QRectF(0, 0, kWidth, kHeight));
    // Darker still at the sides, a vignette that keeps her the centre of attention.
    p.setBrush(LinearGradient(QPointF(0, 0), QPointF(kWidth, 0),
                              {{0.0, QColor(150, 140, 170)},
                               {0.3, QColor(255, 255, 255)},
                               {0.7, QColor(255, 255, 255)},
                               {1.0, QColor(150, 140, 170)}}));
    p.drawRect(QRectF(0, 0, kWidth, kHeight));
    p.restore();
}

void PaintNotes(QPainter& p) {
    struct Note {
        QPointF at;
        double size;
        QColor colour;
        bool pair;
    };
    // Apart from the last note, above her head, these stay at x 110 or less or 470 or more,
    // leaving the middle to the singer.
    const Note notes[] = {
        {{90, 160}, 46, QColor(255, 150, 210), false},
        {{480, 110}, 40, QColor(140, 220, 255), true},
        {{520, 330}, 34, QColor(255, 230, 120), false},
        {{70, 380}, 38, QColor(190, 160, 255), true},
        {{470, 560}, 32, QColor(255, 150, 210), false},
        {{110, 700}, 30, QColor(140, 220, 255), false},
        {{500, 820}, 28, QColor(255, 230, 120), true},
        {{70, 1000}, 26, QColor(255, 150, 210), true},
        {{530, 1080}, 24, QColor(190, 160, 255), false},
        {{200, 40}, 30, QColor(255, 230, 120), false},
    };
    for (const Note& n : notes) {
        MusicNote(p, n.at, n.size, n.colour, n.pair);
    }
    Lcg rng(6060);
    for (int i = 0; i < 26; ++i) {
        const QPointF at(rng.Range(20, 580), rng.Range(20, 1200));
        Sparkle(p, at, rng.Range(4, 10), QColor(255, 250, 230, 200));
    }
}

void PaintStageFront(QPainter& p) {
    // The stage floor darkens toward its lip.
    p.setPen(Qt::NoPen);
    // This band also passes over her feet, which were painted earlier, and dims them as its alpha
    // rises from 0 at y 1240 to 200 at the edge.
    p.setBrush(LinearGradient(QPointF(0, 1240), QPointF(0, kStageEdge),
                              {{0.0, QColor(40, 24, 70, 0)}, {1.0, QColor(54, 34, 90, 200)}}));
    p.drawRect(QRectF(0, 1240, kWidth, kStageEdge - 1240));
    // Coloured pools of light on the boards and a low haze of stage smoke.
    const struct {
        QPointF at;
        QColor colour;
    } pools[] = {{{110, 1250}, QColor(255, 110, 200, 34)},
                 {{300, 1258}, QColor(255, 240, 220, 30)},
                 {{490, 1250}, QColor(110, 200, 255, 34)}};
    for (const auto& pool : pools) {
        p.setBrush(
            RadialGradient(pool.at, 90, {{0.0, pool.colour}, {1.0, WithAlpha(pool.colour, 0)}}));
        p.drawEllipse(pool.at, 90, 22);
    }
    Lcg haze(4321);
    for (int i = 0; i < 9; ++i) {
        const QPointF at(haze.Range(0, kWidth), haze.Range(1200, 1280));
        // The gradient runs out at 80, inside the ellipse's half width of 110, so the sides
        // dissolve without an outline. Above and below, the ellipse ends at 40, where the alpha is
        // already halved to about 8.
        p.setBrush(RadialGradient(
            at, 80, {{0.0, QColor(220, 200, 255, 16)}, {1.0, QColor(220, 200, 255, 0)}}));
        p.drawEllipse(at, 110, 40);
    }
    // Stage lip and a row of small footlights.
    p.fillRect(QRectF(0, kStageEdge, kWidth, 14), QColor(46, 32, 74));
    p.fillRect(QRectF(0, kStageEdge + 14, kWidth, 40),
               LinearGradient(QPointF(0, kStageEdge + 14), QPointF(0, kStageEdge + 54),
                              {{0.0, QColor(36, 24, 60)}, {1.0, QColor(12, 8, 24)}}));
    for (double x = 30; x < kWidth; x += 60) {
        p.setBrush(QColor(255, 236, 200));
        p.drawRoundedRect(QRectF(x - 7, kStageEdge + 3, 14, 5), 2, 2);
        Glow(p, QPointF(x, kStageEdge + 4), 16, QColor(255, 230, 180, 70));
    }
    // The audience in silhouette, glow sticks raised.
    Lcg rng(1234);
    const QColor sticks[] = {QColor(255, 110, 200), QColor(110, 220, 255), QColor(140, 255, 150),
                             QColor(255, 230, 100)};
    const QColor crowd(10, 6, 18);
    for (int row = 0; row < 2; ++row) {
        const double baseY = kStageEdge + 66 + row * 34;
        // The second row starts 22 further right, half the spacing of 44, so its heads fall
        // between those of the first. It is painted later and so stands in front. Starting at -10
        // and running past the width lets the crowd continue over both picture edges.
        for (double x = -10 + row * 22; x < kWidth + 20; x += 44) {
            const QPointF headAt(x + rng.Range(-6, 6), baseY + rng.Range(-6, 6));
            // The side and stick colour are drawn from the generator only for raised arms, so
            // altering these odds also changes the positions of the people who follow.
            if (rng.Unit() < 0.6) {
                const bool left = rng.Unit() < 0.5;
                // For a head at y 1362 the hand is at 1318 and the stick's tip at 1292, just above
                // the stage edge at 1296.
                const QPointF hand = headAt + QPointF(left ? -18 : 18, -44);
                const QColor stick = sticks[rng.Below(4)];
                const QPointF tip = hand + QPointF(left ? -8 : 8, -26);
                p.setPen(QPen(stick, 5, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(hand, tip);
                Glow(p, (hand + tip) / 2, 22, WithAlpha(stick, 80));
                // The arm follows the stick and its glow so the dark hand end covers the stick's
                // base. Its lower end, 20 below the head centre, is then hidden by the body.
                p.setPen(QPen(crowd, 9, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(headAt + QPointF(left ? -10 : 10, 20), hand);
            }
            p.setPen(Qt::NoPen);
            p.setBrush(crowd);
            p.drawEllipse(headAt, 15, 17);
            // Even at the highest jitter the body ends at y 1430, and its rounded lower corners
            // begin at 1412, the picture's bottom, so they stay out of view.
            p.drawRoundedRect(QRectF(headAt.x() - 26, headAt.y() + 14, 52, 60), 18, 18);
        }
    }
}

}  // namespace

QImage PaintConcertStage() {
    QImage image = NewCanvas(kWidth, kHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    PaintHall(p);
    PaintBeams(p);
    PaintSinger(p);
    PaintShadowFalloff(p);
    PaintNotes(p);
    PaintStageFront(p);
    return image;
}

}  // namespace datagen::scene
