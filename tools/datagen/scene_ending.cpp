// The ending: VC5, the president decorates Kotomi; VC6, she proclaims herself queen.
#include <QPainter>
#include <cmath>

#include "datagen/scene_art.h"
#include "datagen/scene_people.h"
#include "datagen/scene_pictures.h"

namespace datagen::scene {

namespace {

// Alternates outer and inner corners, beginning at the top. Five points give ten corners 36
// degrees apart; Medal asks for eight, which gives sixteen at 22.5 degrees. The closer inner is to
// outer, the blunter the spikes.
QPainterPath StarPath(QPointF centre, double outer, double inner, int points = 5) {
    QPainterPath star;
    for (int i = 0; i < points * 2; ++i) {
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = i % 2 == 0 ? outer : inner;
        const QPointF pt = centre + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0) {
            star.moveTo(pt);
        } else {
            star.lineTo(pt);
        }
    }
    star.closeSubpath();
    return star;
}

// The young republic's emblem: a star inside a laurel wreath.
void Emblem(QPainter& p, QPointF centre, double r, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int side = 0; side < 2; ++side) {
        const double m = side == 0 ? -1 : 1;
        for (int i = 0; i < 6; ++i) {
            // Measured from straight down, with m mirroring the two branches. The leaves run from
            // 0.5 to 2.3 radians on either side, so the wreath has a gap of about 29 degrees per
            // side at the bottom and 48 at the top.
            const double a = M_PI / 2 + m * (0.5 + i * 0.36);
            const QPointF at = centre + QPointF(std::cos(a) * r, std::sin(a) * r * 0.95);
            p.save();
            p.translate(at);
            // Turns the leaf 60 degrees away from the radius, in opposite senses on the two sides
            // so the branches mirror one another. The leaf is drawn at the origin because the
            // painter has been moved to its place.
            p.rotate(a * 180 / M_PI + (m > 0 ? 60 : -60));
            p.drawEllipse(QPointF(0, 0), r * 0.2, r * 0.08);
            p.restore();
        }
    }
    p.drawPath(StarPath(centre, r * 0.62, r * 0.26));
}

// The pole rises from poleBase and the cloth hangs to its right, 86 wide whatever the height. The
// sign of wave decides which way the cloth ripples, so two flags with opposite signs do not look
// like copies.
void Flag(QPainter& p, QPointF poleBase, double height, double wave, const QColor& field,
          const QColor& band, uint32_t seed) {
    Lcg rng(seed);
    Outlined(p, Capsule(poleBase, poleBase - QPointF(0, height), 6, 5), QColor(220, 190, 120), 2.0);
    Outlined(p, Ellipse(poleBase - QPointF(0, height + 6), 7, 7), ink::kGold, 2.0);
    const QPointF top = poleBase - QPointF(0, height - 8);
    const double w = 86;
    const double h = 58;
    QPainterPath cloth;
    cloth.moveTo(top);
    cloth.cubicTo(top + QPointF(w * 0.3, -wave), top + QPointF(w * 0.6, wave),
                  top + QPointF(w, -wave * 0.5));
    // The lower edge is traced back from right to left with the same offsets as the upper one,
    // which keeps the cloth equally tall along its length. With a wave of 8 both right corners sit
    // 4 higher than the left ones.
    cloth.lineTo(top + QPointF(w, h - wave * 0.5));
    cloth.cubicTo(top + QPointF(w * 0.6, h + wave), top + QPointF(w * 0.3, h - wave),
                  top + QPointF(0, h));
    cloth.closeSubpath();
    Outlined(p, cloth, field, 2.2);
    p.save();
    p.setClipPath(cloth);
    // A plain rectangle across the middle 24 percent of the height; the clip cuts its ends to the
    // cloth.
    p.fillRect(QRectF(top.x(), top.y() + h * 0.38, w, h * 0.24), band);
    p.setPen(Qt::NoPen);
    p.setBrush(LinearGradient(top, top + QPointF(w, 0),
                              {{0.0, QColor(0, 0, 0, 0)},
                               {0.4, QColor(0, 0, 0, 50)},
                               {0.7, QColor(255, 255, 255, 40)},
                               {1.0, QColor(0, 0, 0, 40)}}));
    // Reaches 20 beyond the cloth's height at top and bottom so the ripples are shaded as well.
    // Light and dark bands across the width suggest the folds.
    p.drawRect(QRectF(top.x(), top.y() - 20, w, h + 40));
    p.restore();
    // The seed has no effect but to shift the emblem up or down by at most one pixel.
    Emblem(p, top + QPointF(w * 0.3, h * 0.5 + rng.Range(-1, 1)), 11, QColor(255, 230, 140));
}

// Rows of people seen from behind; raised arms and little flags when they cheer.
void Crowd(QPainter& p, double width, double top, double bottom, uint32_t seed, bool cheering,
           const QColor& near, const QColor& far) {
    Lcg rng(seed);
    const int rows = 4;
    for (int row = 0; row < rows; ++row) {
        // Runs from 0 for the back row to 1 for the front, so rows must be at least 2. Between 358
        // and 440 the rows stand at about 358, 385, 413 and 440, with sizes 14, 18, 22 and 26, and
        // nearer people cover those behind.
        const double t = row / static_cast<double>(rows - 1);
        const double y = top + (bottom - top) * t;
        const double size = 14 + 12 * t;
        const QColor colour = Mix(far, near, t);
        // The random start keeps the rows from lining up in columns. The pitch of 2.2 sizes is
        // slightly more than the shoulder width of 2, so neighbours stand close with small gaps
        // before the jitter.
        for (double x = -20 + rng.Range(0, 20); x < width + 30; x += size * 2.2) {
            const QPointF head(x + rng.Range(-5, 5), y + rng.Range(-4, 4));
            // With cheering off no number is drawn here, so the same seed places people
            // differently in a calm crowd and a cheering one. Of the people in a cheering crowd
            // about 55 in 100 raise an arm, and about 22 in 100 also hold a flag.
            if (cheering && rng.Unit() < 0.55) {
                const double dir = rng.Unit() < 0.5 ? -1 : 1;
                const QPointF hand = head + QPointF(dir * size * 0.9, -size * 2.4);
                p.setPen(QPen(colour, size * 0.5, Qt::SolidLine, Qt::RoundCap));
                // The arm is drawn before the body, which then covers its lower end at the
                // shoulder.
                p.drawLine(head + QPointF(dir * size * 0.7, size * 1.2), hand);
                if (rng.Unit() < 0.4) {
                    p.setPen(QPen(QColor(200, 180, 140), 1.5));
                    p.drawLine(hand, hand + QPointF(0, -size * 1.4));
                    p.setPen(Qt::NoPen);
                    p.setBrush(rng.Unit() < 0.5 ? QColor(200, 40, 70) : QColor(250, 220, 110));
                    p.drawRect(QRectF(hand.x(), hand.y() - size * 1.4, size * 0.9, size * 0.6));
                }
            }
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(head, size * 0.62, size * 0.7);
            p.drawRoundedRect(QRectF(head.x() - size, head.y() + size * 0.55, size * 2, size * 2.2),
                              size * 0.7, size * 0.7);
        }
    }
}

// Inner is the edge toward the stage and outer the one at the wall; the sign choices below mirror
// the drape between them. For the left curtain at x = 0, 90 wide and 320 high, the cloth is
// gathered at (40.5, 176).
void Curtain(QPainter& p, double x, double width, double height, bool left) {
    QPainterPath drape;
    const double inner = left ? x + width : x;
    const double outer = left ? x : x + width;
    drape.moveTo(outer, 0);
    drape.lineTo(inner, 0);
    drape.cubicTo(inner + (left ? -10 : 10), height * 0.3,
                  inner + (left ? -width * 0.7 : width * 0.7), height * 0.45,
                  inner + (left ? -width * 0.55 : width * 0.55), height * 0.55);
    // From the gathering point the edge swings back out, so the cloth meets the floor at its full
    // width again.
    drape.cubicTo(inner + (left ? -width * 0.4 : width * 0.4), height * 0.7,
                  inner + (left ? -width * 0.2 : width * 0.2), height * 0.9, inner, height);
    drape.lineTo(outer, height);
    drape.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(LinearGradient(QPointF(x, 0), QPointF(x + width, 0),
                              {{0.0, QColor(120, 14, 30)},
                               {0.3, QColor(190, 30, 50)},
                               {0.5, QColor(130, 16, 34)},
                               {0.75, QColor(200, 40, 60)},
                               {1.0, QColor(120, 14, 30)}}));
    p.drawPath(drape);
    // Tie-back with a gold tassel.
    const QPointF tie(inner + (left ? -width * 0.55 : width * 0.55), height * 0.55);
    Outlined(p, Ellipse(tie, 10, 6), ink::kGold, 1.6, ink::kGoldDark);
    QPainterPath tassel;
    tassel.moveTo(tie);
    tassel.lineTo(tie + QPointF(-7, 30));
    tassel.lineTo(tie + QPointF(7, 30));
    tassel.closeSubpath();
    Outlined(p, tassel, ink::kGold, 1.4, ink::kGoldDark);
    // Pelmet.
    p.fillRect(QRectF(x, 0, width, 16), QColor(150, 20, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(ink::kGold);
    // The fringe is centred near the pelmet's lower edge. Starting half a pitch in keeps the first
    // tassel off the border, and as the pelmet comes last it hides the top of the drape.
    for (double fx = x + 6; fx < x + width; fx += 12) {
        p.drawEllipse(QPointF(fx, 17), 4, 4);
    }
}

// A small burst of celebration: firework or camera flash.
void Burst(QPainter& p, QPointF centre, double r, const QColor& colour, uint32_t seed) {
    Lcg rng(seed);
    Glow(p, centre, r * 1.2, WithAlpha(colour, 80));
    for (int i = 0; i < 24; ++i) {
        // Spokes are 15 degrees apart with a jitter of up to 0.05 radians, nearly 3 degrees, so
        // they look uneven but cannot swap places.
        const double a = i * 2 * M_PI / 24 + rng.Range(-0.05, 0.05);
        const double len = r * rng.Range(0.75, 1.0);
        const QPointF d(std::cos(a), std::sin(a));
        p.setPen(QPen(WithAlpha(colour, 200), 2.2, Qt::SolidLine, Qt::RoundCap));
        // A spoke begins at 35 percent of its length, which leaves the middle open for the glow.
        // The dot at its outer end needs its own pen and brush, so both are set again for the next
        // spoke.
        p.drawLine(centre + d * len * 0.35, centre + d * len);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 240));
        p.drawEllipse(centre + d * len, 1.8, 1.8);
    }
}

// The anchor is the lower end of the ribbon, and s scales offsets and line widths alike. The star
// is centred 16 below it with a radius of 22, so its top spike overlaps the ribbon by 6.
void Medal(QPainter& p, QPointF at, double s) {
    QPainterPath ribbon;
    ribbon.moveTo(at + QPointF(-12, -30) * s);
    ribbon.lineTo(at + QPointF(12, -30) * s);
    ribbon.lineTo(at + QPointF(8, 0) * s);
    ribbon.lineTo(at + QPointF(-8, 0) * s);
    ribbon.closeSubpath();
    Outlined(p, ribbon, QColor(220, 40, 60), 2.0 * s);
    p.fillRect(QRectF(at.x() - 3 * s, at.y() - 30 * s, 6 * s, 30 * s), QColor(255, 255, 255));
    // Placed between ribbon and star: the halo falls on the ribbon while the star drawn next stays
    // crisp.
    Glow(p, at + QPointF(0, 14) * s, 40 * s, QColor(255, 240, 160, 160));
    Outlined(p, StarPath(at + QPointF(0, 16) * s, 22 * s, 10 * s, 8),
             LinearGradient(at, at + QPointF(0, 36) * s,
                            {{0.0, QColor(255, 246, 180)}, {1.0, ink::kGold}}),
             2.0 * s, ink::kGoldDark);
    Outlined(p, Ellipse(at + QPointF(0, 16) * s, 8 * s, 8 * s), QColor(220, 40, 60), 1.6 * s,
             ink::kGoldDark);
    Sparkle(p, at + QPointF(14, 4) * s, 12 * s, QColor(255, 255, 240, 240));
}

}  // namespace

QImage PaintAwardCeremony() {
    constexpr int kWidth = 592;
    constexpr int kHeight = 451;
    QImage image = NewCanvas(kWidth, kHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The hall: cream walls, columns, tall windows of light, the emblem on a banner.
    p.fillRect(QRectF(0, 0, kWidth, kHeight),
               LinearGradient(QPointF(0, 0), QPointF(0, 300),
                              {{0.0, QColor(200, 180, 150)}, {1.0, QColor(240, 226, 196)}}));
    // Wall, windows, columns, banner and curtains are layered in this order. The glow of a window
    // spreads past its frame, and the columns painted afterwards stand in front of that light.
    for (double x : {150.0, 430.0}) {
        p.fillRect(QRectF(x - 30, 40, 60, 200),
                   LinearGradient(QPointF(0, 40), QPointF(0, 240),
                                  {{0.0, QColor(255, 250, 230)}, {1.0, QColor(210, 230, 250)}}));
        p.setPen(QPen(QColor(170, 150, 120), 4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(x - 30, 40, 60, 200));
        p.drawLine(QPointF(x, 40), QPointF(x, 240));
        p.drawLine(QPointF(x - 30, 120), QPointF(x + 30, 120));
        Glow(p, QPointF(x, 140), 90, QColor(255, 250, 220, 90));
    }
    for (double x : {60.0, 290.0, 530.0}) {
        p.fillRect(QRectF(x - 22, 0, 44, 300),
                   LinearGradient(QPointF(x - 22, 0), QPointF(x + 22, 0),
                                  {{0.0, QColor(190, 170, 140)},
                                   {0.4, QColor(250, 240, 220)},
                                   {1.0, QColor(180, 160, 130)}}));
        p.setPen(QPen(QColor(200, 180, 150), 1.5));
        // Three flutes at -10, 0 and +10 from the column's centre, well inside its half-width of
        // 22.
        for (int i = -1; i <= 1; ++i) {
            p.drawLine(QPointF(x + i * 10, 20), QPointF(x + i * 10, 290));
        }
    }
    // Emblem banner behind the centre.
    QPainterPath banner;
    // Centred on x = 290, in front of the middle column. The lower edge rises from 150 to 130 in
    // the middle, which makes the swallowtail.
    banner.moveTo(240, 0);
    banner.lineTo(340, 0);
    banner.lineTo(340, 150);
    banner.lineTo(290, 130);
    banner.lineTo(240, 150);
    banner.closeSubpath();
    Outlined(
        p, banner,
        LinearGradient(
            QPointF(240, 0), QPointF(340, 0),
            {{0.0, QColor(30, 50, 120)}, {0.5, QColor(50, 80, 170)}, {1.0, QColor(30, 50, 120)}}),
        2.5, ink::kGoldDark);
    Emblem(p, QPointF(290, 62), 36, ink::kGold);
    Curtain(p, 0, 90, 320, true);
    // The x argument is the left edge for both curtains, so the right one starts at 502. The pair
    // hides most of the outer columns.
    Curtain(p, kWidth - 90, 90, 320, false);
    // Stage floor with a red carpet.
    p.fillRect(QRectF(0, 280, kWidth, kHeight - 280),
               LinearGradient(QPointF(0, 280), QPointF(0, kHeight),
                              {{0.0, QColor(150, 110, 80)}, {1.0, QColor(60, 40, 30)}}));
    QPainterPath carpet;
    // 190 wide at the back and 350 at the front edge of the picture, so the carpet seems to run
    // toward the viewer.
    carpet.moveTo(200, 280);
    carpet.lineTo(390, 280);
    carpet.lineTo(470, kHeight);
    carpet.lineTo(120, kHeight);
    carpet.closeSubpath();
    p.setPen(QPen(ink::kGold, 3));
    p.setBrush(QColor(170, 24, 40));
    p.drawPath(carpet);
    // Flags on both sides.
    Flag(p, QPointF(110, 300), 230, 8, QColor(40, 70, 160), QColor(250, 250, 255), 1);
    Flag(p, QPointF(470, 300), 230, -8, QColor(40, 70, 160), QColor(250, 250, 255), 2);

    // The president, at his lectern, pins the medal on Kotomi.
    {
        p.save();
        // His figure units map to the canvas by this shift and scale. The outstretched hand at
        // (236, 150) arrives near pixel (340, 184), about 22 left of the medal at (362, 176). Move
        // or rescale either figure and the hand has to be placed again.
        p.translate(236, 118);
        p.scale(0.44, 0.44);
        Look look;
        look.hairStyle = HairStyle::Bald;
        look.hair = QColor(214, 214, 220);
        look.moustache = true;
        look.suit = true;
        look.sash = true;
        look.top = QColor(40, 44, 64);
        look.bottom = QColor(36, 40, 58);
        look.accent = QColor(200, 40, 60);
        look.mood = Mood::Smile;
        Pose pose;
        pose.headTilt = 6;
        pose.elbow = {QPointF(-40, 230), QPointF(120, 200)};
        pose.hand = {QPointF(60, 220), QPointF(236, 150)};
        DrawPerson(p, pose, look);
        p.restore();
    }
    {
        p.save();
        // She is drawn after the president, so she covers him where the two overlap.
        p.translate(376, 112);
        p.scale(0.46, 0.46);
        Pose pose;
        pose.headTilt = -4;
        // Saluting with her right hand, the left at her side.
        pose.elbow = {QPointF(-110, 60), QPointF(80, 212)};
        pose.hand = {QPointF(-58, -34), QPointF(86, 316)};
        // Applies to the first arm, the saluting one, whose hand at (-58, -34) is level with the
        // head.
        pose.armOverFace = {true, false};
        pose.hairSway = 10;
        HeadStyle head;
        head.expression = Expression::Proud;
        head.lookX = -3;
        DrawHeroine(p, pose, Outfit::PilotSuit, head);
        // Drawn after the figure so it lies on top of the suit, and inside her transform so it
        // moves with her. The two scales multiply: 1.3 * 0.46 is about 0.6 on the canvas.
        Medal(p, QPointF(-30, 140), 1.3);
        p.restore();
    }
    // The lectern in front, with the emblem and two microphones.
    {
        QPainterPath lectern;
        lectern.moveTo(30, 250);
        lectern.lineTo(140, 250);
        lectern.lineTo(130, 400);
        lectern.lineTo(40, 400);
        lectern.closeSubpath();
        Outlined(
            p, lectern,
            LinearGradient(
                QPointF(30, 0), QPointF(140, 0),
                {{0.0, QColor(90, 50, 30)}, {0.5, QColor(150, 90, 50)}, {1.0, QColor(80, 44, 26)}}),
            2.5);
        Outlined(p, Capsule(QPointF(20, 246), QPointF(150, 246), 14, 14), QColor(110, 64, 36), 2.5);
        Emblem(p, QPointF(85, 310), 26, ink::kGold);
        for (double x : {70.0, 100.0}) {
            p.setPen(QPen(QColor(50, 50, 60), 3));
            // Both stems rise from the middle of the desk and spread 15 to either side, ending
            // behind the microphone heads.
            p.drawLine(QPointF(85, 244), QPointF(x, 214));
            Outlined(p, Ellipse(QPointF(x, 210), 6, 8), QColor(70, 70, 80), 2.0);
        }
    }
    // Camera flashes from the press.
    Burst(p, QPointF(40, 200), 26, QColor(255, 255, 240), 11);
    Burst(p, QPointF(560, 250), 22, QColor(255, 255, 240), 12);
    Sparkle(p, QPointF(320, 60), 10, QColor(255, 255, 240, 230));

    // Painted before the crowd: the silhouettes then stand in front of the darkened stage. Their
    // colours are nearly black, so they leave the caption rows dark.
    CaptionShade(p, kWidth, 300, 376, kHeight);
    Crowd(p, kWidth, 358, 440, 77, false, QColor(12, 10, 16), QColor(40, 30, 30));
    return image;
}

QImage PaintCoronation() {
    constexpr int kWidth = 587;
    constexpr int kHeight = 453;
    QImage image = NewCanvas(kWidth, kHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Night sky full of fireworks.
    p.fillRect(QRectF(0, 0, kWidth, kHeight), LinearGradient(QPointF(0, 0), QPointF(0, kHeight),
                                                             {{0.0, QColor(14, 10, 48)},
                                                              {0.55, QColor(70, 30, 100)},
                                                              {1.0, QColor(150, 60, 90)}}));
    // Stars go under the fireworks and stay in the upper 260 rows.
    StarField(p, QRectF(0, 0, kWidth, 260), 80, 6006, 1.6);
    Burst(p, QPointF(80, 80), 60, QColor(255, 120, 180), 21);
    // Different seeds keep the four bursts from sharing the same spoke pattern.
    Burst(p, QPointF(510, 70), 70, QColor(120, 220, 255), 22);
    Burst(p, QPointF(470, 210), 44, QColor(255, 230, 120), 23);
    Burst(p, QPointF(110, 230), 40, QColor(160, 255, 150), 24);
    // Radiant rays behind the queen.
    const QPointF centre(294, 150);
    p.setPen(Qt::NoPen);
    // Eighteen rays are 20 degrees apart and 5 degrees wide, leaving gaps of 15. The gradient
    // fades out at 420, the length of the ray, so the outer edge does not show.
    for (int i = 0; i < 18; ++i) {
        const double a0 = i * 2 * M_PI / 18;
        const double a1 = a0 + M_PI / 36;
        QPainterPath ray;
        ray.moveTo(centre);
        ray.lineTo(centre + QPointF(std::cos(a0), std::sin(a0)) * 420);
        ray.lineTo(centre + QPointF(std::cos(a1), std::sin(a1)) * 420);
        ray.closeSubpath();
        p.setBrush(RadialGradient(
            centre, 420, {{0.0, QColor(255, 240, 180, 90)}, {1.0, QColor(255, 240, 180, 0)}}));
        p.drawPath(ray);
    }
    Glow(p, centre, 180, QColor(255, 236, 190, 120));

    // The palace front and its balcony.
    p.fillRect(QRectF(150, 0, 288, 310), LinearGradient(QPointF(150, 0), QPointF(438, 0),
                                                        {{0.0, QColor(110, 90, 140, 0)},
                                                         {0.2, QColor(120, 100, 150, 120)},
                                                         {0.8, QColor(120, 100, 150, 120)},
                                                         {1.0, QColor(110, 90, 140, 0)}}));
    QPainterPath arch;
    arch.moveTo(196, 300);
    arch.lineTo(196, 110);
    // Control points at y = 30 put the crown of the arch at 50, a quarter of the way from there
    // back to 110. The arch is centred on x = 294, the same x the queen is moved to.
    arch.cubicTo(196, 30, 392, 30, 392, 110);
    arch.lineTo(392, 300);
    arch.closeSubpath();
    p.setPen(QPen(ink::kGold, 5));
    p.setBrush(
        LinearGradient(QPointF(0, 40), QPointF(0, 300),
                       {{0.0, QColor(255, 220, 160, 110)}, {1.0, QColor(160, 80, 120, 120)}}));
    p.drawPath(arch);

    {
        p.save();
        p.translate(294, 124);
        p.scale(0.54, 0.54);
        Pose pose;
        pose.headTilt = -10;
        pose.head = QPointF(-6, 0);
        // The classic high laugh: back of the hand to the mouth, sceptre raised in the other.
        pose.elbow = {QPointF(-120, 150), QPointF(100, 150)};
        // The first hand holds the sceptre, and its position is repeated in the DrawHand call
        // below. The shaft runs at x = -152, so hand, shaft and star have to move together.
        pose.hand = {QPointF(-150, 50), QPointF(38, 50)};
        pose.armOverFace = {false, true};
        pose.hairSway = -20;
        HeadStyle head;
        head.expression = Expression::Laugh;
        head.crown = true;
        // Sceptre held upright.
        Outlined(p, Capsule(QPointF(-152, 170), QPointF(-152, -150), 12, 12), ink::kGold, 3.0,
                 ink::kGoldDark);
        // Comes after the shaft and before the star, so the queen covers the pole where they meet
        // while the sceptre's head stays in front of her.
        DrawHeroine(p, pose, Outfit::QueenGown, head);
        Outlined(p, StarPath(QPointF(-152, -170), 34, 15), QColor(255, 240, 160), 3.0,
                 ink::kGoldDark);
        Glow(p, QPointF(-152, -170), 60, QColor(255, 240, 200, 150));
        Sparkle(p, QPointF(-152, -170), 26, QColor(255, 255, 255, 240));
        // Draws the hand once more over the figure and the shaft, so the sceptre looks gripped and
        // not just placed beside her.
        DrawHand(p, QPointF(-150, 50), QPointF(10, -100), QColor(255, 255, 255));
        p.restore();
    }
    // These lie in canvas pixels again. The first is close to the sceptre's star, which lands near
    // (212, 32) after the figure's shift and scale.
    Sparkle(p, QPointF(220, 40), 9, QColor(255, 255, 230, 230));
    Sparkle(p, QPointF(380, 90), 12, QColor(255, 255, 230, 230));
    Sparkle(p, QPointF(360, 20), 7, QColor(255, 255, 230, 230));

    // Balustrade with hanging banners.
    p.fillRect(QRectF(120, 262, 348, 14), QColor(240, 226, 200));
    // The balustrade comes after the queen and hides what is below the rail, so she stands behind
    // it. Its parts are centred on her x of 294.
    p.fillRect(QRectF(120, 276, 348, 40),
               LinearGradient(QPointF(0, 276), QPointF(0, 316),
                              {{0.0, QColor(220, 200, 170)}, {1.0, QColor(160, 140, 120)}}));
    p.setPen(QPen(QColor(150, 130, 110), 2));
    // Posts are 10 wide with gaps of 8. The last starts at 456 and ends at 466, just inside the
    // rail's end at 468.
    for (double x = 132; x < 460; x += 18) {
        p.setBrush(QColor(236, 220, 196));
        p.drawRoundedRect(QRectF(x, 280, 10, 32), 4, 4);
    }
    p.fillRect(QRectF(112, 312, 364, 12), QColor(200, 180, 150));
    // The banners hang 124 to either side of the centre and cover the rail and the posts behind
    // them.
    for (double x : {170.0, 418.0}) {
        QPainterPath hang;
        hang.moveTo(x - 28, 262);
        hang.lineTo(x + 28, 262);
        hang.lineTo(x + 28, 360);
        hang.lineTo(x, 344);
        hang.lineTo(x - 28, 360);
        hang.closeSubpath();
        Outlined(p, hang,
                 LinearGradient(QPointF(x - 28, 0), QPointF(x + 28, 0),
                                {{0.0, QColor(80, 20, 100)},
                                 {0.5, QColor(140, 40, 160)},
                                 {1.0, QColor(80, 20, 100)}}),
                 2.0, ink::kGoldDark);
        // A little crown on each banner.
        QPainterPath crown;
        crown.moveTo(x - 14, 306);
        crown.lineTo(x - 16, 288);
        crown.lineTo(x - 7, 298);
        crown.lineTo(x, 284);
        crown.lineTo(x + 7, 298);
        crown.lineTo(x + 16, 288);
        crown.lineTo(x + 14, 306);
        crown.closeSubpath();
        Outlined(p, crown, ink::kGold, 1.5, ink::kGoldDark);
    }
    // Confetti in the air.
    Lcg rng(8080);
    const QColor confetti[] = {QColor(255, 90, 120), QColor(255, 220, 90), QColor(120, 210, 255),
                               QColor(160, 255, 160), QColor(255, 255, 255)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 90; ++i) {
        const QPointF at(rng.Range(0, kWidth), rng.Range(0, 330));
        // Keep her face clear.
        if (std::hypot((at.x() - 290) / 70.0, (at.y() - 120) / 80.0) < 1.0) {
            continue;
        }
        p.save();
        p.translate(at);
        // Half a turn is enough, as the rectangle looks the same after 180 degrees.
        p.rotate(rng.Range(0, 180));
        // The bound must equal the number of confetti colours, or some are never picked or the
        // index runs past the array.
        p.setBrush(confetti[rng.Below(5)]);
        p.drawRect(QRectF(-3, -1.5, 6, 3));
        p.restore();
    }

    // The shade goes over balcony and banners but under the crowd, so the waved flags keep their
    // bright colours.
    CaptionShade(p, kWidth, 300, 372, kHeight);
    // Raised flags reach 3.8 sizes above a head, about 53 pixels in the back row, so they rise
    // from y = 336 to roughly 283, in front of the balustrade.
    Crowd(p, kWidth, 336, 440, 99, true, QColor(10, 6, 20), QColor(50, 26, 60));
    return image;
}

}  // namespace datagen::scene
