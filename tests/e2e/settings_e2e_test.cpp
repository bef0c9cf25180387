// The settings file of the real executable: its name, and that a kill, a logout or Ctrl+C never
// costs the player a result.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/run_game.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using orvtest::ReadFile;
using orvtest::ReadJson;
using orvtest::TempDir;

// Starts from the environment of the test run, so that PATH, HOME and the like reach the child.
// The two inserts replace inherited values, while a runtime folder that is already set is kept.
QProcessEnvironment HeadlessEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    if (!env.contains("XDG_RUNTIME_DIR")) {
        // Static, so the folder is made on the first call that needs it and later calls hand out
        // the same one.
        static const std::string runtime = orvtest::ProcessTempFolder("runtime");
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
    }
    return env;
}

// Waits until the file holds text; false after timeout.
bool WaitForText(const std::string& path, const std::string& text, std::chrono::seconds timeout) {
    // The steady clock keeps the deadline fixed even if the system time is changed during the
    // wait.
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        // Each round reads the whole file again, since the running program may have rewritten it
        // in the meantime.
        if (ReadFile(path).find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    // A directory iterator gives entries in no particular order; sorting lets the callers compare
    // against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SettingsFile, IsNamedAfterTheExecutable) {
    // A copy of the program called "shooter", its Data folder beside it.
    const std::string dir = TempDir();
    fs::copy_file(orvtest::GameExe(), dir + "shooter");
    fs::create_directory_symlink(fs::path(ORVALIS_BINARY_DIR) / "Data", dir + "Data");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program starts. Binary mode keeps the \r\n pairs as written.
    std::ofstream(dir + "shooter.INI", std::ios::binary)
        << "[Timer]\r\nInterval=61\r\n[Rank]\r\nPoint0=99\r\nStage0=7\r\nName0=ACE\r\n";
    QProcess p;
    p.setProcessEnvironment(HeadlessEnvironment());
    p.start(QString::fromStdString(dir + "shooter"),
            {"-platform", "offscreen", "--ticks", "3", "--dump-state",
             QString::fromStdString(dir + "s.json")});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject state = ReadJson(dir + "s.json");
    EXPECT_EQ(state["Settings"].toObject()["Interval"].toInt(), 61);
    // The comparison is byte for byte: the keys given above stay in place, entries 1 to 4 are
    // filled in within [Rank] with their default names, and the absent sections follow in this
    // order.
    EXPECT_EQ(ReadFile(dir + "shooter.INI"),
              "[Timer]\r\nInterval=61\r\n[Rank]\r\nPoint0=99\r\nStage0=7\r\nName0=ACE\r\n"
              "Point1=0\r\nStage1=0\r\nName1=BBB\r\nPoint2=0\r\nStage2=0\r\nName2=CCC\r\n"
              "Point3=0\r\nStage3=0\r\nName3=DDD\r\nPoint4=0\r\nStage4=0\r\nName4=EEE\r\n"
              "[Sound]\r\nSoundOn=False\r\n[Meter]\r\nOn=False\r\n[English]\r\nOn=False\r\n"
              "[Lite]\r\nOn=False\r\n[Skip]\r\nOn=False\r\n");
    // The full list also rules out a leftover temporary file or a second settings file under
    // another name.
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"Data", "s.json", "shooter", "shooter.INI"}));
}

TEST(SettingsFile, ARankingEntrySurvivesAKill) {
    // A recorded game that makes the ranking after about eleven seconds, then plays on.
    const std::string dir = TempDir();
    const std::string ini = dir + "orvalis.INI";
    QProcess p;
    p.setProcessEnvironment(HeadlessEnvironment());
    p.start(QString::fromStdString(orvtest::GameExe()),
            {"-platform", "offscreen", "--play",
             QString(ORVALIS_SOURCE_DIR) + "/tests/e2e/demos/ranking_entry.txt", "--settings",
             QString::fromStdString(ini)});
    ASSERT_TRUE(p.waitForStarted());
    // The result is only stored here. Asserting at once would leave the test on a failure before
    // the child is killed and waited for.
    const bool saved = WaitForText(ini, "Name0=SURVIVOR\r\n", std::chrono::seconds(120));
    ::kill(static_cast<pid_t>(p.processId()), SIGKILL);  // no close, no chance to save
    p.waitForFinished();
    ASSERT_TRUE(saved) << "the entry was not written before the program ended";
    const std::string file = ReadFile(ini);
    EXPECT_NE(file.find("[Rank]\r\nPoint0="), std::string::npos) << file;
    // The line end in the pattern makes it match a score of exactly 0, the value an unfilled entry
    // has.
    EXPECT_EQ(file.find("Point0=0\r\n"), std::string::npos) << file;
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"orvalis.INI"}));
}

TEST(SettingsFile, TerminationSignalsMidBattleCloseNormally) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::string dir = TempDir();
        const std::string ini = dir + "orvalis.INI";
        std::ofstream(ini, std::ios::binary) << "[Rank]\r\nPoint0=77\r\nName0=KEEP\r\n";
        QProcess p;
        p.setProcessEnvironment(HeadlessEnvironment());
        // A practice battle (a person plays it: the close would ask first).
        p.start(
            QString::fromStdString(orvtest::GameExe()),
            {"-platform", "offscreen", "--mission", "3", "--settings", QString::fromStdString(ini),
             "--dump-state", QString::fromStdString(dir + "s.json")});
        ASSERT_TRUE(p.waitForStarted());
        // Time to start up and enter the battle. A signal that came too early would show below, as
        // an abnormal exit or as a GameState other than 1.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ::kill(static_cast<pid_t>(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(30000));
        // Death by the signal itself would be reported as CrashExit, so this tells a handled
        // signal from an unhandled one.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QJsonObject state = ReadJson(dir + "s.json");
        EXPECT_EQ(state["GameState"].toInt(), 1) << "ended mid-battle";
        // Position 0 means the file still begins with the ranking given above, not merely that it
        // holds it somewhere.
        EXPECT_EQ(ReadFile(ini).find("[Rank]\r\nPoint0=77\r\nName0=KEEP\r\n"), 0u);
        // The file written above has no [Timer] section, so finding one proves that the program
        // saved it, with the default interval.
        EXPECT_NE(ReadFile(ini).find("[Timer]\r\nInterval=20\r\n"), std::string::npos);
        EXPECT_EQ(Names(dir), (std::vector<std::string>{"orvalis.INI", "s.json"}));
    }
}

}  // namespace
