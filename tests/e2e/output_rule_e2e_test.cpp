// Every file the game writes follows one rule: regular files only, nothing written through a link
// to outside the folder the file belongs to, devices, FIFOs and read-only files refused at once
// with a clear line. Each test holds hostages (a device node, a FIFO, a read-only file and a file
// outside the game's folders) and checks that every one is as it was afterwards.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "e2e/run_game.h"

namespace {

namespace fs = std::filesystem;
using orvtest::ReadFile;
using orvtest::RunGame;
using orvtest::RunGameAt;
using orvtest::TempDir;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Things a careless writer would destroy, all inside the test's own temporary folders.
class Hostages {
  public:
    Hostages() : dir_(TempDir()), outsideDir_(TempDir()) {
        // A stand-in for /dev/null (its numbers), made where we may (root).
        haveDevice_ = ::mknod(Device().c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        ::mkfifo(Fifo().c_str(), 0600);  // nobody reads it
        std::ofstream(ReadOnly()) << "kept";
        ::chmod(ReadOnly().c_str(), 0444);
        fs::create_directory(ReadOnlyFolder());
        ::chmod(ReadOnlyFolder().c_str(), 0555);
        std::ofstream(Outside()) << "outside";
    }
    ~Hostages() { ::chmod(ReadOnlyFolder().c_str(), 0755); }

    std::string Dir() const { return dir_; }
    std::string Device() const { return dir_ + "device"; }
    std::string Fifo() const { return dir_ + "fifo"; }
    std::string ReadOnly() const { return dir_ + "readonly"; }
    std::string ReadOnlyFolder() const { return dir_ + "locked"; }
    std::string Outside() const { return outsideDir_ + "target"; }
    std::string OutsideDir() const { return outsideDir_; }
    bool HaveDevice() const { return haveDevice_; }

    // A fresh link at path to the outside file.
    void LinkOutside(const std::string& path) const {
        fs::remove(path);
        fs::create_symlink(Outside(), path);
    }

    void ExpectUnchanged(const std::string& when) const {
        SCOPED_TRACE(when);
        if (haveDevice_) {
            EXPECT_TRUE(fs::is_character_file(fs::symlink_status(Device())));
        }
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Fifo())));
        EXPECT_EQ(ReadFile(ReadOnly()), "kept");
        EXPECT_EQ(ModeOf(ReadOnly()), 0444u);
        EXPECT_TRUE(fs::is_empty(ReadOnlyFolder()));
        EXPECT_EQ(ReadFile(Outside()), "outside");
        EXPECT_EQ(std::distance(fs::directory_iterator(outsideDir_), fs::directory_iterator()), 1)
            << "nothing new beside the outside file";
    }

  private:
    std::string dir_;
    std::string outsideDir_;
    bool haveDevice_ = false;
};

void ExpectOneClearLine(const orvtest::RunResult& r, int status, const std::string& fragment,
                        const std::string& what) {
    EXPECT_EQ(r.exitCode, status) << what << "\n" << r.stdErr.toStdString();
    const QByteArray err = r.stdErr.trimmed();
    EXPECT_EQ(err.count('\n'), 0) << what << ": " << err.toStdString();
    EXPECT_NE(err.toStdString().find(fragment), std::string::npos)
        << what << ": " << err.toStdString();
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

TEST(OutputRule, TheRunsOutputsRefuseWhatIsNoWritableRegularFileAtOnce) {
    const Hostages h;
    struct Case {
        std::string path;
        std::string reason;
    };
    std::vector<Case> targets = {
        {h.Fifo(), "not a regular file (a FIFO)"},
        {h.ReadOnly(), "read-only file"},
        {h.ReadOnlyFolder() + "/out", "folder " + h.ReadOnlyFolder() + " is read-only"},
        {h.Dir() + "missing/out", "folder " + h.Dir() + "missing does not exist"},
        {h.Dir(), "Is a directory"},
    };
    if (h.HaveDevice()) {
        targets.push_back({h.Device(), "not a regular file (a character device)"});
    }
    for (const char* option : {"--screenshot", "--dump-state", "--record"}) {
        for (const Case& c : targets) {
            const std::string what = std::string(option) + " " + c.path;
            const auto start = std::chrono::steady_clock::now();
            const auto r = RunGame({option, Q(c.path), "--ticks", "5"}, 30000);
            ExpectOneClearLine(r, 2, "cannot write " + c.path + ": " + c.reason, what);
            // A FIFO without a reader must not hold the run up.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << what;
        }
    }
    h.ExpectUnchanged("after the refused outputs");
}

TEST(OutputRule, EmptyValuesAndOneFileInTwoRolesAreRefusedAtTheCommandLine) {
    const Hostages h;
    const std::string script = h.Dir() + "script.txt";
    std::ofstream(script) << "M\n*4\n";
    fs::create_hard_link(script, h.Dir() + "hard-link.txt");
    fs::create_symlink("script.txt", h.Dir() + "soft-link.txt");
    const struct {
        QStringList args;
        std::string line;
    } cases[] = {
        {{"--play", ""}, "--play needs a file, not an empty value"},
        {{"--timedemo", ""}, "--timedemo needs a file, not an empty value"},
        {{"--record", ""}, "--record needs a file, not an empty value"},
        {{"--screenshot", ""}, "--screenshot needs a path, not an empty value"},
        {{"--dump-state", ""}, "--dump-state needs a path, not an empty value"},
        {{"--settings", ""}, "--settings needs a file, not an empty value"},
        {{"--play", Q(script), "--record", Q(script)}, "--play and --record name the same file"},
        {{"--timedemo", Q(script), "--dump-state", Q(h.Dir() + "./script.txt")},
         "--timedemo and --dump-state name the same file"},
        {{"--play", Q(script), "--screenshot", Q(h.Dir() + "hard-link.txt")},
         "--play and --screenshot name the same file"},
        {{"--play", Q(script), "--settings", Q(h.Dir() + "soft-link.txt")},
         "--play and --settings name the same file"},
        {{"--screenshot", Q(h.Dir() + "out"), "--dump-state", Q(h.Dir() + "out")},
         "--screenshot and --dump-state name the same file"},
        {{"--record", Q(h.Dir() + "new.ini"), "--settings", Q(h.Dir() + "sub/../new.ini")},
         "--record and --settings name the same file"},
    };
    for (const auto& c : cases) {
        const auto r = RunGame(c.args + QStringList{"--ticks", "5"}, 30000);
        ExpectOneClearLine(r, 2, c.line, c.args.join(' ').toStdString());
    }
    EXPECT_EQ(ReadFile(script), "M\n*4\n");
    EXPECT_FALSE(fs::exists(h.Dir() + "out"));
    EXPECT_FALSE(fs::exists(h.Dir() + "new.ini"));
    h.ExpectUnchanged("after the refused command lines");
}

TEST(OutputRule, AnOutputAtALinkToOutsideReplacesTheLinkNotItsTarget) {
    const Hostages h;
    const std::string script = h.Dir() + "script.txt";
    std::ofstream(script) << "M\n*4\n";
    for (const char* option : {"--screenshot", "--dump-state", "--record", "--settings"}) {
        const std::string link = h.Dir() + "link-" + std::string(option + 2);
        h.LinkOutside(link);
        const auto r = RunGame({"--play", Q(script), option, Q(link), "--ticks", "5"}, 30000);
        EXPECT_EQ(r.exitCode, 0) << option << ": " << r.stdErr.toStdString();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link))) << option;
        EXPECT_GT(fs::file_size(link), 0u) << option;
    }
    h.ExpectUnchanged("after writing at links to outside");
}

// The demo that wins the last mission: the completion record is written and the ending's
// pictures are shown.
const QString kLastMissionTicks = "700";

std::string DemoPath(const std::string& name) {
    return std::string(ORVALIS_SOURCE_DIR) + "/tests/regression/demos/" + name + ".txt";
}

// That demo as a player's own game: without the recorded settings, which make it a replay
// (the practice mission stays).
std::string AsPlayersGame(const std::string& name, const std::string& dir) {
    std::ifstream in(DemoPath(name));
    std::ofstream out(dir + name + ".txt");
    std::string line;
    while (std::getline(in, line)) {
        const bool setting = line.starts_with("# ") && line.find(": ") != std::string::npos &&
                             !line.starts_with("# mission:") && !line.starts_with("# name:") &&
                             !line.starts_with("# options:");
        if (!setting) {
            out << line << "\n";
        }
    }
    return dir + name + ".txt";
}

TEST(OutputRule, LinksInTheGamesOwnFoldersNeverCarryAWriteOutside) {
    const Hostages h;
    const std::string elsewhere = TempDir();  // where the links lead
    const std::string exe = orvtest::CopyGame();
    const std::string dir = fs::path(exe).parent_path().string() + "/";
    // Story pictures that are links to plain pictures outside (they would get their marker
    // byte), and links where the bonus pictures and the completion record go.
    std::vector<std::pair<std::string, std::string>> outside;  // the file and its bytes
    for (const auto& e : fs::directory_iterator(dir + "Data")) {
        if (e.path().extension() != ".kbe") {
            continue;
        }
        std::string bytes = ReadFile(e.path().string());
        bytes[0] = 'B';
        const std::string target = elsewhere + e.path().filename().string();
        std::ofstream(target, std::ios::binary) << bytes;
        fs::remove(e.path());
        fs::create_symlink(target, e.path());
        outside.emplace_back(target, bytes);
    }
    ASSERT_FALSE(outside.empty());
    fs::create_directory(dir + "Omake");
    for (int n = 1; n <= 6; ++n) {
        const std::string target = elsewhere + "Image" + std::to_string(n);
        std::ofstream(target) << "picture " << n;
        fs::create_symlink(target, dir + "Omake/Image" + std::to_string(n) + ".bmp");
        outside.emplace_back(target, "picture " + std::to_string(n));
    }
    fs::create_symlink(h.ReadOnly(), dir + "time.tim");
    const size_t outsideFiles = outside.size();
    const auto r = RunGameAt(exe,
                             {"--play", Q(AsPlayersGame("mission12_won", h.Dir())), "--ticks",
                              kLastMissionTicks, "--settings", Q(dir + "o.INI")},
                             {}, 300000);
    EXPECT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    for (const auto& [file, bytes] : outside) {
        EXPECT_EQ(ReadFile(file), bytes) << file;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(outsideFiles));
    // The game's own files took the links' places.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir + "time.tim")));
    EXPECT_EQ(ReadFile(dir + "time.tim").substr(0, 2), "KM");
    int replaced = 0;
    for (const auto& e : fs::directory_iterator(dir + "Omake")) {
        replaced += fs::is_regular_file(fs::symlink_status(e.path()));
    }
    EXPECT_GE(replaced, 1) << "the ending's pictures";
    for (const auto& e : fs::directory_iterator(dir + "Data")) {
        if (e.path().extension() == ".kbe" && !fs::is_symlink(e.path())) {
            EXPECT_EQ(ReadFile(e.path().string()).substr(0, 1), "K") << e.path();
        }
    }
    h.ExpectUnchanged("after the last mission");
}

TEST(OutputRule, AReplayWithItsOwnHeaderLeavesThePlayersFilesAsTheyWere) {
    const std::string exe = orvtest::CopyGame();
    const std::string dir = fs::path(exe).parent_path().string() + "/";
    fs::create_directory(dir + "Omake");
    std::ofstream(dir + "Omake/Image1.bmp") << "the player's picture";
    std::ofstream(dir + "time.tim") << "the player's record";
    const std::string settings = dir + "orvalis.INI";
    std::ofstream(settings) << "[Timer]\r\nInterval=30\r\n";
    const auto r = RunGameAt(exe,
                             {"--play", Q(DemoPath("mission12_won")), "--ticks", kLastMissionTicks,
                              "--settings", Q(settings)},
                             {}, 300000);
    EXPECT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    EXPECT_EQ(ReadFile(dir + "time.tim"), "the player's record");
    EXPECT_EQ(ReadFile(dir + "Omake/Image1.bmp"), "the player's picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "Omake"), fs::directory_iterator()), 1);
    EXPECT_EQ(ReadFile(settings), "[Timer]\r\nInterval=30\r\n");
}

}  // namespace

namespace {

// An account the user database does not know, for a run that has no home folder at all.
constexpr uid_t kNoAccount = 54321;

TEST(OutputRule, WithoutAnyHomeFolderNothingIsWrittenBesideTheProgram) {
    if (::geteuid() != 0 || ::getpwuid(kNoAccount) != nullptr) {
        GTEST_SKIP() << "needs root and a user id without an account";
    }
    const std::string exe = orvtest::CopyGame();
    const std::string dir = fs::path(exe).parent_path().string() + "/";
    // Readable for the other user, not writable.
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        ::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
    }
    ::chmod(exe.c_str(), 0755);
    ::chmod(dir.c_str(), 0755);
    const std::string own = TempDir();  // the other user's runtime and cache folders
    ::chown(own.c_str(), kNoAccount, kNoAccount);
    std::ofstream(dir + "script.txt") << "M\n*30\n";
    auto listing = [&dir] {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            names.push_back(e.path().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = listing();
    for (const char* home : {"", "relative/home"}) {
        QProcess p;
        QProcessEnvironment env;
        env.insert("PATH", "/usr/bin:/bin");
        if (*home != '\0') {
            env.insert("HOME", home);
        }
        env.insert("XDG_RUNTIME_DIR", Q(own));
        env.insert("XDG_CACHE_HOME", Q(own));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("SDL_AUDIODRIVER", "dummy");
        p.setProcessEnvironment(env);
        p.setChildProcessModifier([] {
            if (::setgid(kNoAccount) != 0 || ::setuid(kNoAccount) != 0) {
                ::_exit(97);
            }
        });
        p.start(Q(exe),
                {"-platform", "offscreen", "--play", Q(dir + "script.txt"), "--ticks", "40"});
        ASSERT_TRUE(p.waitForFinished(60000)) << home;
        const std::string err = p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitCode(), 0) << home << ": " << err;
        EXPECT_NE(err.find("orvalis: no home folder ($HOME is unset or not absolute, and the user "
                           "database names none): this run's settings, ranking, bonus pictures "
                           "and completion record are not saved\n"),
                  std::string::npos)
            << home << ": " << err;
    }
    EXPECT_EQ(listing(), before) << "nothing new beside the program";
}

}  // namespace
