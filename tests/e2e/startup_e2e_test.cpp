// The executable, headless: start-up, the automation options and their errors.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "e2e/run_game.h"

namespace {

using orvtest::ReadFile;
using orvtest::RunGame;
using orvtest::TempDir;

using orvtest::ReadJson;

TEST(Executable, SixtyTicksOnTheTitleLeaveAScreenshotAndTheStartState) {
    const std::string dir = TempDir();
    const auto r = RunGame({"--ticks", "60", "--screenshot", QString::fromStdString(dir + "s.png"),
                            "--dump-state", QString::fromStdString(dir + "s.json")});
    ASSERT_EQ(r.exitCode, 0) << r.stdErr.toStdString();

    const QImage shot(QString::fromStdString(dir + "s.png"));
    ASSERT_EQ(shot.size(), QSize(632, 453));
    int stars = 0;
    for (int y = 0; y < 453; ++y) {
        for (int x = 0; x < 453; ++x) {
            // pixel() returns the alpha byte as well; the mask drops it, so that opaque black
            // counts as empty and any other colour adds one.
            stars += (shot.pixel(x, y) & 0xFFFFFF) != 0;
        }
    }
    EXPECT_GT(stars, 10);
    // Panel1, the message line: navy.
    EXPECT_EQ(shot.pixelColor(600, 260), QColor(0, 0, 128));

    const QJsonObject state = ReadJson(dir + "s.json");
    EXPECT_EQ(state["GameState"].toInt(), 0);
    EXPECT_EQ(state["ShipX"].toInt(), 0);
    EXPECT_EQ(state["Shield"].toInt(), 0);
    EXPECT_EQ(state["MenuChoice"].toInt(), 1);
    EXPECT_EQ(state["IntroCountdown"].toInt(), 0);
    EXPECT_EQ(state["EnemyTable"].toArray().size(), 14);
    EXPECT_EQ(state["LaserTable"].toArray().size(), 4);
    EXPECT_EQ(state["MissileTrail"].toArray().size(), 3);
    EXPECT_EQ(state["FieldRect"].toArray(), (QJsonArray{0, 0, 453, 453}));
    // The star offset is checked against a range only, so a start value that differs from run to
    // run passes.
    const int dense = state["DenseStarY"].toInt();
    EXPECT_GE(dense, 1);
    EXPECT_LE(dense, 452);
}

TEST(Executable, BadOptionsAndScriptsExitWithStatusTwo) {
    const std::string dir = TempDir();
    {
        // The inner block closes the named stream at its end, so its text is on disk before the
        // program reads it. The unnamed ones close with their own statements.
        std::ofstream bad(dir + "bad.txt");
        bad << "M\nJump\n";
        // 4294967301 is 2^32 + 5, so a reader that cut it to 32 bits would see 5, a valid mission
        // number.
        std::ofstream(dir + "wrapped.txt") << "# mission: 4294967301\nM\n";  // not mission 5
        std::ofstream(dir + "trailing.txt") << "# mission: 7abc\nM\n";
        std::ofstream(dir + "rank.txt") << "# rank0: 50 8 AAA\nM\n";  // the name is quoted
    }
    {
        // A binary file: a megabyte-long first word full of control bytes.
        std::ofstream binary(dir + "binary.txt", std::ios::binary);
        // 2^20 bytes without a space or a line end, so the whole file is one word. An error that
        // quoted it in full would break the checks on length and on printable characters below.
        for (int i = 0; i < (1 << 20); ++i) {
            binary << static_cast<char>(i % 2 == 0 ? '\x1b' : '\x9b');
        }
    }
    std::filesystem::create_directory(dir + "folder");
    // Opening a fifo for reading normally blocks until a writer appears, so a program that simply
    // opened the path would hang instead of reporting an error.
    ASSERT_EQ(::mkfifo((dir + "fifo").c_str(), 0600), 0);  // no writer
    // Absolute names such as /dev/zero are used as they are, others are looked up in the test's
    // folder. One tick is asked for, so a script accepted by mistake would still end the run soon.
    auto play = [&dir](const std::string& name) {
        return QStringList{"--play",
                           QString::fromStdString(name.starts_with('/') ? name : dir + name),
                           "--ticks", "1"};
    };
    const std::vector<QStringList> cases = {
        {"--bogus"},          {"--ticks"},
        {"--ticks", "ten"},   play("missing.txt"),
        play("bad.txt"),      play("wrapped.txt"),
        play("trailing.txt"), {"--timedemo", QString::fromStdString(dir + "rank.txt")},
        play("binary.txt"),   play("folder"),
        play("fifo"),         play("/dev/zero"),
    };
    for (const QStringList& args : cases) {
        // The shorter limit bounds the inputs that could keep a reader busy for good: the fifo
        // without a writer and the endless /dev/zero.
        const auto r = RunGame(args, 30000);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        const QByteArray err = r.stdErr.trimmed();
        EXPECT_FALSE(err.isEmpty());
        // The closing line end was trimmed off, so a count of 0 means the message is a single
        // line.
        EXPECT_EQ(err.count('\n'), 0) << err.toStdString();
        EXPECT_LT(err.size(), 300) << err.left(300).toStdString();
        for (const char c : err) {
            // Bytes from 0x80 up fail whichever way char is signed: as negative numbers they miss
            // the lower bound, as positive ones the upper.
            EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "control or binary byte " << int(c);
        }
    }
}

TEST(Executable, BadOptionsAreToldWithoutADisplay) {
    // Checked before the application object, which would abort without a display; Qt's own
    // options around them are set aside, a good line goes on to need the display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Values inherited from the desktop or the test runner would give the program a display after
    // all, so all three have to go.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(name);
    }
    env.insert("SDL_AUDIODRIVER", "dummy");
    // The expected text is the complete error output. In the third case "fusion" has to be taken
    // as the value of --style, and 13 is the first number above the allowed range.
    const std::vector<std::pair<QStringList, std::string>> cases = {
        {{"--bogus"}, "orvalis: unknown option '--bogus' (see --help)\n"},
        {{"-platform", "xcb", "--ticks", "ten"},
         "orvalis: --ticks needs a number of ticks, not 'ten'\n"},
        {{"--style", "fusion", "-reverse", "--mission", "13"},
         "orvalis: --mission needs a mission number 1..12, not '13'\n"},
        {{"--settings"}, "orvalis: --settings needs a file\n"},
        // Neither the program's nor Qt's: refused before Qt would abort for want of a display.
        {{"-x", "--ticks", "abc"}, "orvalis: unknown option '-x' (see --help)\n"},
    };
    for (const auto& [args, message] : cases) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QString::fromStdString(orvtest::GameExe()), args);
        ASSERT_TRUE(p.waitForFinished(30000));
        // An abort inside Qt ends the process by a signal, which shows as CrashExit; this check
        // tells it from an orderly refusal.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << args.join(' ').toStdString();
        EXPECT_EQ(p.exitCode(), 2) << args.join(' ').toStdString();
        // Comparing all of the output means that an extra warning from Qt fails the test too.
        EXPECT_EQ(p.readAllStandardError().toStdString(), message);
    }
}

TEST(Executable, AMissingSpriteEndsStartUpWithAnErrorAndWritesNothing) {
    namespace fs = std::filesystem;
    // A copy of the program beside a damaged Data folder.
    const std::string dir = TempDir();
    fs::copy_file(orvtest::GameExe(), dir + "orvalis");
    // A real copy, not a symbolic link: the next line deletes a file, and through a link it would
    // be gone from the build's own Data folder.
    fs::copy(fs::path(ORVALIS_BINARY_DIR) / "Data", dir + "Data", fs::copy_options::recursive);
    fs::remove(dir + "Data/hou7.bmp");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString(dir + "orvalis"),
            {"-platform", "offscreen", "--ticks", "5", "--screenshot",
             QString::fromStdString(dir + "s.png"), "--dump-state",
             QString::fromStdString(dir + "s.json")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("hou7.bmp"));
    // Both outputs were asked for on the command line, so their absence shows that the program
    // stopped before it got as far as writing results.
    EXPECT_FALSE(fs::exists(dir + "s.png"));
    EXPECT_FALSE(fs::exists(dir + "s.json"));
}

TEST(Executable, FireOnTheTitleStartsABattle) {
    const std::string dir = TempDir();
    {
        std::ofstream script(dir + "start.txt");
        script << "*3\nM\n*5\n";
    }
    const auto r = RunGame({"--play", QString::fromStdString(dir + "start.txt"), "--ticks", "10",
                            "--dump-state", QString::fromStdString(dir + "s.json")});
    ASSERT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    const QJsonObject state = ReadJson(dir + "s.json");
    EXPECT_EQ(state["GameState"].toInt(), 1);
    EXPECT_EQ(state["MissionNo"].toInt(), 1);
    // Six of the ten ticks are battle frames. The other four fit the three of "*3" and the one on
    // which M starts the battle.
    EXPECT_EQ(state["FrameCount"].toInt(), 6);
}

// The program started with argument bytes as given, which QProcess cannot pass (it converts).
int RunWithBytes(const std::vector<std::string>& args, std::string* err) {
    // argv holds bare pointers into exe and copies, so both strings and vector must stay unchanged
    // until the child has called execv. The copies exist because execv takes char*, which the
    // const arguments cannot give.
    std::vector<char*> argv;
    std::string exe = orvtest::GameExe();
    argv.push_back(exe.data());
    std::vector<std::string> copies = args;
    // The loop must go by reference: a copy per round would leave argv pointing at destroyed
    // strings.
    for (std::string& a : copies) {
        argv.push_back(a.data());
    }
    // execv finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    // The child sends its error output into the pipe and becomes the program. If execv fails it
    // ends with 127, without running the exit handlers inherited from the test process.
    if (child == 0) {
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char buffer[512];
    // read returns 0 once no write end is open, which is why the parent closed its own first.
    // Draining the pipe before waitpid matters: a child with more output than the pipe holds would
    // block while the parent waited for it.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        err->append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Death by a signal gives -1, which no exit status can equal, as those run from 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A path that is no UTF-8 names its own file: not the one whose name holds the replacement
// character, which a conversion would make of it, and two such paths stay two files.
TEST(Executable, PathBytesThatAreNoUtf8NameTheirOwnFiles) {
    const std::string dir = TempDir();
    // EF BF BD is the UTF-8 form of the replacement character U+FFFD, so this is the name that a
    // lossy conversion of the path with the FF byte would end up at.
    const std::string replaced = dir + "s\xEF\xBF\xBD.INI";
    const std::string other = "[Timer]\r\nInterval=61\r\n";
    std::ofstream(replaced, std::ios::binary) << other;
    std::string err;
    // FF and FE never occur in UTF-8. A lossy conversion would make the same character of both.
    const int status = RunWithBytes({"-platform", "offscreen", "--settings", dir + "s\xFF.INI",
                                     "--dump-state", dir + "s\xFE.json", "--ticks", "3"},
                                    &err);
    ASSERT_EQ(status, 0) << err;
    // The test never created this file, so its presence shows that the program saved its settings
    // under the exact bytes given.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir + "s\xFF.INI"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir + "s\xFE.json"));
    EXPECT_EQ(ReadFile(replaced), other) << "the other file is left alone";
    const QJsonObject state =
        QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(dir + "s\xFE.json"))).object();
    // The named settings file did not exist at the start, so the default 20 applies; 61 would mean
    // that the other file had been read.
    EXPECT_EQ(state["Settings"].toObject()["Interval"].toInt(), 20) << "not the other's 61";
}

}  // namespace
