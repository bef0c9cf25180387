// A battle frame with every craft kind in view: each kind's picture reaches the field where the
// view puts it. The frame is also written to the build folder for people to look at.
#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/bitmap_file.h"
#include "support/fake_host.h"

namespace {

struct Placed {
    int slot;
    int dx, dy;  // from the ship's centre
    const plat::ImageList* list;
    int base;
};

TEST(BattlePicture, EveryCraftKindIsDrawnWhereTheViewPutsIt) {
    orvtest::FakeHost host;
    orv::Game g(host, std::string(ORVALIS_BINARY_DIR) + "/");
    ASSERT_TRUE(g.FormCreate());
    g.StartNewGame(11);
    g.s.IntroCountdown = 0;
    auto& r = g.res;
    const Placed placed[] = {
        {0, -160, -150, &r.ImageList1, 16}, {4, -60, -170, &r.ImageList1, 32},
        {6, 60, -170, &r.ImageList1, 48},   {8, 150, -120, &r.ImageList7, 0},
        {10, -170, 40, &r.ImageList7, 16},  {11, 106, 32, &r.ImageList7, 32},
    };
    for (const Placed& p : placed) {
        orv::EnemyRecord& e = g.s.EnemyTable[p.slot];
        e.X = g.s.ShipX + p.dx;
        e.Y = g.s.ShipY + p.dy;
        e.Heading = (p.slot * 3) % 16;
    }
    // The BigShip under its turrets.
    g.s.EnemyTable[13].X = g.s.ShipX + 90;
    g.s.EnemyTable[13].Y = g.s.ShipY;
    g.s.EnemyTable[11].X = g.s.EnemyTable[13].X + 16;
    g.s.EnemyTable[11].Y = g.s.EnemyTable[13].Y + 32;
    g.s.EnemyTable[12].X = g.s.EnemyTable[13].X + 16;
    g.s.EnemyTable[12].Y = g.s.EnemyTable[13].Y + 48;
    // The rest out of the way.
    for (int slot : {1, 2, 3, 5, 7, 9}) {
        g.s.EnemyTable[slot].Active = 0;
    }
    g.CombatFrame();

    const plat::Surface& field = r.FieldSurface;
    auto drawnFraction = [&](const plat::ImageList& list, int index, int x, int y) {
        int opaque = 0;
        int matching = 0;
        for (int py = 0; py < list.Height(); ++py) {
            for (int px = 0; px < list.Width(); ++px) {
                if (!list.IsTransparent(index, px, py)) {
                    ++opaque;
                    matching += field.Pixel(x + px, y + py) == list.PixelColor(index, px, py);
                }
            }
        }
        return opaque ? static_cast<double>(matching) / opaque : 0.0;
    };
    for (const Placed& p : placed) {
        const orv::EnemyRecord& e = g.s.EnemyTable[p.slot];
        ASSERT_NE(e.Active, 0) << "slot " << p.slot;
        const int x = e.X - g.s.ShipX + 226;
        const int y = e.Y - g.s.ShipY + 226;
        // Shots and explosions may cover a little of a craft.
        EXPECT_GT(drawnFraction(*p.list, p.base + e.Heading, x, y), 0.8) << "slot " << p.slot;
    }
    const orv::EnemyRecord& big = g.s.EnemyTable[13];
    EXPECT_GT(drawnFraction(r.ImageList6, 0, big.X - g.s.ShipX + 226, big.Y - g.s.ShipY + 226),
              0.6);
    EXPECT_GT(drawnFraction(r.ImageList1, g.s.Heading, 218, 218), 0.9);

    plat::SavePngFile(std::string(ORVALIS_BINARY_DIR) + "/battle-all-kinds.png", r.Window);
}

}  // namespace
