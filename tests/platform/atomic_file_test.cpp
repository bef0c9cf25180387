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

// Sorted because a directory is listed in no particular order. The tests compare the whole list,
// so a leftover temporary file shows up as an extra name.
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
    // The mask drops the file type and keeps the permission bits together with set-user-ID,
    // set-group-ID and sticky.
    return st.st_mode & 07777;
}

TEST(WriteFileAtomically, KeepsThePermissionBits) {
    ScratchDir dir;
    // A new file gets its mode cut by the umask; with 022, for example, 0664 would become 0644. An
    // exact match for all four modes therefore means the old file's bits were carried over.
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}, mode_t{0604}}) {
        // The mode goes into the name in decimal, so 0600 gives f384. Each mode has its own file.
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
    // A link to a link, so the write has to follow more than one step to find the real file.
    fs::create_symlink(dir.File("relative"), dir.File("chain"));
    fs::create_symlink("real/new.INI", dir.File("dangling"));  // to a file not there yet
    for (const char* link : {"relative", "chain", "dangling"}) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(dir.File(link), link, &error)) << link << ": " << error;
        EXPECT_TRUE(fs::is_symlink(dir.File(link))) << link;
        // Each link's own name is the text written, so reading it back through the link shows that
        // this very write arrived.
        EXPECT_EQ(ReadBytes(dir.File(link)), link);
    }
    // Both "relative" and "chain" lead to this file, and the later write wins.
    EXPECT_EQ(ReadBytes(dir.File("real/settings.INI")), "chain");
    EXPECT_EQ(ReadBytes(dir.File("real/new.INI")), "dangling");
    EXPECT_EQ(Names(dir.Path() / "real"), (std::vector<std::string>{"new.INI", "settings.INI"}));
}

TEST(WriteFileAtomically, LeavesWhatIsNoWritableRegularFileAlone) {
    ScratchDir dir;
    fs::create_directory(dir.File("folder"));
    // An ordinary open of a FIFO for writing waits for a reader, and there is none here, so the
    // refusal has to come without such an open.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    WriteBytes(dir.File("readonly"), "kept");
    ::chmod(dir.File("readonly").c_str(), 0444);  // refused even for root, as on Windows
    fs::create_symlink("readonly", dir.File("link-to-readonly"));
    // A link to itself, which the system gives up on with its error for too many links.
    fs::create_symlink("loop", dir.File("loop"));
    struct Case {
        std::string name;
        std::string reason;
    };
    std::vector<Case> cases = {
        {"folder", "Is a directory"},
        {"fifo", "not a regular file (a FIFO)"},
        {"readonly", "read-only file"},
        {"link-to-readonly", "read-only file"},
        {"loop", "Too many levels of symbolic links"},
    };
    // A device node, where we may make one (root): never replaced by a regular file.
    if (::mknod(dir.File("device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        cases.push_back({"device", "not a regular file (a character device)"});
    }
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(dir.File(c.name), "new", &error)) << c.name;
        EXPECT_EQ(error, c.reason) << c.name;
        // The same reason must come from all three ways in: the one-step write, the question asked
        // beforehand, and the stream, which refuses at Open and not as late as Commit.
        EXPECT_EQ(OutputRefusal(dir.File(c.name)), c.reason) << c.name;
        OutputFile stream;
        EXPECT_FALSE(stream.Open(dir.File(c.name), &error)) << c.name;
        EXPECT_EQ(error, c.reason) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(dir.File("folder")));
    EXPECT_TRUE(fs::is_fifo(dir.File("fifo")));
    EXPECT_EQ(ReadBytes(dir.File("readonly")), "kept");
    if (fs::exists(dir.File("device"))) {
        EXPECT_TRUE(fs::is_character_file(dir.File("device")));
    }
    // The five are folder, fifo, readonly, link-to-readonly and loop, with the device as a sixth
    // where it could be made.
    const size_t expected = fs::exists(dir.File("device")) ? 6u : 5u;
    EXPECT_EQ(Names(dir.Path()).size(), expected) << "no temporary file left";
}

// The counterpart of writing through links: those stayed below the link's own folder and were
// followed. These lead out of it, so the link itself gives way to a regular file.
TEST(WriteFileAtomically, ALinkLeadingOutsideItsFolderIsReplacedAndItsTargetLeftAlone) {
    ScratchDir dir;
    fs::create_directories(dir.Path() / "game/Omake");
    fs::create_directory(dir.Path() / "elsewhere");
    WriteBytes(dir.File("elsewhere/victim"), "victim");
    ::chmod(dir.File("elsewhere/victim").c_str(), 0600);
    fs::create_symlink(dir.File("elsewhere/victim"), dir.File("game/absolute"));
    fs::create_symlink("../elsewhere/victim", dir.File("game/relative"));
    fs::create_symlink("../../elsewhere/victim", dir.File("game/Omake/Image1.bmp"));
    fs::create_symlink("../elsewhere/new", dir.File("game/dangling"));
    fs::create_symlink("/dev/null", dir.File("game/device"));
    // Starts inside the link's folder and then climbs out of it, so looking at the start of the
    // target is not enough; where the path ends up is what counts.
    fs::create_symlink("Omake/../../elsewhere/victim", dir.File("game/through-a-subfolder"));
    for (const char* link : {"absolute", "relative", "Omake/Image1.bmp", "dangling", "device",
                             "through-a-subfolder"}) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(dir.File(std::string("game/") + link), link, &error))
            << link << ": " << error;
        // symlink_status looks at the entry itself and doesn't follow it, so this holds only once
        // the link has been replaced.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.File(std::string("game/") + link))))
            << link;
        EXPECT_EQ(ReadBytes(dir.File(std::string("game/") + link)), link);
    }
    EXPECT_EQ(ReadBytes(dir.File("elsewhere/victim")), "victim");
    EXPECT_EQ(ModeOf(dir.File("elsewhere/victim")), 0600u);
    // The dangling link pointed to elsewhere/new, which must not have been created.
    EXPECT_EQ(Names(dir.Path() / "elsewhere"), (std::vector<std::string>{"victim"}));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(WriteFileAtomically, AFolderThatRefusesIsNamedAsWhatFailed) {
    ScratchDir dir;
    fs::create_directory(dir.Path() / "locked");
    // Written before the folder is locked. The file's own mode isn't the obstacle here: replacing
    // a file needs a new entry in its folder, so the folder is what the message has to name.
    WriteBytes(dir.File("locked/settings.INI"), "old");
    ::chmod(dir.File("locked").c_str(), 0555);  // refused even for root
    WriteBytes(dir.File("plain"), "x");
    // The old file and the new one in the locked folder give the same reason. The others cover a
    // folder that isn't there, a regular file used as a folder, and an empty path.
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {dir.File("locked/settings.INI"), "folder " + dir.File("locked") + " is read-only"},
        {dir.File("locked/new.INI"), "folder " + dir.File("locked") + " is read-only"},
        {dir.File("missing/new.INI"), "folder " + dir.File("missing") + " does not exist"},
        {dir.File("plain/new.INI"), "Not a directory"},
        {"", "no file name given"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(c.path, "new", &error)) << c.path;
        EXPECT_EQ(error, c.reason) << c.path;
    }
    EXPECT_EQ(ReadBytes(dir.File("locked/settings.INI")), "old");
    EXPECT_EQ(Names(dir.Path() / "locked"), (std::vector<std::string>{"settings.INI"}));
    ::chmod(dir.File("locked").c_str(), 0755);
}

TEST(OutputFile, TakesTheTargetsPlaceOnlyWhenCommitted) {
    ScratchDir dir;
    const std::string file = dir.File("r.txt");
    WriteBytes(file, "old");
    std::string error;
    {
        // Leaves the block without a Commit, so the destructor must drop what was written along
        // with its temporary file.
        OutputFile out;
        ASSERT_TRUE(out.Open(file, &error)) << error;
        out.Stream() << "abandoned\n";
    }
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"r.txt"}));
    OutputFile out;
    ASSERT_TRUE(out.Open(file, &error)) << error;
    // With its newline each line is 1001 bytes, so the loop writes 200200 in all. That is more
    // than a stream commonly buffers, so the target is checked while data is likely on disk
    // already.
    const std::string line(1000, 'k');
    for (int i = 0; i < 200; ++i) {
        out.Stream() << line << "\n";
    }
    EXPECT_EQ(ReadBytes(file), "old") << "not before the commit";
    ASSERT_TRUE(out.Commit(&error)) << error;
    EXPECT_EQ(ReadBytes(file).size(), 200u * 1001u);
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"r.txt"}));
}

// A full disk, as far as one process can have one: writes beyond the size limit fail.
class FileSizeLimit {
  public:
    // The signal is ignored before the limit is lowered, because by default SIGXFSZ ends the
    // process. Once ignored, a write beyond the limit fails with "File too large" instead. Just
    // the soft limit changes, so the destructor may raise it again without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Limit and signal handling belong to the whole process, so both must be put back before other
    // tests write files. The limit goes first, while the signal is still ignored.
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
        // 100 bytes against a limit of 10, so the write can't complete. The block ends before the
        // checks, which keeps their own output free of the limit.
        FileSizeLimit limit(10);
        EXPECT_FALSE(WriteFileAtomically(file, std::string(100, 'x'), &error));
    }
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"settings.INI"}));
}

TEST(OutputFile, AFullDiskIsReportedAndKeepsTheOldFile) {
    ScratchDir dir;
    const std::string file = dir.File("r.txt");
    WriteBytes(file, "old");
    std::string error;
    {
        FileSizeLimit limit(1000);
        // Declared after the limit, so it is destroyed first and its cleanup runs while the limit
        // is still in force.
        OutputFile out;
        ASSERT_TRUE(out.Open(file, &error)) << error;
        // A failed insertion into a stream throws nothing by default, so the failure has to be
        // remembered and handed out by Commit, with the system's reason intact.
        out.Stream() << std::string(200000, 'x');
        EXPECT_FALSE(out.Commit(&error));
    }
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"r.txt"}));
}

TEST(WriteFileAtomically, RemovesTemporaryFilesOfKilledRuns) {
    ScratchDir dir;
    const std::string file = dir.File("settings.INI");
    // A quick way to get a process id that was real and is now free. The child leaves by _exit,
    // which skips exit handlers and doesn't flush the output buffers it inherited from the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);  // its process id now belongs to nobody
    // The name is the target's, then the writer's process id, then .tmp; a child with id 4321
    // gives settings.INI.4321.tmp.
    const std::string dead = "settings.INI." + std::to_string(child) + ".tmp";
    // The parent process is still running, so its file may be a write in progress and has to stay.
    const std::string alive = "settings.INI." + std::to_string(::getppid()) + ".tmp";
    for (const std::string& name :
         {dead, alive, std::string("settings.INI.x.tmp"), std::string("other.INI.1.tmp")}) {
        WriteBytes(dir.File(name), "partial");
    }
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "new", &error)) << error;
    // Just the dead process's file goes. The one with x for an id and the one of another target
    // stay, although both end in .tmp.
    std::vector<std::string> expected = {alive, "other.INI.1.tmp", "settings.INI",
                                         "settings.INI.x.tmp"};
    // Needed because the list starts with the parent's file, while settings.INI, being a prefix of
    // that name, sorts before it.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir.Path()), expected);

    // The same file once more, now removed by a direct call with no write to the target.
    WriteBytes(dir.File(dead), "partial");
    RemoveStaleTemporaryFiles(file);
    EXPECT_FALSE(fs::exists(dir.File(dead)));
}

}  // namespace
}  // namespace plat
