#pragma once
// The people of the story pictures. Each figure is drawn in its own units: the face centre is the
// origin and the face is about 100 units wide; the caller translates and scales the painter.

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <array>

namespace datagen::scene {

enum class Expression { Smile, Joy, Tired, Relaxed, Sing, Laugh, Proud };

struct HeadStyle {
    Expression expression = Expression::Smile;
    bool crown = false;
    bool sunglasses = false;  // pushed up on the hair, holiday style
    double lookX = 0.0;       // iris offset, units
    bool blush = true;
};

enum class Outfit { PilotSuit, Casual, Street, Swimsuit, StageDress, QueenGown };

// Joints of a figure in its own units. Index 0 is the limb on the viewer's left.
struct Pose {
    QPointF head{0, 0};     // face centre
    double headTilt = 0.0;  // degrees, clockwise
    QPointF neck{0, 88};
    QPointF pelvis{0, 300};
    std::array<QPointF, 2> elbow{QPointF(-74, 212), QPointF(74, 212)};
    std::array<QPointF, 2> hand{QPointF(-82, 318), QPointF(82, 318)};
    std::array<QPointF, 2> knee{QPointF(-30, 470), QPointF(30, 470)};
    std::array<QPointF, 2> foot{QPointF(-32, 640), QPointF(32, 640)};
    std::array<bool, 2> armBehind{false, false};
    std::array<bool, 2> armOverFace{false, false};  // saluting, hand to the mouth
    double hairLength = 300.0;                      // below the face centre
    double hairSway = 0.0;                          // sideways drift of the hair ends
};

// The heroine: long orange-red hair with a star clip, green eyes.
void DrawHeroine(QPainter& p, const Pose& pose, Outfit outfit, const HeadStyle& head);
void DrawHeroineHead(QPainter& p, const HeadStyle& head);
// A hand (mitten with thumb) at a point, pointing along the forearm direction.
void DrawHand(QPainter& p, QPointF at, QPointF forearmDirection, const QColor& colour);

// Everyone else: simpler faces with dot eyes.
enum class HairStyle { Short, Spiky, Cap, Helmet, Bald, Bun };
enum class Mood { Smile, Astonished, Gasp, Cheer, Solemn, Closed };

struct Look {
    QColor skin = QColor(250, 214, 186);
    QColor hair = QColor(70, 50, 40);
    HairStyle hairStyle = HairStyle::Short;
    QColor capColour = QColor(240, 160, 40);
    QColor top = QColor(240, 150, 40);  // shirt, jacket or overalls
    QColor bottom = QColor(60, 70, 90);
    QColor shoes = QColor(50, 40, 40);
    QColor accent = QColor(230, 230, 230);  // collar, sash, stripes
    bool overalls = false;
    bool suit = false;
    bool sash = false;
    bool moustache = false;
    bool glasses = false;
    Mood mood = Mood::Smile;
};

void DrawPerson(QPainter& p, const Pose& pose, const Look& look);
void DrawPersonHead(QPainter& p, const Look& look);

}  // namespace datagen::scene
