// Where a run finds its data and keeps the player's files: the original layout beside the
// executable, or an installation with the player's files in the XDG places.
#include "game/game_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/game_run.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string kBin = "usr/" ORVALIS_BINDIR "/";
const std::string kShare = "usr/" ORVALIS_DATADIR "/";
const std::string kLocale = "usr/" ORVALIS_LOCALEDIR "/";

class GamePathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = folder_.Path();
        env_ = {root_ + "home", "", "", ""};
    }
    // A folder with the executable and, beside it, a Data folder (a build, an unpacked copy).
    std::string OriginalLayout() {
        fs::create_directories(root_ + "game/Data");
        return root_ + "game/orvalis";
    }
    // An installation under root_/usr in the layout of this build (bin/orvalis,
    // share/orvalis/Data and default.INI; a package may use games/ and share/games/orvalis).
    std::string Installed(const std::string& exeName = "orvalis") {
        fs::create_directories(root_ + kBin);
        fs::create_directories(root_ + kShare + "Data");
        std::ofstream(root_ + kShare + "default.INI") << "[Sound]\r\nSoundOn=True\r\n";
        return root_ + kBin + exeName;
    }

    orvtest::TempFolder folder_{"paths"};  // removed with all in it, read-only folders too
    std::string root_;
    plat::UserEnvironment env_;
};

TEST_F(GamePathsTest, OriginalLayoutKeepsEverythingBesideTheExecutable) {
    const orv::GamePaths p = orv::ResolvePaths(OriginalLayout(), "", env_);
    EXPECT_EQ(p.DataDir, root_ + "game/Data/");
    EXPECT_EQ(p.LocaleDir, root_ + "game/locale/");
    EXPECT_EQ(p.IniPath, root_ + "game/orvalis.INI");
    EXPECT_EQ(p.UserDir, root_ + "game/");
    EXPECT_EQ(p.FirstIniSource, "");
}

TEST_F(GamePathsTest, AnInstalledGameKeepsThePlayersFilesInTheXdgPlaces) {
    const std::string exe = Installed("shooter");
    const orv::GamePaths p = orv::ResolvePaths(exe, "", env_);
    EXPECT_EQ(p.DataDir, root_ + kShare + "Data/");
    EXPECT_EQ(p.LocaleDir, root_ + kLocale);
    // Named after the executable, in the folder the issue names.
    EXPECT_EQ(p.IniPath, root_ + "home/.config/orvalis/shooter.INI");
    EXPECT_EQ(p.UserDir, root_ + "home/.local/share/orvalis/");
    EXPECT_EQ(p.FirstIniSource, root_ + kShare + "default.INI");

    const plat::UserEnvironment xdg{root_ + "home", root_ + "cfg", root_ + "dat/", ""};
    const orv::GamePaths q = orv::ResolvePaths(exe, "", xdg);
    EXPECT_EQ(q.IniPath, root_ + "cfg/orvalis/shooter.INI");
    EXPECT_EQ(q.UserDir, root_ + "dat/orvalis/");
}

TEST_F(GamePathsTest, AnInstalledGameNeverWritesBesideItsExecutable) {
    // Even where it could: root, or an installation in the player's own folders.
    const std::string exe = Installed();
    ASSERT_TRUE(plat::FolderWritable(root_ + kBin));
    EXPECT_EQ(orv::ResolvePaths(exe, "", env_).UserDir, root_ + "home/.local/share/orvalis/");
}

TEST_F(GamePathsTest, ASettingsFileBesideAReadOnlyProgramIsWhereThePlayerStarts) {
    const std::string exe = OriginalLayout();
    std::ofstream(root_ + "game/orvalis.INI") << "[Meter]\r\nOn=True\r\n";
    if (geteuid() == 0) {
        // Root writes into any folder: the installed layout shows the same order.
        const std::string installed = Installed();
        std::ofstream(root_ + kBin + "orvalis.INI") << "[Meter]\r\nOn=True\r\n";
        EXPECT_EQ(orv::ResolvePaths(installed, "", env_).FirstIniSource,
                  root_ + kBin + "orvalis.INI");
        return;
    }
    chmod((root_ + "game").c_str(), 0500);
    const orv::GamePaths p = orv::ResolvePaths(exe, "", env_);
    EXPECT_EQ(p.DataDir, root_ + "game/Data/");
    EXPECT_EQ(p.IniPath, root_ + "home/.config/orvalis/orvalis.INI");
    EXPECT_EQ(p.FirstIniSource, root_ + "game/orvalis.INI");
}

TEST_F(GamePathsTest, OddCases) {
    const std::string exe = Installed();
    // The command line's settings file wins, and is never seeded.
    const orv::GamePaths over = orv::ResolvePaths(exe, root_ + "mine.INI", env_);
    EXPECT_EQ(over.IniPath, root_ + "mine.INI");
    EXPECT_EQ(over.FirstIniSource, "");
    EXPECT_EQ(over.UserDir, root_ + "home/.local/share/orvalis/");
    // Without any home nothing is written beside the program: the shipped settings are read
    // and the rest stays in memory.
    const orv::GamePaths homeless = orv::ResolvePaths(exe, "", {});
    EXPECT_TRUE(homeless.InMemory);
    EXPECT_EQ(homeless.IniPath, root_ + kShare + "default.INI");
    EXPECT_EQ(homeless.UserDir, "");
    EXPECT_EQ(homeless.FirstIniSource, "");
    EXPECT_EQ(homeless.DataDir, root_ + kShare + "Data/");
    // No data anywhere: the original place, which start-up then reports as missing.
    const orv::GamePaths lost = orv::ResolvePaths(root_ + "elsewhere/orvalis", "", env_);
    EXPECT_EQ(lost.DataDir, root_ + "elsewhere/Data/");
}

TEST_F(GamePathsTest, AHomeThatIsUnsetOrRelativeFallsBackToTheAccountsHome) {
    const std::string exe = Installed();
    const std::string account = root_ + "account";
    struct Case {
        const char* what;
        plat::UserEnvironment env;
        std::string ini;
        std::string user;
    };
    const Case cases[] = {
        {"HOME unset",
         {"", "", "", account},
         account + "/.config/orvalis/orvalis.INI",
         account + "/.local/share/orvalis/"},
        {"HOME relative",
         {"home", "", "", account},
         account + "/.config/orvalis/orvalis.INI",
         account + "/.local/share/orvalis/"},
        {"only the config variable set",
         {"", root_ + "cfg", "", account},
         root_ + "cfg/orvalis/orvalis.INI",
         account + "/.local/share/orvalis/"},
        {"a relative XDG variable",
         {root_ + "h", "cfg", "", account},
         root_ + "h/.config/orvalis/orvalis.INI",
         root_ + "h/.local/share/orvalis/"},
    };
    for (const Case& c : cases) {
        const orv::GamePaths p = orv::ResolvePaths(exe, "", c.env);
        EXPECT_FALSE(p.InMemory) << c.what;
        EXPECT_EQ(p.IniPath, c.ini) << c.what;
        EXPECT_EQ(p.UserDir, c.user) << c.what;
        EXPECT_EQ(p.FirstIniSource, root_ + kShare + "default.INI") << c.what;
    }
    // Half a place is no place: the data folder has no home to go under.
    const orv::GamePaths half = orv::ResolvePaths(exe, "", {"", root_ + "cfg", "", ""});
    EXPECT_TRUE(half.InMemory);
    EXPECT_EQ(half.UserDir, "");
}

TEST_F(GamePathsTest, TheFirstRunStartsFromTheShippedSettings) {
    const orv::GamePaths p = orv::ResolvePaths(Installed(), "", env_);
    std::string error;
    EXPECT_TRUE(orv::CopyFirstSettings(p, &error)) << error;
    EXPECT_EQ(Read(p.IniPath), "[Sound]\r\nSoundOn=True\r\n");
    struct stat st {};
    ASSERT_EQ(stat((root_ + "home/.config/orvalis").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the player's folder is private";

    std::ofstream(p.IniPath, std::ios::trunc) << "[Sound]\r\nSoundOn=False\r\n";
    EXPECT_TRUE(orv::CopyFirstSettings(p, &error)) << error;
    EXPECT_EQ(Read(p.IniPath), "[Sound]\r\nSoundOn=False\r\n") << "never over the player's file";
}

// The shipped default settings: sound on, everything else as a missing file gives.
TEST_F(GamePathsTest, TheShippedDefaultIsSoundOnAndOtherwiseTheBuiltInValues) {
    orvtest::FakeHost host;
    orv::Game shipped(host, orv::GamePaths{});
    shipped.IniPath = std::string(ORVALIS_BINARY_DIR) + "/dist/default.INI";
    ASSERT_TRUE(fs::exists(shipped.IniPath));
    orv::Game none(host, orv::GamePaths{});
    none.IniPath = root_ + "missing.INI";
    for (orv::Game* g : {&shipped, &none}) {
        g->DataDir = std::string(ORVALIS_BINARY_DIR) + "/Data/";
        g->ReadSettings();
        g->CheckSceneFiles();
        g->LoadRanking();
    }
    EXPECT_EQ(shipped.settings.SoundEnabled, 1);
    none.settings.SoundEnabled = 1;
    EXPECT_EQ(std::memcmp(&shipped.settings, &none.settings, sizeof(orv::Settings)), 0);
    EXPECT_EQ(shipped.Timer1.Interval, none.Timer1.Interval);
    EXPECT_EQ(shipped.RankNames, none.RankNames);
    for (size_t i = 0; i < shipped.RankTable.size(); ++i) {
        EXPECT_EQ(shipped.RankTable[i].Point, none.RankTable[i].Point);
        EXPECT_EQ(shipped.RankTable[i].Stage, none.RankTable[i].Stage);
    }
}

// Through a whole run with the real data: the shipped default reaches the game, the close
// writes the player's file, and nothing is written beside the installed program.
TEST_F(GamePathsTest, AnInstalledRunReadsAndWritesThePlayersFile) {
    const std::string exe = Installed();
    fs::remove(root_ + kShare + "Data");
    fs::create_directory_symlink(std::string(ORVALIS_BINARY_DIR) + "/Data",
                                 root_ + kShare + "Data");
    const plat::UserEnvironment saved = plat::UserEnvironment::FromProcess();
    setenv("HOME", (root_ + "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "home/cfg").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ + "home/dat").c_str(), 1);
    {
        orvtest::FakeHost host;
        orv::RunOptions options;
        options.exePath = exe;
        options.automated = true;
        orv::GameRun run(host, options);
        ASSERT_TRUE(run.Start());
        EXPECT_EQ(run.game().settings.SoundEnabled, 1) << "from the shipped default";
        run.Close();
    }
    setenv("HOME", saved.home.c_str(), 1);
    auto restore = [](const char* name, const std::string& value) {
        value.empty() ? unsetenv(name) : setenv(name, value.c_str(), 1);
    };
    restore("XDG_CONFIG_HOME", saved.xdgConfigHome);
    restore("XDG_DATA_HOME", saved.xdgDataHome);

    const std::string ini = Read(root_ + "home/cfg/orvalis/orvalis.INI");
    EXPECT_NE(ini.find("[Rank]"), std::string::npos) << ini;
    EXPECT_FALSE(fs::exists(root_ + kBin + "orvalis.INI"));
    EXPECT_FALSE(fs::exists(root_ + "home/dat")) << "made only when a picture is written";
}

}  // namespace
