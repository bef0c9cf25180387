// The executable with damaged or hostile things in its Data folder, and without a sound card:
// it never hangs, says nothing it need not say, and saves the run's settings.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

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
