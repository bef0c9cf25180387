// The executable started straight into a mission: the placed craft, a long battle and its picture.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>

#include "e2e/run_game.h"

namespace {

using orvtest::ReadFile;
using orvtest::RunGame;
using orvtest::TempDir;

using orvtest::ReadJson;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

struct Placed {
    int x, y, heading, speed;
};

// Where each slot is placed (mission-dependent Y filled in by the test), and the one step that
// the first frame moves it; turrets and the BigShip stay put.
constexpr std::array<Placed, 14> Placements = {{
    {1700, 2000, 7, 10},
    {2150, 1800, 7, 10},
    {2400, 1800, 7, 10},
    {2850, 2000, 7, 10},
    {2150, 1600, 8, 10},
    {2400, 1600, 6, 10},
    {2000, 1200, 8, 13},
    {2550, 1200, 7, 13},
    {2100, 1200, 7, 10},
    {2400, 800, 0, 10},
    {2250, 1000, 0, 12},
    {2266, 1032, 0, 0},
    {2266, 1048, 8, 0},
    {2250, 1000, 0, 0},
}};

// One step at each (heading, speed) used above.
QPoint FirstStep(int heading, int speed) {
    if (speed == 0) {
        return {0, 0};
    }
    struct Step {
        int heading, speed, dx, dy;
    };
    constexpr Step steps[] = {{7, 10, 4, 9},  {8, 10, 0, 10},  {6, 10, 7, 7},  {8, 13, 0, 13},
                              {7, 13, 5, 12}, {0, 10, 0, -10}, {0, 12, 0, -12}};
    for (const Step& s : steps) {
        if (s.heading == heading && s.speed == speed) {
            return {s.dx, s.dy};
        }
    }
    ADD_FAILURE() << "no step for heading " << heading << " speed " << speed;
    return {0, 0};
}

TEST(MissionStart, EveryMissionStartsWithItsCraftInPlace) {
    // Bit k = slot k alive.
    const std::array<int, 13> liveSlots = {0,      0x000F, 0x003F, 0x00FF, 0x3B0F, 0x3B3F, 0x3BFF,
                                           0x040F, 0x043F, 0x04FF, 0x3F3F, 0x3FFF, 0x3FFF};
    const std::string dir = TempDir();
    for (int mission = 1; mission <= 12; ++mission) {
        const std::string json = dir + "m" + std::to_string(mission) + ".json";
        const auto r = RunGame(
            {"--mission", QString::number(mission), "--ticks", "1", "--dump-state", Q(json)});
        ASSERT_EQ(r.exitCode, 0) << mission << ": " << r.stdErr.toStdString();
        const QJsonObject state = ReadJson(json);
        EXPECT_EQ(state["GameState"].toInt(), 1) << mission;
        EXPECT_EQ(state["MissionNo"].toInt(), mission);
        EXPECT_EQ(state["Shield"].toInt(), 100) << mission;
        const QJsonArray enemies = state["EnemyTable"].toArray();
        ASSERT_EQ(enemies.size(), 14);
        for (int slot = 0; slot < 14; ++slot) {
            const QJsonObject e = enemies[slot].toObject();
            const bool placed = ((liveSlots[mission] >> slot) & 1) != 0;
            if (!placed) {
                EXPECT_EQ(e["Active"].toInt(), 0) << "mission " << mission << " slot " << slot;
                continue;
            }
            Placed p = Placements[slot];
            if ((slot == 0 || slot == 3) && mission == 1) {
                p.y = 2100;
            }
            if (slot == 10 && mission >= 10) {
                p.y = 1100;
            }
            // One frame has run: every craft's routine except the BigShip's, which waits
            // until it comes into view.
            const QPoint step = FirstStep(p.heading, p.speed);
            EXPECT_EQ(e["Active"].toInt(), slot == 13 ? 1 : 2)
                << "mission " << mission << " slot " << slot;
            EXPECT_EQ(e["X"].toInt(), p.x + step.x()) << "mission " << mission << " slot " << slot;
            EXPECT_EQ(e["Y"].toInt(), p.y + step.y()) << "mission " << mission << " slot " << slot;
            if (slot != 13) {
                EXPECT_EQ(e["Heading"].toInt(), p.heading)
                    << "mission " << mission << " slot " << slot;
            }
        }
    }
}

TEST(MissionStart, AMissionOutsideOneToTwelveIsRefused) {
    for (const char* mission : {"0", "13"}) {
        const auto r = RunGame({"--mission", mission, "--ticks", "1"});
        EXPECT_EQ(r.exitCode, 2) << mission;
        const QByteArray err = r.stdErr.trimmed();
        EXPECT_TRUE(err.contains("--mission")) << err.toStdString();
        EXPECT_EQ(err.count('\n'), 0) << err.toStdString();
    }
}

// True when the 16 x 16 box at (x, y) of the picture holds a sprite pixel: neither the black
// sky nor a white or yellow star.
bool SpriteAt(const QImage& shot, int x, int y) {
    for (int py = std::max(0, y); py < std::min(453, y + 16); ++py) {
        for (int px = std::max(0, x); px < std::min(453, x + 16); ++px) {
            const QRgb c = shot.pixel(px, py) & 0xFFFFFF;
            if (c != 0x000000 && c != 0xFFFFFF && c != 0xFFFF00) {
                return true;
            }
        }
    }
    return false;
}

TEST(MissionBattle, FourHundredFramesOfMissionElevenShowCraftShotsAndTorpedoes) {
    // Nobody at the controls: the ship flies straight into the enemy formation.
    const std::string dir = TempDir();
    const auto r = RunGame({"--mission", "11", "--ticks", "400", "--screenshot", Q(dir + "s.png"),
                            "--dump-state", Q(dir + "s.json")});
    ASSERT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    const QJsonObject state = ReadJson(dir + "s.json");
    const QImage shot(Q(dir + "s.png"));
    ASSERT_EQ(shot.size(), QSize(632, 453));

    const int shipX = state["ShipX"].toInt();
    const int shipY = state["ShipY"].toInt();
    auto inView = [&](int x, int y) {
        return shipX - 242 < x && x < shipX + 226 && shipY - 242 < y && y < shipY + 226;
    };
    // Counts the live objects of a table in view, each of which must show in the picture.
    auto shown = [&](const char* table, const char* live) {
        int n = 0;
        for (const QJsonValue& v : state[table].toArray()) {
            const QJsonObject o = v.toObject();
            const int x = o["X"].toInt();
            const int y = o["Y"].toInt();
            if (o[live].toInt() == 0 || !inView(x, y)) {
                continue;
            }
            ++n;
            EXPECT_TRUE(SpriteAt(shot, x - shipX + 226, y - shipY + 226))
                << table << " at " << x << "," << y;
        }
        return n;
    };
    EXPECT_GE(shown("EnemyTable", "Active"), 1);
    EXPECT_GE(shown("EnemyShotTable", "Active"), 1);
    EXPECT_GE(shown("PhotonTable", "Life"), 1);
    shown("TurretShotTable", "Active");
    // Straight shots live only in view.
    for (const QJsonValue& v : state["EnemyShotTable"].toArray()) {
        const QJsonObject o = v.toObject();
        if (o["Active"].toInt() != 0) {
            EXPECT_TRUE(inView(o["X"].toInt(), o["Y"].toInt()));
        }
    }
}

}  // namespace
