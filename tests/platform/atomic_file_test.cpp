// Replacing a file in one step: what is kept, what is refused, and that nothing is left behind.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "test_files.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using plat::testing::ReadBytes;
using plat::testing::ScratchDir;
using plat::testing::WriteBytes;

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(WriteFileAtomically, KeepsThePermissionBits) {
    ScratchDir dir;
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}, mode_t{0604}}) {
        const std::string file = dir.File("f" + std::to_string(mode));
        WriteBytes(file, "old");
        ::chmod(file.c_str(), mode);
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(file, "new", &error)) << error;
        EXPECT_EQ(ReadBytes(file), "new");
        EXPECT_EQ(ModeOf(file), mode) << std::oct << mode;
    }
}

TEST(WriteFileAtomically, WritesThroughSymbolicLinks) {
    ScratchDir dir;
    fs::create_directory(dir.Path() / "real");
    WriteBytes(dir.File("real/settings.INI"), "old");
    fs::create_symlink("real/settings.INI", dir.File("relative"));  // relative to the link
    fs::create_symlink(dir.File("relative"), dir.File("chain"));
    fs::create_symlink("real/new.INI", dir.File("dangling"));  // to a file not there yet
    for (const char* link : {"relative", "chain", "dangling"}) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(dir.File(link), link, &error)) << link << ": " << error;
        EXPECT_TRUE(fs::is_symlink(dir.File(link))) << link;
        EXPECT_EQ(ReadBytes(dir.File(link)), link);
    }
    EXPECT_EQ(ReadBytes(dir.File("real/settings.INI")), "chain");
    EXPECT_EQ(ReadBytes(dir.File("real/new.INI")), "dangling");
    EXPECT_EQ(Names(dir.Path() / "real"), (std::vector<std::string>{"new.INI", "settings.INI"}));
}

TEST(WriteFileAtomically, LeavesWhatIsNoWritableRegularFileAlone) {
    ScratchDir dir;
    fs::create_directory(dir.File("folder"));
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    WriteBytes(dir.File("readonly"), "kept");
    ::chmod(dir.File("readonly").c_str(), 0444);  // refused even for root, as on Windows
    fs::create_symlink("readonly", dir.File("link-to-readonly"));
    fs::create_symlink("loop", dir.File("loop"));
    struct Case {
        std::string name;
        std::string reason;
    };
    std::vector<Case> cases = {
        {"folder", "Is a directory"},
        {"fifo", "not a regular file"},
        {"readonly", "read-only file"},
        {"link-to-readonly", "read-only file"},
        {"loop", "Too many levels of symbolic links"},
    };
    // A device node, where we may make one (root): never replaced by a regular file.
    if (::mknod(dir.File("device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        cases.push_back({"device", "not a regular file"});
    }
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(dir.File(c.name), "new", &error)) << c.name;
        EXPECT_EQ(error, c.reason) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(dir.File("folder")));
    EXPECT_TRUE(fs::is_fifo(dir.File("fifo")));
    EXPECT_EQ(ReadBytes(dir.File("readonly")), "kept");
    if (fs::exists(dir.File("device"))) {
        EXPECT_TRUE(fs::is_character_file(dir.File("device")));
    }
    const size_t expected = fs::exists(dir.File("device")) ? 6u : 5u;
    EXPECT_EQ(Names(dir.Path()).size(), expected) << "no temporary file left";
}

// A full disk, as far as one process can have one: writes beyond the size limit fail.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

TEST(WriteFileAtomically, AFailedWriteKeepsTheOldFileAndRemovesTheTemporaryOne) {
    ScratchDir dir;
    const std::string file = dir.File("settings.INI");
    WriteBytes(file, "old");
    std::string error;
    {
        FileSizeLimit limit(10);
        EXPECT_FALSE(WriteFileAtomically(file, std::string(100, 'x'), &error));
    }
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"settings.INI"}));
}

TEST(WriteFileAtomically, RemovesTemporaryFilesOfKilledRuns) {
    ScratchDir dir;
    const std::string file = dir.File("settings.INI");
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);  // its process id now belongs to nobody
    const std::string dead = "settings.INI." + std::to_string(child) + ".tmp";
    const std::string alive = "settings.INI." + std::to_string(::getppid()) + ".tmp";
    for (const std::string& name :
         {dead, alive, std::string("settings.INI.x.tmp"), std::string("other.INI.1.tmp")}) {
        WriteBytes(dir.File(name), "partial");
    }
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "new", &error)) << error;
    std::vector<std::string> expected = {alive, "other.INI.1.tmp", "settings.INI",
                                         "settings.INI.x.tmp"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir.Path()), expected);

    WriteBytes(dir.File(dead), "partial");
    RemoveStaleTemporaryFiles(file);
    EXPECT_FALSE(fs::exists(dir.File(dead)));
}

}  // namespace
}  // namespace plat
