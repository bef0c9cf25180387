// The executable, headless: a battle started from the title, flown, turned and fired in.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <string>

#include "e2e/run_game.h"

namespace {

using orvtest::ReadFile;
using orvtest::RunGame;
using orvtest::TempDir;

struct DemoRun {
    QJsonObject state;
    QImage shot;
};

DemoRun PlayDemo(const std::string& script, int ticks) {
    const std::string dir = TempDir();
    {
        std::ofstream out(dir + "demo.txt");
        out << script;
    }
    const auto r =
        RunGame({"--play", QString::fromStdString(dir + "demo.txt"), "--ticks",
                 QString::number(ticks), "--dump-state", QString::fromStdString(dir + "s.json"),
                 "--screenshot", QString::fromStdString(dir + "s.png")});
    EXPECT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    DemoRun run;
    run.state =
        QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(dir + "s.json"))).object();
    run.shot = QImage(QString::fromStdString(dir + "s.png"));
    return run;
}

// Counts the sprite's opaque pixels (those not of the mask colour) and how many of them the
// screenshot shows unchanged at (x, y).
struct SpriteMatch {
    int opaque = 0;
    int matching = 0;
};

SpriteMatch MatchSprite(const QImage& shot, const char* file, QRgb mask, int x, int y) {
    const QImage sprite(QString(ORVALIS_BINARY_DIR) + "/Data/" + file);
    SpriteMatch m;
    for (int sy = 0; sy < sprite.height(); ++sy) {
        for (int sx = 0; sx < sprite.width(); ++sx) {
            const QRgb p = sprite.pixel(sx, sy) & 0xFFFFFF;
            if (p == (mask & 0xFFFFFF)) {
                continue;
            }
            ++m.opaque;
            m.matching += (shot.pixel(x + sx, y + sy) & 0xFFFFFF) == p;
        }
    }
    return m;
}

// The title ignores keys for its first two ticks; the fire key on the third starts mission 1.
constexpr const char* StartFromTitle = "*2\nM  # Start\n";

TEST(BattleE2E, StartingFromTheTitleShowsTheShipAtTheFieldCentreFlyingNorth) {
    const DemoRun run = PlayDemo(std::string(StartFromTitle) + "*3\n", 6);
    EXPECT_EQ(run.state["GameState"].toInt(), 1);
    EXPECT_EQ(run.state["FrameCount"].toInt(), 3);
    EXPECT_EQ(run.state["Heading"].toInt(), 0);
    EXPECT_EQ(run.state["ShipX"].toInt(), 2250);
    EXPECT_EQ(run.state["ShipY"].toInt(), 4500 - 3 * 6);

    ASSERT_EQ(run.shot.size(), QSize(632, 453));
    const SpriteMatch ship = MatchSprite(run.shot, "main1.bmp", qRgb(0, 0, 0), 218, 218);
    EXPECT_GT(ship.opaque, 20);
    EXPECT_EQ(ship.matching, ship.opaque);
}

TEST(BattleE2E, TurnSpeedUpAndFireAfterTheIntro) {
    // Combat frames 1..10 are the intro without controls (IntroCountdown 49..40); the controls
    // then act on every second frame (12, 14, ...), the laser on frames 21, 25 and 29.
    const std::string script = std::string(StartFromTitle) +
                               "*10\n"
                               "Right *4   # frames 11-14: headings 1 at frame 12, 2 at 14\n"
                               "Up *6      # frames 15-20: speed 7, 8, 9\n"
                               "M *10      # frames 21-30\n"
                               "*2\n";
    const DemoRun run = PlayDemo(script, 3 + 32);
    ASSERT_EQ(run.state["GameState"].toInt(), 1);
    ASSERT_EQ(run.state["FrameCount"].toInt(), 32);
    // The intro counted down once per frame from 49, so the controls opened at frame 11.
    ASSERT_EQ(run.state["IntroCountdown"].toInt(), 49 - 32);

    EXPECT_EQ(run.state["Heading"].toInt(), 2);
    EXPECT_EQ(run.state["SpeedLevel"].toInt(), 9);
    // North at 6 for 11 frames, heading 1 at 6 (2, -6) twice, heading 2 at 6, 6, 7, 7, 8, 8
    // ((4, -4), (4, -4), (5, -5), (5, -5), (6, -6), (6, -6)), then 12 frames at 9 (6, -6).
    EXPECT_EQ(run.state["ShipX"].toInt(), 2362);
    EXPECT_EQ(run.state["ShipY"].toInt(), 4314);
    EXPECT_EQ(run.state["LaserCooldown"].toInt(), 0);

    // Each laser leaves from (ShipX - 8, ShipY - 8) before the ship moves and flies (14, -14)
    // per frame, the launch frame included.
    struct Laser {
        int active, x, y;
    };
    const Laser expected[] = {{1, 2450, 4210}, {1, 2418, 4242}, {1, 2386, 4274}, {0, 0, 0}};
    const QJsonArray lasers = run.state["LaserTable"].toArray();
    ASSERT_EQ(lasers.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QJsonObject l = lasers[i].toObject();
        EXPECT_EQ(l["Active"].toInt(), expected[i].active) << i;
        if (expected[i].active == 0) {
            continue;
        }
        EXPECT_EQ(l["X"].toInt(), expected[i].x) << i;
        EXPECT_EQ(l["Y"].toInt(), expected[i].y) << i;
        EXPECT_EQ(l["Heading"].toInt(), 2) << i;
    }

    ASSERT_EQ(run.shot.size(), QSize(632, 453));
    const SpriteMatch ship = MatchSprite(run.shot, "main3.bmp", qRgb(0, 0, 0), 218, 218);
    EXPECT_GT(ship.opaque, 20);
    EXPECT_EQ(ship.matching, ship.opaque);
    for (const Laser& l : expected) {
        if (l.active == 0) {
            continue;
        }
        // Heading 2 shows "lr3.bmp"; the view puts world (X, Y) at (X - ShipX + 226, ...).
        const int sx = l.x - 2362 + 226;
        const int sy = l.y - 4314 + 226;
        const SpriteMatch laser = MatchSprite(run.shot, "lr3.bmp", qRgb(255, 255, 255), sx, sy);
        EXPECT_GT(laser.opaque, 5) << sx << "," << sy;
        EXPECT_EQ(laser.matching, laser.opaque) << sx << "," << sy;
    }
}

}  // namespace
