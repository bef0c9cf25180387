// The zoom-in on a real X server, in a run someone watches: every step reaches the screen, held
// for its moment, before the next one is drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <vector>

#include "ui/fonts.h"
#include "ui/form1.h"
#include "x11/screen.h"

namespace {

// The main window, reading the play field off the screen at every immediate present.
class WatchedForm1 : public orvui::TForm1 {
  public:
    using TForm1::TForm1;
    void Present(bool immediate) override {
        TForm1::Present(immediate);
        if (immediate) {
            const QPoint origin = mapToGlobal(QPoint(0, 0));
            shots.push_back(orvtest::GrabScreen(origin.x(), origin.y(), 453, 453));
        }
    }
    void HoldPicture(int ms) override {
        holds.push_back(ms);
        TForm1::HoldPicture(ms);
    }
    std::vector<QImage> shots;
    std::vector<int> holds;
};

// The box around everything that is not black.
QRect LitBox(const QImage& shot) {
    QRect box;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if ((shot.pixel(x, y) & 0xFFFFFF) != 0) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST(ZoomOnScreen, EveryStepOfTheTitleZoomReachesTheScreen) {
    ASSERT_TRUE(orvtest::XServerError().empty()) << orvtest::XServerError();
    orvui::InstallFonts();
    for (const bool lite : {false, true}) {
        SCOPED_TRACE(lite ? "Lite" : "full");
        orvui::Options options;
        options.run.builtInSettings = true;  // a live run with the built-in settings
        WatchedForm1 form(options, std::string(ORVALIS_BINARY_DIR) + "/orvalis");
        ASSERT_TRUE(form.Create());
        form.Timer1.stop();  // the test runs the tick
        form.GameObject().settings.LiteMode = lite ? 1 : 0;
        // The splash stays up over the window's centre until this frame is over; out of the
        // way, every step can be seen whole.
        form.ReleaseSplash();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.RunTick();  // the first title frame opens with the zoom

        const int steps = lite ? 16 : 32;
        const int grow = lite ? 14 : 7;
        ASSERT_EQ(static_cast<int>(form.shots.size()), steps);
        EXPECT_EQ(form.holds, std::vector<int>(static_cast<size_t>(steps), 12));
        for (int i = 1; i < steps; ++i) {
            const QImage& shot = form.shots[static_cast<size_t>(i)];
            EXPECT_NE(shot, form.shots[static_cast<size_t>(i - 1)]) << "step " << i;
            // The field, shrunk into the step's square on the black window.
            const QRect square(225 - grow * i, 225 - grow * i, 2 * grow * i + 1, 2 * grow * i + 1);
            const QRect lit = LitBox(shot);
            EXPECT_TRUE(square.contains(lit)) << "step " << i;
        }
        EXPECT_GT(LitBox(form.shots.back()).width(), 300);
        form.shots.back().save(QString(ORVALIS_BINARY_DIR) + "/zoom-last-step.png");
        form.shots[static_cast<size_t>(steps / 2)].save(QString(ORVALIS_BINARY_DIR) +
                                                        "/zoom-middle-step.png");
        form.CloseNow();  // without the quit question
    }
}

}  // namespace
