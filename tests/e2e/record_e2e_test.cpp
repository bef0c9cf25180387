// Recording, playback and timed demos share one path: a recording replays the game exactly.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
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

TEST(Timedemo, AScriptThatWouldPlayForHoursIsRefused) {
    const std::string dir = TempDir();
    std::ofstream(dir + "days.txt") << "M *4294967295\n";
    std::ofstream(dir + "hour.txt") << "M *9999999\n";
    std::ofstream(dir + "cap.txt") << "M *180000\nUp\n";
    for (const char* name : {"days.txt", "hour.txt", "cap.txt"}) {
        const auto r = RunGame({"--timedemo", Q(dir + name)}, 30000);
        EXPECT_EQ(r.exitCode, 2) << name;
        const std::string err = r.stdErr.trimmed().toStdString();
        EXPECT_NE(err.find("a replay at full speed plays at most 180000 (an hour of play)"),
                  std::string::npos)
            << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    }
    // A tick limit below the cap makes it a short timedemo.
    const auto r = RunGame({"--timedemo", Q(dir + "days.txt"), "--ticks", "20"}, 30000);
    EXPECT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
}

TEST(Timedemo, CtrlCEndsItWithItsLineAndANormalClose) {
    const std::string dir = TempDir();
    std::ofstream(dir + "long.txt") << "M *180000\n";
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    p.setProcessEnvironment(env);
    p.start(Q(orvtest::GameExe()), {"-platform", "offscreen", "--settings", Q(dir + "o.INI"),
                                    "--timedemo", Q(dir + "long.txt")});
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_FALSE(p.waitForFinished(3000)) << "still playing";
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    EXPECT_TRUE(
        QRegularExpression(R"(^\d+ ticks in \d+\.\d ms \(\d+ ticks/s\)$)").match(out).hasMatch())
        << out.toStdString();
    EXPECT_NE(ReadFile(dir + "o.INI").find("[Rank]"), std::string::npos) << "written at the close";
}

// Whether the process catches SIGTERM yet (its handlers are installed), from /proc.
bool CatchesSigterm(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("SigCgt:")) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (SIGTERM - 1) & 1) != 0;
        }
    }
    return false;
}

TEST(Signals, ASignalTheMomentTheHandlersAreThereClosesNormally) {
    // Caught from the first moment it can be: before the application or any window exists.
    for (int round = 0; round < 3; ++round) {
        const std::string dir = TempDir();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("SDL_AUDIODRIVER", "dummy");
        p.setProcessEnvironment(env);
        p.start(Q(orvtest::GameExe()),
                {"-platform", "offscreen", "--settings", Q(dir + "o.INI"), "--ticks", "100000"});
        ASSERT_TRUE(p.waitForStarted());
        for (int i = 0; i < 20000 && !CatchesSigterm(p.processId()); ++i) {
            QThread::usleep(100);
        }
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        ASSERT_TRUE(p.waitForFinished(30000)) << round;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << round;
        EXPECT_EQ(p.exitCode(), 0) << round << ": " << p.readAllStandardError().toStdString();
        EXPECT_NE(ReadFile(dir + "o.INI").find("[Rank]"), std::string::npos) << round;
    }
}

}  // namespace
