// The splash window on a real X server: shown and painted as start-up begins, and every step of
// its progress bar on the screen before start-up goes on. The screen is read at each step, in the
// middle of start-up, over a connection of the test's own.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "ui/fonts.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "x11/screen.h"

namespace {

// The main window, reading the screen each time start-up has shown the splash or moved its bar.
class WatchedForm1 : public orvui::TForm1 {
  public:
    using TForm1::TForm1;
    void ShowSplash() override {
        TForm1::ShowSplash();
        Grab();
    }
    void SplashProgress(int position) override {
        TForm1::SplashProgress(position);
        Grab();
    }
    std::vector<QImage> shots;  // after ShowSplash, then after each bar step

  private:
    void Grab() {
        const orvui::TForm2* splash = Splash();
        ASSERT_NE(splash, nullptr);
        const QRect r = splash->geometry();
        shots.push_back(orvtest::GrabScreen(r.x(), r.y(), r.width(), r.height()));
    }
};

bool IsSilver(QRgb p) {
    return qRed(p) == 192 && qGreen(p) == 192 && qBlue(p) == 192;
}

bool IsRed(QRgb p) {
    return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
}

// Pixels of the bar's groove (Bar1 at (8, 83) in Panel1 at (2, 2), 273 x 25) that show the
// chunk: anything that is not the empty groove's colour in the picture after ShowSplash.
int FilledColumns(const QImage& shot, const QImage& empty) {
    const int y = 2 + 83 + 12;  // the middle row of the bar
    int filled = 0;
    for (int x = 2 + 8 + 3; x < 2 + 8 + 273 - 3; ++x) {
        filled += shot.pixel(x, y) != empty.pixel(x, y);
    }
    return filled;
}

TEST(SplashOnScreen, IsPaintedAtOnceAndShowsEveryProgressStep) {
    ASSERT_TRUE(orvtest::XServerError().empty()) << orvtest::XServerError();
    orvui::InstallFonts();
    orvui::Options options;
    options.run.builtInSettings = true;  // no settings file read or written
    WatchedForm1 form(options, std::string(ORVALIS_BINARY_DIR) + "/orvalis");
    ASSERT_TRUE(form.Create());
    form.Timer1.stop();
    ASSERT_EQ(form.shots.size(), 6u) << "ShowSplash and five steps";

    // Shown and painted: the silver window with its red "少々お待ちください".
    const QImage& first = form.shots[0];
    ASSERT_EQ(first.size(), QSize(294, 125));
    int silver = 0;
    int red = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            silver += IsSilver(first.pixel(x, y));
            red += IsRed(first.pixel(x, y));
        }
    }
    EXPECT_GT(silver, first.width() * first.height() / 3) << "the splash is not on the screen";
    EXPECT_GT(red, 300) << "its text is not on the screen";
    first.save(QString(ORVALIS_BINARY_DIR) + "/splash-step0.png");

    // Each step fills more of the bar, and the last one all of it.
    const int width = 273 - 6;
    int previous = FilledColumns(first, first);
    for (int step = 1; step <= 5; ++step) {
        const QImage& shot = form.shots[static_cast<size_t>(step)];
        shot.save(QString(ORVALIS_BINARY_DIR) + "/splash-step" + QString::number(step) + ".png");
        const int filled = FilledColumns(shot, first);
        EXPECT_GT(filled, previous) << "step " << step << " did not reach the screen";
        EXPECT_NEAR(filled, width * step / 5, width / 10) << "step " << step;
        previous = filled;
    }
}

}  // namespace
