#include "platform/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "test_files.h"

namespace {

using plat::ReadRegularFile;
using plat::testing::ScratchDir;
using plat::testing::WriteBytes;

TEST(ReadRegularFile, ReadsAPlainFileWhole) {
    ScratchDir dir;
    WriteBytes(dir.File("a"), std::string("B\0M", 3));
    const plat::FileRead r = ReadRegularFile(dir.File("a"), 100);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, std::string("B\0M", 3));
}

TEST(ReadRegularFile, RefusesWhatIsNotARegularFileOfASaneSizeWithoutBlocking) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.File("dir"));
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);  // no writer: a blocking open hangs
    WriteBytes(dir.File("big"), std::string(101, 'x'));
    std::filesystem::create_symlink("/dev/zero", dir.File("zero"));
    struct Case {
        std::string path;
        bool missing;
        std::string reason;
    };
    const Case cases[] = {
        {dir.File("nothing"), true, "No such file or directory"},
        {dir.File("dir"), false, "Is a directory"},
        {dir.File("fifo"), false, "not a regular file"},
        {dir.File("zero"), false, "not a regular file"},
        {dir.File("big"), false, "too large (101 bytes, at most 100)"},
    };
    for (const Case& c : cases) {
        const plat::FileRead r = ReadRegularFile(c.path, 100);
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_EQ(r.missing, c.missing) << c.path;
        EXPECT_EQ(r.error, c.reason) << c.path;
        EXPECT_TRUE(r.bytes.empty()) << c.path;
    }
    EXPECT_FALSE(plat::IsRegularFile(dir.File("dir")));
    EXPECT_FALSE(plat::IsRegularFile(dir.File("fifo")));
    EXPECT_TRUE(plat::IsRegularFile(dir.File("big")));
}

}  // namespace
