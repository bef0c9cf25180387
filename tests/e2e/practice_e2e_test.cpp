// Practice runs enter a battle without a title frame: with --mission N, or by playing a recording
// made with it. Their overlay texts must be written over the star field as after the title, not
// on white boxes.
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/run_game.h"

namespace {

using orvtest::RunGame;
using orvtest::TempDir;

struct TextBox {
    const char* what;
    QRect box;  // the text cells, a little generously
};

struct PracticeCase {
    const char* name;
    bool fromRecording;  // a demo with a mission header instead of --mission
    int mission;
    const char* script;  // keys after the start
    int ticks;
    std::vector<TextBox> texts;
};

void PrintTo(const PracticeCase& c, std::ostream* os) {
    *os << c.name;
}

QImage Screenshot(const PracticeCase& c) {
    const std::string dir = TempDir();
    QStringList args;
    {
        std::ofstream out(dir + "demo.txt");
        if (c.fromRecording) {
            out << "# mission: " << c.mission << "\n";
        }
        out << c.script;
    }
    if (!c.fromRecording) {
        args << "--mission" << QString::number(c.mission);
    }
    args << "--play" << QString::fromStdString(dir + "demo.txt") << "--ticks"
         << QString::number(c.ticks) << "--screenshot" << QString::fromStdString(dir + "s.png");
    const auto r = RunGame(args);
    EXPECT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    return QImage(QString::fromStdString(dir + "s.png"));
}

class Practice : public ::testing::TestWithParam<PracticeCase> {};

TEST_P(Practice, OverlayTextsHaveNoWhiteBoxBehindThem) {
    const PracticeCase& c = GetParam();
    const QImage shot = Screenshot(c);
    ASSERT_EQ(shot.size(), QSize(632, 453));
    for (const TextBox& t : c.texts) {
        int white = 0;
        int red = 0;
        for (int y = t.box.top(); y <= t.box.bottom(); ++y) {
            for (int x = t.box.left(); x <= t.box.right(); ++x) {
                const QRgb p = shot.pixel(x, y);
                white += (p & 0xFFFFFF) == 0xFFFFFF;
                red += qRed(p) > 128 && qGreen(p) < 64 && qBlue(p) < 64;
            }
        }
        const int area = t.box.width() * t.box.height();
        EXPECT_GT(red, area / 20) << t.what << ": the text is not there";
        // A star or two may shine through; a box would fill most of the cells.
        EXPECT_LT(white, area / 100) << t.what << ": " << white << " white pixels of " << area;
    }
}

// Mission texts are 20-point bold at y = 250; "Pause" at (205, 170).
const TextBox Mission1{"Mission 1", {148, 248, 124, 34}};
const TextBox Go1{"Go!", {288, 248, 46, 34}};
const TextBox Final{"Final Mission", {153, 248, 156, 34}};
const TextBox Go12{"Go!", {318, 248, 46, 34}};
const TextBox PauseText{"Pause", {203, 168, 72, 34}};

INSTANTIATE_TEST_SUITE_P(Intros, Practice,
                         ::testing::Values(
                             // The intro's twentieth frame shows the title and "Go!".
                             PracticeCase{"Mission1", false, 1, "", 20, {Mission1, Go1}},
                             PracticeCase{"Mission12", false, 12, "", 20, {Final, Go12}},
                             PracticeCase{"Mission12Recording", true, 12, "", 20, {Final, Go12}},
                             PracticeCase{
                                 "PauseInMission3", false, 3, "*60\nP\n", 63, {PauseText}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
