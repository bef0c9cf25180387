// VC1: back in the carrier's hangar after a sortie. The fighter's air conditioning broke, so
// Kotomi has peeled off the top of her flight suit and fans herself; three crew members gape.
#include <QPainter>
#include <cmath>

#include "datagen/scene_art.h"
#include "datagen/scene_people.h"
#include "datagen/scene_pictures.h"

namespace datagen::scene {

namespace {

// Paints one 632 by 453 hangar picture into a QImage, from back to front: hall, floor, fighter,
// three crew members, heroine, caption shade. Later drawing covers earlier drawing, so the order
// of calls is part of the picture. The helpers share nothing but the painter passed in and can
// leave their last pen and brush set on it, so each drawing step picks its own. Hall and floor use
// canvas pixels, while the fighter and the people are drawn in their own units under a translate
// and scale held between save and restore.
constexpr int kWidth = 632;
constexpr int kHeight = 453;
// Canvas row where the back wall meets the deck. Wall, ribs, lamp cones and the converging floor
// lines follow it, but the cross seams, the guide line and the fighter's offset in PaintHangar are
// fixed numbers that have to be moved by hand with it.
constexpr double kFloor = 300;

// Has to run before PaintFloor: the lamp cones reach 40 pixels below kFloor, and the opaque floor
// fill then trims them at the floor line.
void PaintHall(QPainter& p) {
    // Back wall.
    p.fillRect(QRectF(0, 0, kWidth, kFloor),
               LinearGradient(QPointF(0, 0), QPointF(0, kFloor),
                              {{0.0, QColor(38, 46, 66)}, {1.0, QColor(92, 104, 128)}}));
    // The open launch door: space and a blue planet beyond the force field.
    const QRectF door(150, 56, 330, 170);
    p.fillRect(door, LinearGradient(door.topLeft(), door.bottomLeft(),
                                    {{0.0, QColor(6, 8, 30)}, {1.0, QColor(20, 24, 70)}}));
    // The clip keeps the planet, glow and shimmer inside the opening, since the planet and glow
    // are placed partly beyond it. The restore must come before the frame is stroked, because the
    // frame lies wholly outside the door rectangle.
    p.save();
    p.setClipRect(door);
    StarField(p, door, 70, 111, 1.6);
    p.setPen(Qt::NoPen);
    p.setBrush(RadialGradient(
        QPointF(420, 250), 150,
        {{0.0, QColor(120, 200, 255)}, {0.8, QColor(40, 90, 190)}, {1.0, QColor(20, 40, 120)}}));
    // With its centre at y 270 and a radius of 130 the planet tops out at y 140, and the door ends
    // at y 226, so only an upper cap shows. The gradient centre sits 10 left and 20 above the
    // disc's centre, which shifts the bright part up and to the left.
    p.drawEllipse(QPointF(430, 270), 130, 130);
    Glow(p, QPointF(430, 150), 120, QColor(120, 200, 255, 90));
    // Force field shimmer.
    p.setBrush(LinearGradient(door.topLeft(), door.bottomRight(),
                              {{0.0, QColor(120, 220, 255, 40)},
                               {0.5, QColor(120, 220, 255, 10)},
                               {1.0, QColor(120, 220, 255, 50)}}));
    p.drawRect(door);
    p.restore();
    p.setPen(QPen(QColor(30, 36, 52), 10));
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so growing the rectangle by half the 10 pixel width puts the
    // stroke from 0 to 10 pixels outside the door and leaves the opening uncovered.
    p.drawRect(door.adjusted(-5, -5, 5, 5));
    p.setPen(QPen(QColor(140, 150, 170), 2));
    p.drawRect(door.adjusted(-10, -10, 10, 10));
    // Hazard stripes around the door frame.
    p.save();
    QPainterPath frame;
    // Both rectangles share the door's bottom edge, so subtracting the inner one leaves a 10 pixel
    // band on the left, top and right and nothing along the sill.
    frame.addRect(door.adjusted(-22, -22, 22, 0));
    QPainterPath inner;
    inner.addRect(door.adjusted(-12, -12, 12, 0));
    p.setClipPath(frame.subtracted(inner));
    p.fillRect(door.adjusted(-30, -30, 30, 0), QColor(230, 190, 40));
    p.setPen(QPen(QColor(30, 30, 30), 7));
    // Each stripe moves 200 pixels to the right as it climbs, so the loop starts far left of the
    // door to cover the top left corner: the first line, from x -110, is only at about x 73 when
    // it reaches the band's top edge, while the band begins at x 128.
    for (double x = door.left() - 260; x < door.right() + 60; x += 18) {
        p.drawLine(QPointF(x, door.bottom()), QPointF(x + 200, door.top() - 40));
    }
    p.restore();
    // Wall panels and ribs.
    p.setPen(QPen(QColor(60, 70, 94), 2));
    for (double x = 10; x < kWidth; x += 70) {
        // Leaves out ribs that would cross the door and its frame. With a step of 70, only those
        // at x 10, 80 and 570 are drawn.
        if (x > door.left() - 30 && x < door.right() + 30) {
            continue;
        }
        p.drawLine(QPointF(x, 40), QPointF(x, kFloor));
        p.fillRect(QRectF(x + 14, 120, 40, 12), QColor(120, 200, 255, 120));
        p.fillRect(QRectF(x + 14, 140, 26, 6), QColor(255, 170, 80, 140));
    }
    // Ceiling trusses.
    p.fillRect(QRectF(0, 0, kWidth, 30), QColor(28, 32, 46));
    p.setPen(QPen(QColor(70, 80, 104), 4));
    p.drawLine(QPointF(0, 30), QPointF(kWidth, 30));
    p.drawLine(QPointF(0, 6), QPointF(kWidth, 6));
    // Each pass draws one up stroke and one down stroke and ends where the next begins, giving an
    // unbroken zigzag. The last pass runs past the right edge, where the canvas cuts it off.
    for (double x = 0; x < kWidth; x += 48) {
        p.drawLine(QPointF(x, 30), QPointF(x + 24, 6));
        p.drawLine(QPointF(x + 24, 6), QPointF(x + 48, 30));
    }
    // Hanging lamps with soft cones of light.
    for (double x : {70.0, 320.0, 570.0}) {
        QPainterPath cone;
        cone.moveTo(x - 10, 40);
        cone.lineTo(x + 10, 40);
        cone.lineTo(x + 90, kFloor + 40);
        cone.lineTo(x - 90, kFloor + 40);
        cone.closeSubpath();
        p.setPen(Qt::NoPen);
        // The fade is measured to the cone's full depth at y 340, so at the floor line, 260 of 300
        // pixels down, an alpha of about 9 remains.
        p.setBrush(
            LinearGradient(QPointF(0, 40), QPointF(0, kFloor + 40),
                           {{0.0, QColor(255, 250, 220, 70)}, {1.0, QColor(255, 250, 220, 0)}}));
        p.drawPath(cone);
        p.setBrush(QColor(200, 205, 215));
        p.drawRect(QRectF(x - 1.5, 30, 3, 8));
        p.drawRoundedRect(QRectF(x - 16, 36, 32, 8), 3, 3);
        p.setBrush(QColor(255, 252, 230));
        p.drawRect(QRectF(x - 12, 42, 24, 3));
        Glow(p, QPointF(x, 44), 26, QColor(255, 250, 220, 160));
    }
}

void PaintFloor(QPainter& p) {
    p.fillRect(QRectF(0, kFloor, kWidth, kHeight - kFloor),
               LinearGradient(QPointF(0, kFloor), QPointF(0, kHeight),
                              {{0.0, QColor(120, 128, 146)}, {1.0, QColor(40, 44, 56)}}));
    // Deck plates in perspective.
    const QPointF vanish(316, 180);
    p.setPen(QPen(QColor(70, 76, 92), 1.5));
    for (int i = -10; i <= 10; ++i) {
        // The division by 120 is the present distance from the vanishing point to the floor line,
        // so the spacing there is 18 pixels and grows or shrinks if kFloor moves.
        const QPointF far(vanish.x() + i * 18 * (kFloor - vanish.y()) / 120.0, kFloor);
        // Extends the ray from the vanishing point through the far point down to the bottom edge.
        // The factor is 273 / 120 = 2.275, so for i = 10 the line goes from x 496 to about x 725.
        // kFloor must stay below the vanishing point, or the factor loses its meaning.
        const QPointF near =
            vanish + (far - vanish) * ((kHeight - vanish.y()) / (kFloor - vanish.y()));
        p.drawLine(far, near);
    }
    // The gaps widen towards the viewer (18, 26, 36, 48) to match the converging lines.
    for (double y : {312.0, 330.0, 356.0, 392.0, 440.0}) {
        p.drawLine(QPointF(0, y), QPointF(kWidth, y));
    }
    // A yellow guide line.
    p.setPen(QPen(QColor(230, 190, 40, 200), 5));
    p.drawLine(QPointF(0, 322), QPointF(kWidth, 322));
}

// The heroine's fighter in side view, nose to the left; its own units, origin mid-fuselage.
void PaintFighter(QPainter& p) {
    const QColor hull(232, 236, 244);
    const QColor panel = ink::kNavy;
    const double line = 3.0;
    // Far wing, half hidden.
    QPainterPath farWing;
    // The wing root lies at y -20, below the fuselage's top edge at y -36, so the fuselage painted
    // later hides the joint. The fin's base is tucked in the same way.
    farWing.moveTo(-30, -20);
    farWing.lineTo(110, -80);
    farWing.lineTo(160, -76);
    farWing.lineTo(140, -20);
    farWing.closeSubpath();
    Outlined(p, farWing, hull.darker(125), line);
    // Tail fin.
    QPainterPath fin;
    fin.moveTo(120, -34);
    fin.lineTo(176, -112);
    fin.lineTo(204, -112);
    fin.lineTo(214, -30);
    fin.closeSubpath();
    Outlined(
        p, fin,
        LinearGradient(QPointF(120, 0), QPointF(214, 0), {{0.0, hull}, {1.0, hull.darker(115)}}),
        line);
    p.setPen(Qt::NoPen);
    p.setBrush(panel);
    QPainterPath finStripe;
    finStripe.moveTo(160, -78);
    finStripe.lineTo(208, -78);
    finStripe.lineTo(206, -62);
    finStripe.lineTo(150, -62);
    finStripe.closeSubpath();
    p.drawPath(finStripe);
    // Fuselage.
    QPainterPath body;
    body.moveTo(-250, 8);
    body.cubicTo(-220, -14, -150, -34, -60, -36);
    body.lineTo(200, -36);
    body.lineTo(226, -26);
    body.lineTo(226, 30);
    body.lineTo(140, 40);
    body.lineTo(-60, 36);
    body.cubicTo(-150, 32, -220, 24, -250, 8);
    body.closeSubpath();
    Outlined(p, body,
             LinearGradient(QPointF(0, -36), QPointF(0, 40),
                            {{0.0, hull.lighter(105)}, {0.6, hull}, {1.0, hull.darker(130)}}),
             line);
    p.save();
    // The livery bands are plain rectangles from x -260 to 240, longer than the hull, and rely on
    // this clip to take on its tapered outline.
    p.setClipPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(panel);
    p.drawRect(QRectF(-260, 6, 500, 16));
    p.setBrush(ink::kStripe);
    p.drawRect(QRectF(-260, 10, 500, 5));
    p.setBrush(QColor(210, 50, 60));
    p.drawRect(QRectF(-260, 22, 500, 4));
    p.setBrush(QColor(40, 44, 60));
    p.drawPath(SmoothClosed({{-250, 6}, {-228, -4}, {-214, 4}, {-228, 10}}));
    p.setPen(QPen(QColor(150, 156, 176), 1.2));
    for (double x : {-140.0, -20.0, 60.0, 150.0}) {
        p.drawLine(QPointF(x, -36), QPointF(x, 6));
    }
    p.restore();
    // Open cockpit with the canopy hinged up.
    QPainterPath cockpit;
    cockpit.moveTo(-150, -30);
    cockpit.quadTo(-110, -44, -50, -36);
    cockpit.lineTo(-150, -30);
    Outlined(p, cockpit, QColor(30, 34, 50), line);
    QPainterPath canopy;
    // Starts and ends at (-50, -36), the rear corner of the cockpit opening, which acts as the
    // hinge. Move both paths together.
    canopy.moveTo(-50, -36);
    canopy.cubicTo(-70, -90, -120, -110, -150, -104);
    canopy.cubicTo(-120, -84, -80, -60, -50, -36);
    canopy.closeSubpath();
    Outlined(p, canopy,
             LinearGradient(QPointF(-150, -104), QPointF(-50, -36),
                            {{0.0, QColor(170, 230, 255, 200)}, {1.0, QColor(80, 140, 200, 200)}}),
             line);
    p.setPen(QPen(QColor(255, 255, 255, 200), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-120, -92), QPointF(-90, -74));
    // Near wing.
    QPainterPath wing;
    wing.moveTo(-70, 20);
    wing.lineTo(90, 96);
    wing.lineTo(150, 96);
    wing.lineTo(130, 22);
    wing.closeSubpath();
    Outlined(p, wing,
             LinearGradient(QPointF(0, 20), QPointF(0, 96), {{0.0, hull}, {1.0, hull.darker(120)}}),
             line);
    p.setPen(Qt::NoPen);
    p.setBrush(panel);
    QPainterPath wingStripe;
    wingStripe.moveTo(60, 76);
    wingStripe.lineTo(144, 76);
    wingStripe.lineTo(148, 90);
    wingStripe.lineTo(86, 90);
    wingStripe.closeSubpath();
    p.drawPath(wingStripe);
    // Engine nozzles, still warm.
    Outlined(p, Ellipse(QPointF(228, 2), 10, 26), QColor(80, 84, 100), line);
    Glow(p, QPointF(236, 2), 40, QColor(255, 150, 80, 110));
    // Landing gear.
    for (double x : {-150.0, 60.0, 130.0}) {
        // Drawn after the near wing so that the rear legs stand in front of it. The wheels reach
        // down to y 114, which PaintHangar's offset relies on.
        Outlined(p, Capsule(QPointF(x, 30), QPointF(x + 6, 96), 10, 10), QColor(150, 156, 170),
                 line);
        Outlined(p, Ellipse(QPointF(x + 6, 100), 14, 14), QColor(50, 52, 60), line);
    }
    // A maintenance ladder against the cockpit.
    p.setPen(QPen(QColor(230, 190, 40), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-160, -28), QPointF(-200, 110));
    p.drawLine(QPointF(-134, -28), QPointF(-174, 110));
    for (int i = 1; i < 6; ++i) {
        const double t = i / 6.0;
        // Both rails shift 40 left over a drop of 138, so the same t gives level rungs: at t = 0.5
        // the rung runs from (-180, 41) to (-154, 41).
        p.drawLine(QPointF(-160 - 40 * t, -28 + 138 * t), QPointF(-134 - 40 * t, -28 + 138 * t));
    }
}

// A round paper fan (uchiwa) with a bamboo handle, in figure units around its centre.
void PaintFan(QPainter& p, QPointF centre, double angle) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    // The handle starts at y 30, inside the paper's radius of 52, so the paper drawn next covers
    // its upper end.
    Outlined(p, Capsule(QPointF(0, 30), QPointF(0, 110), 12, 10), QColor(210, 170, 110), 3.0);
    const QPainterPath paper = Ellipse(QPointF(0, 0), 56, 52);
    Outlined(p, paper, QColor(250, 250, 255), 3.0);
    p.save();
    p.setClipPath(paper);
    p.setPen(QPen(QColor(200, 200, 220), 1.2));
    for (int i = 0; i < 14; ++i) {
        // Angles run from 1.1 to 1.9 pi, where the sine is negative, so with y pointing down the
        // ribs spread upwards from (0, 40). The middle ones reach about y -60, past the rim, and
        // the clip trims them.
        const double a = M_PI * (0.1 + 0.8 * i / 13.0) + M_PI;
        p.drawLine(QPointF(0, 40), QPointF(std::cos(a) * 80, 40 + std::sin(a) * 100));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 80, 100));
    p.drawEllipse(QPointF(-6, -6), 24, 24);
    p.setBrush(QColor(80, 170, 230));
    p.drawPath(SmoothClosed({{-56, 30}, {-20, 22}, {10, 36}, {56, 26}, {56, 60}, {-56, 60}}));
    p.restore();
    // The rim is stroked again because the print was painted over its inner half.
    p.setPen(QPen(ink::kLine, 3.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(paper);
    p.restore();
    // Swish lines from the fanning.
    p.setPen(QPen(QColor(255, 255, 255, 200), 3.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const double r = 76 + i * 14;
        // drawArc counts sixteenths of a degree, anticlockwise from three o'clock, so the arcs
        // sweep 50 degrees at the upper left. They come after the restore and therefore do not
        // turn with the fan's angle.
        p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), (100 + i * 6) * 16,
                  50 * 16);
    }
}

// Heat shimmer: wavy rising lines.
void HeatLines(QPainter& p, QPointF at, double height) {
    p.setPen(QPen(QColor(255, 170, 140, 170), 3.0, Qt::SolidLine, Qt::RoundCap));
    // drawPath would otherwise fill these open curves with whatever brush was set last.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        const double x = at.x() + i * 16;
        QPainterPath wave;
        wave.moveTo(x, at.y());
        wave.cubicTo(x - 8, at.y() - height * 0.3, x + 8, at.y() - height * 0.6, x,
                     at.y() - height);
        p.drawPath(wave);
    }
}

// Short radiating strokes around a shocked face.
void ShockBurst(QPainter& p, QPointF centre, double r) {
    p.setPen(QPen(QColor(255, 255, 255, 230), 3.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 7; ++i) {
        // Runs from 1.1 to 1.88 pi, a spread over the top of the head. Odd strokes are 22 long and
        // even ones 14.
        const double a = M_PI * (1.1 + i * 0.13);
        const QPointF d(std::cos(a), std::sin(a));
        p.drawLine(centre + d * r, centre + d * (r + 14 + (i % 2) * 8));
    }
}

}  // namespace

QImage PaintHangar() {
    QImage image = NewCanvas(kWidth, kHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    PaintHall(p);
    PaintFloor(p);

    p.save();
    // Puts the wheels on the floor line: 196 + 0.92 * 114 is about 301. A new scale needs a new y
    // offset.
    p.translate(410, 196);
    p.scale(0.92, 0.92);
    PaintFighter(p);
    p.restore();

    // Crew member 3, the prim one, far right: covers his eyes, peeking between his fingers.
    {
        p.save();
        p.translate(580, 190);
        p.scale(0.4, 0.4);
        Look look;
        look.hairStyle = HairStyle::Helmet;
        look.capColour = QColor(240, 240, 245);
        look.top = QColor(70, 110, 190);
        look.bottom = QColor(50, 60, 90);
        look.accent = QColor(230, 60, 60);
        look.moustache = true;
        look.hair = QColor(90, 70, 60);
        look.mood = Mood::Gasp;
        Pose pose;
        pose.headTilt = -6;
        // In the poses here, entry 0 is the limb on the picture's left and entry 1 the one on its
        // right, in figure units.
        pose.elbow = {QPointF(-100, 150), QPointF(100, 150)};
        pose.hand = {QPointF(-22, 0), QPointF(26, -4)};
        pose.armOverFace = {true, true};
        DrawPerson(p, pose, look);
        p.restore();
        // Placed after the restore, so position and size are canvas pixels. The point equals (80,
        // -75) in this figure's units.
        SweatDrop(p, QPointF(612, 160), 9);
    }
    // Crew member 2: hands on cheeks.
    {
        p.save();
        p.translate(492, 206);
        p.scale(0.42, 0.42);
        Look look;
        look.hairStyle = HairStyle::Spiky;
        look.hair = QColor(60, 50, 90);
        look.overalls = true;
        look.top = QColor(60, 150, 110);
        look.accent = QColor(245, 240, 230);
        look.skin = QColor(236, 190, 150);
        look.mood = Mood::Astonished;
        Pose pose;
        pose.headTilt = 8;
        pose.elbow = {QPointF(-96, 170), QPointF(96, 170)};
        pose.hand = {QPointF(-50, 40), QPointF(50, 40)};
        DrawPerson(p, pose, look);
        // Called before the restore, so the radius of 90 shrinks to about 38 pixels and the
        // strokes thin with it.
        ShockBurst(p, QPointF(0, -10), 90);
        p.restore();
    }
    // Crew member 1, nearest: jumps back with arms thrown up.
    {
        p.save();
        p.translate(392, 224);
        p.scale(0.46, 0.46);
        p.rotate(8);
        Look look;
        look.hairStyle = HairStyle::Cap;
        look.capColour = QColor(240, 160, 40);
        look.accent = QColor(255, 255, 255);
        look.overalls = true;
        look.top = QColor(240, 150, 40);
        look.mood = Mood::Astonished;
        Pose pose;
        pose.headTilt = -10;
        pose.head = QPointF(10, 0);
        pose.elbow = {QPointF(-110, 40), QPointF(110, 40)};
        pose.hand = {QPointF(-120, -60), QPointF(126, -56)};
        pose.knee = {QPointF(-50, 460), QPointF(60, 440)};
        pose.foot = {QPointF(-40, 630), QPointF(120, 580)};
        DrawPerson(p, pose, look);
        p.restore();
        // Unlike the burst for crew member 2, this one is in canvas pixels and stays upright
        // despite the figure's 8 degree lean. Its centre was matched by hand to the head offset
        // (10, 0), which lands near (397, 225), so it must follow any move of the figure.
        ShockBurst(p, QPointF(396, 222), 44);
    }

    // Kotomi, hot and cross, fanning herself.
    p.save();
    p.translate(222, 112);
    p.scale(0.54, 0.54);
    Pose pose;
    pose.headTilt = 4;
    pose.elbow = {QPointF(-120, 190), QPointF(96, 180)};
    pose.hand = {QPointF(-60, 270), QPointF(140, 90)};
    pose.knee = {QPointF(-34, 470), QPointF(40, 468)};
    // These points fall just below the canvas, for example 112 + 0.54 * 640 is about 458 against a
    // height of 453, so the picture crops the figure there.
    pose.foot = {QPointF(-44, 640), QPointF(56, 636)};
    pose.hairSway = -10;
    HeadStyle head;
    head.expression = Expression::Tired;
    head.lookX = 4;
    DrawHeroine(p, pose, Outfit::Casual, head);
    PaintFan(p, QPointF(150, 20), 16);
    // Draws the hand once more over the fan handle, so that it appears to grip it. The position
    // repeats pose.hand[1], and the vector is close to the one from elbow to hand, (44, -90).
    // Change pose, fan centre and this call together.
    DrawHand(p, QPointF(140, 90), QPointF(40, -90), ink::kSkin);
    SweatDrop(p, QPointF(-78, -40), 18);
    SweatDrop(p, QPointF(70, -70), 14);
    HeatLines(p, QPointF(-30, -150), 60);
    p.restore();

    // Comes last and in canvas pixels, so that the shade lies over the figures as well as the
    // floor.
    CaptionShade(p, kWidth, 330, 392, kHeight);
    return image;
}

}  // namespace datagen::scene
