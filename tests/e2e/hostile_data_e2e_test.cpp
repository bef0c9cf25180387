// The executable with damaged or hostile things in its Data folder: it never hangs and saves
// the run's settings.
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

}  // namespace
