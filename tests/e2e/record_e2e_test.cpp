// Recording, playback and timed demos share one path: a recording replays the game exactly.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <fstream>

#include "e2e/run_game.h"

namespace {

using orvtest::ReadFile;
using orvtest::RunGame;
using orvtest::TempDir;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

TEST(Recording, PlayingARecordingBackGivesTheSameGame) {
    const std::string dir = TempDir();
    {
        std::ofstream script(dir + "s.txt");
        script << "*3\nM\nRight M *20\nUp M N *30\nLeft *10\nP\n*5\nP\nZ M *40\nKP4 Up *25\n";
    }
    auto r = RunGame({"--record", Q(dir + "r.txt"), "--play", Q(dir + "s.txt"), "--ticks", "500",
                      "--dump-state", Q(dir + "recorded.json")});
    ASSERT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    r = RunGame(
        {"--play", Q(dir + "r.txt"), "--ticks", "500", "--dump-state", Q(dir + "played.json")});
    ASSERT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    const std::string recorded = ReadFile(dir + "recorded.json");
    EXPECT_FALSE(recorded.empty());
    EXPECT_EQ(recorded, ReadFile(dir + "played.json"));
    // The pause and its release survive the round trip.
    const std::string recording = ReadFile(dir + "r.txt");
    EXPECT_NE(recording.find("\nP\n"), std::string::npos) << recording;
}

TEST(Recording, AMissionStartIsRecordedAsAHeader) {
    const std::string dir = TempDir();
    {
        std::ofstream script(dir + "s.txt");
        script << "Right M *30\nM N *30\n";
    }
    auto r = RunGame({"--mission", "7", "--record", Q(dir + "r.txt"), "--play", Q(dir + "s.txt"),
                      "--ticks", "120", "--dump-state", Q(dir + "recorded.json")});
    ASSERT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    EXPECT_NE(ReadFile(dir + "r.txt").find("# mission: 7\n"), std::string::npos);
    r = RunGame(
        {"--timedemo", Q(dir + "r.txt"), "--ticks", "120", "--dump-state", Q(dir + "timed.json")});
    ASSERT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    EXPECT_EQ(ReadFile(dir + "recorded.json"), ReadFile(dir + "timed.json"));
}

TEST(Timedemo, PrintsItsLineAndMatchesPlayback) {
    const std::string dir = TempDir();
    {
        std::ofstream script(dir + "s.txt");
        script << "*3\nM\nLeft M *40\nUp N *40\n";
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    p.setProcessEnvironment(env);
    p.start(Q(orvtest::GameExe()),
            {"-platform", "offscreen", "--settings", Q(dir + "o.INI"), "--timedemo",
             Q(dir + "s.txt"), "--dump-state", Q(dir + "timed.json")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    EXPECT_TRUE(
        QRegularExpression(R"(^84 ticks in \d+\.\d ms \(\d+ ticks/s\)$)").match(out).hasMatch())
        << out.toStdString();

    const auto r = RunGame(
        {"--play", Q(dir + "s.txt"), "--ticks", "84", "--dump-state", Q(dir + "played.json")});
    ASSERT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    EXPECT_EQ(ReadFile(dir + "timed.json"), ReadFile(dir + "played.json"));
}

}  // namespace
