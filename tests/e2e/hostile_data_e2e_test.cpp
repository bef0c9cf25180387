// The executable with damaged or hostile things in its Data folder, and without a sound card:
// it never hangs, says nothing it need not say, and saves the run's settings.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_game.h"

namespace {

namespace fs = std::filesystem;
using orvtest::CopyGame;
using orvtest::ReadFile;
using orvtest::RunGameAt;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

std::string FolderOf(const std::string& exe) {
    return exe.substr(0, exe.rfind('/') + 1);
}

TEST(HostileData, StoryPicturesThatAreNoRegularFilesCountAsMissing) {
    const std::string exe = CopyGame();
    const std::string data = FolderOf(exe) + "Data/";
    fs::remove(data + "VC4.kbe");
    fs::create_directory(data + "VC4.kbe");
    fs::remove(data + "VC1.kbe");
    ASSERT_EQ(::mkfifo((data + "VC1.kbe").c_str(), 0600), 0);  // no writer
    fs::remove(data + "VC2.kbe");
    fs::create_symlink("/dev/zero", data + "VC2.kbe");
    const std::string ini = FolderOf(exe) + "orvalis.INI";
    std::ofstream(ini) << "[Skip]\nOn=False\n";

    const auto r = RunGameAt(exe, {"--ticks", "20", "--settings", Q(ini)}, {}, 60000);
    ASSERT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    // Without every picture the scenes are skipped, and the run's settings say so.
    EXPECT_NE(ReadFile(ini).find("[Skip]\r\nOn=True\r\n"), std::string::npos) << ReadFile(ini);
}

// A game on mission 1 that fires from the first tick the controls answer.
std::string FiringScript(const std::string& dir) {
    const std::string path = dir + "fire.txt";
    std::ofstream(path) << "*60\nM *20\n";
    return path;
}

TEST(HostileData, WithoutASoundCardNothingIsPrintedWhetherSoundIsOnOrOff) {
    const std::string dir = orvtest::TempDir();
    const std::string script = FiringScript(dir);
    for (const bool soundOn : {false, true}) {
        const std::string ini = dir + (soundOn ? "on.INI" : "off.INI");
        std::ofstream(ini) << "[Sound]\nSoundOn=" << (soundOn ? "True" : "False") << "\n";
        // ALSA with a card that is not there, as on a machine without sound.
        const auto r = RunGameAt(
            orvtest::GameExe(),
            {"--mission", "1", "--play", Q(script), "--ticks", "80", "--settings", Q(ini)},
            {"SDL_AUDIODRIVER=alsa", "ALSA_CARD=orvalis-no-such-card"}, 60000);
        EXPECT_EQ(r.exitCode, 0) << soundOn;
        EXPECT_EQ(r.stdErr.toStdString(), "") << "sound " << (soundOn ? "on" : "off");
    }
}

TEST(HostileData, TheAudioDeviceOpensOnlyForASoundPlayedWithSoundOn) {
    const std::string dir = orvtest::TempDir();
    const std::string script = FiringScript(dir);
    for (const bool soundOn : {false, true}) {
        const std::string ini = dir + (soundOn ? "on.INI" : "off.INI");
        std::ofstream(ini) << "[Sound]\nSoundOn=" << (soundOn ? "True" : "False") << "\n";
        // SDL's disk driver creates its output file when the device opens.
        const std::string raw = dir + (soundOn ? "on.raw" : "off.raw");
        const auto r = RunGameAt(
            orvtest::GameExe(),
            {"--mission", "1", "--play", Q(script), "--ticks", "80", "--settings", Q(ini)},
            {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + Q(raw)}, 60000);
        ASSERT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
        if (soundOn) {
            ASSERT_TRUE(fs::exists(raw)) << "no sound was played";
            EXPECT_GT(fs::file_size(raw), 0u);
        } else {
            EXPECT_FALSE(fs::exists(raw)) << "the device was opened with sound off";
        }
    }
}

}  // namespace

namespace {

// A settings file as the game writes it, every original key in place, so that a run that
// changes nothing leaves it byte for byte.
const std::string kWholeFile =
    "[Timer]\r\nInterval=41\r\n[Sound]\r\nSoundOn=False\r\n[Meter]\r\nOn=False\r\n[English]\r\n"
    "On=False\r\n[Lite]\r\nOn=False\r\n[Skip]\r\nOn=False\r\n[Rank]\r\nPoint0=50\r\nStage0=8\r\n"
    "Name0=AAA\r\nPoint1=40\r\nStage1=6\r\nName1=BBB\r\nPoint2=30\r\nStage2=5\r\nName2=CCC\r\n"
    "Point3=20\r\nStage3=4\r\nName3=DDD\r\nPoint4=10\r\nStage4=3\r\nName4=EEE\r\n";

// Damaged or clashing settings: each is told in its own line and the run goes on; what the
// player typed stays in the file as it was, and only what the game had to settle is added.
TEST(HostileData, DamagedSettingsAreToldAndLeftAsTyped) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> told;  // lines of the report
        std::string added;              // what the close adds to the file
    };
    const std::string interval = "[Timer]\r\nInterval=41\r\n";
    const auto replaced = [&](const std::string& timer) {
        std::string file = kWholeFile;
        file.replace(0, interval.size(), timer);
        return file;
    };
    const Case cases[] = {
        {"a swap made on the key page",
         kWholeFile + "[Controls]\r\nLasers=57 53 A\r\nMissiles=58 52 B\r\n",
         {},
         ""},
        {"an interval of 100 s a tick",
         replaced("[Timer]\r\nInterval=99999\r\n"),
         {"[Timer] Interval=\"99999\" is out of range (1 to 1000 milliseconds); it is ignored."},
         ""},
        {"an interval cut short would be another number",
         replaced("[Timer]\r\nInterval=2147483647\r\n"),
         {"[Timer] Interval=\"2147483647\" is out of range"},
         ""},
        {"switches of our own that are no switch",
         kWholeFile + "[FocusPause]\r\nOn=garbage\r\n[Pad]\r\nRumble=garbage\r\n",
         {"[FocusPause] On=\"garbage\" is neither True nor False; it is ignored.",
          "[Pad] Rumble=\"garbage\" is neither True nor False; it is ignored."},
         ""},
        {"a volume named whole",
         kWholeFile + "[Volume]\r\nEffects=99999999999\r\n",
         {"[Volume] Effects=\"99999999999\" is out of range (0 to 100 percent)"},
         ""},
        {"a pause on the turns' keys and the lasers' pad button",
         kWholeFile + "[Controls]\r\nPause=113 114 A\r\n",
         {"[Controls] Pause names the key Left, which TurnLeft has by default: Pause keeps it; "
          "TurnLeft gets P instead.",
          "[Controls] Pause names the key Right, which TurnRight has by default",
          "[Controls] Pause names the pad's A, which Lasers has by default"},
         "TurnLeft=87 33 DpadLeft\r\nTurnRight=89 - DpadRight\r\nLasers=58 53 Start\r\n"},
    };
    const std::string dir = orvtest::TempDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string ini = dir + "orvalis.INI";
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << c.file;
        const auto r = orvtest::RunGame({"--ticks", "5", "--settings", Q(ini)}, 60000);
        EXPECT_EQ(r.exitCode, 0);
        const std::string err = r.stdErr.toStdString();
        for (const std::string& line : c.told) {
            EXPECT_NE(err.find("\n" + line), std::string::npos) << err;
        }
        if (c.told.empty()) {
            EXPECT_EQ(err, "");
        }
        EXPECT_EQ(ReadFile(ini), c.file + c.added);
    }
}

}  // namespace
