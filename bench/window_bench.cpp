// The desktop window's way from the game's surfaces to the screen, per tick: the bytes of picture
// it copies, against one picture's size, at the title and in a battle, in the normal window and
// scaled into a maximised one. The real window (offscreen platform) paints every tick.
#include <QApplication>
#include <cstdio>

#include "platform/present.h"
#include "ui/form1.h"

namespace {

constexpr double PictureBytes = 632.0 * 453.0 * 4.0;

// Bytes copied per painted tick.
double CopiedPerTick(int mission, QSize size) {
    orvui::Options options;
    options.run.automated = true;
    options.run.builtInSettings = true;
    options.run.mission = mission;
    orvui::TForm1 form(options, std::string(ORVALIS_BINARY_DIR) + "/orvalis");
    form.SetDisplayMode = [](int32_t, int32_t) { return true; };
    if (!form.Create()) {
        return 0.0;
    }
    form.Timer1.stop();
    form.show();
    form.resize(size);
    QApplication::processEvents();
    auto tick = [&form] {
        form.RunTick();
        form.repaint();
    };
    for (int i = 0; i < 100; ++i) {
        tick();
    }
    constexpr int kTicks = 200;
    const uint64_t before = plat::PresentCopiedBytes();
    for (int i = 0; i < kTicks; ++i) {
        tick();
    }
    const double copied = static_cast<double>(plat::PresentCopiedBytes() - before) / kTicks;
    form.CloseNow();
    return copied;
}

}  // namespace

void PrintWindowCopies() {
    std::printf(
        "  7. bytes copied per tick from the game's surfaces to the window, in pictures "
        "(632 x 453 x 4 = %.0f bytes; goal <= 2 in the normal window):\n",
        PictureBytes);
    const QSize normal(632, 453);
    const QSize maximised(1280, 1000);
    std::printf("     title  %.2f normal, %.2f maximised (2x)\n",
                CopiedPerTick(0, normal) / PictureBytes,
                CopiedPerTick(0, maximised) / PictureBytes);
    std::printf("     battle %.2f normal, %.2f maximised (2x)\n",
                CopiedPerTick(11, normal) / PictureBytes,
                CopiedPerTick(11, maximised) / PictureBytes);
}
