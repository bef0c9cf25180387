// The executable in the player's language: the locale variables decide, as gettext reads them,
// whether the window speaks English or the texts as designed; the picture changes only where a
// text stands, and the game itself not at all.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <string>

#include "e2e/run_game.h"

namespace {

using orvtest::ReadFile;
using orvtest::RunGameAt;
using orvtest::TempDir;

// The message line on the window picture, and the side panel's labels beside the points and
// the missiles.
const QRect MessageLine(473, 246, 143, 18);
const QRect PanelLabels(468, 132, 67, 38);

struct Shot {
    QImage picture;
    std::string state;
};

// The battle at tick 220 of a flight past the operation area's edge: the warning is up.
Shot Battle(const QStringList& locale) {
    const std::string dir = TempDir();
    const auto r =
        RunGameAt(orvtest::GameExe(),
                  {"--mission", "1", "--play",
                   QString(ORVALIS_SOURCE_DIR) + "/tests/e2e/demos/leave_area.txt", "--ticks",
                   "220", "--screenshot", QString::fromStdString(dir + "s.png"), "--dump-state",
                   QString::fromStdString(dir + "s.json")},
                  locale);
    EXPECT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    return {QImage(QString::fromStdString(dir + "s.png")), ReadFile(dir + "s.json")};
}

// Pixels of the picture in rect that differ between a and b.
int Differing(const QImage& a, const QImage& b, const QRect& rect) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            n += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return n;
}

TEST(TextsOnScreen, TheLocaleDecidesTheLanguageOfTheBattle) {
    const Shot designed = Battle({"LC_ALL=C", "LANG=C"});
    ASSERT_FALSE(designed.picture.isNull());
    const Shot english = Battle({"LC_ALL=", "LANG=en_US.UTF-8"});
    ASSERT_FALSE(english.picture.isNull());
    const QRect all = designed.picture.rect();

    // Only the texts differ, and the game not at all.
    EXPECT_GT(Differing(designed.picture, english.picture, MessageLine), 100);
    EXPECT_GT(Differing(designed.picture, english.picture, PanelLabels), 0);
    QImage masked = english.picture;
    for (const QRect& text : {MessageLine, PanelLabels}) {
        for (int y = text.top(); y <= text.bottom(); ++y) {
            for (int x = text.left(); x <= text.right(); ++x) {
                masked.setPixel(x, y, designed.picture.pixel(x, y));
            }
        }
    }
    EXPECT_EQ(Differing(designed.picture, masked, all), 0);
    EXPECT_EQ(english.state, designed.state);

    // The red warning ends inside the line, not cut off: its last columns show only navy.
    for (int y = MessageLine.top(); y <= MessageLine.bottom(); ++y) {
        for (int x = MessageLine.right() - 2; x <= MessageLine.right(); ++x) {
            EXPECT_EQ(QColor(english.picture.pixel(x, y)), QColor(0, 0, 128)) << x << "," << y;
        }
    }

    // gettext's rules: LC_MESSAGES over LANG, LANGUAGE's list outside the C locale, a locale
    // that is not installed still counts; Japanese and POSIX give the texts as designed.
    struct Case {
        QStringList locale;
        const Shot* expected;
    };
    const Case cases[] = {
        {{"LC_ALL=", "LANG=ja_JP.UTF-8"}, &designed},
        {{"LC_ALL=", "LANG=POSIX"}, &designed},
        {{"LC_ALL=", "LANG=ja_JP.UTF-8", "LC_MESSAGES=de_DE.UTF-8"}, &english},
        {{"LC_ALL=", "LANG=fr_FR.UTF-8", "LANGUAGE=fr:ja"}, &designed},
        {{"LC_ALL=C", "LANGUAGE=en"}, &designed},
        {{"LC_ALL=xx_YY.UTF-8"}, &english},
    };
    for (const Case& c : cases) {
        const Shot shot = Battle(c.locale);
        EXPECT_EQ(Differing(shot.picture, c.expected->picture, all), 0)
            << c.locale.join(' ').toStdString();
    }
}

}  // namespace
