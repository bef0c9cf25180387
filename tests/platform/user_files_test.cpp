// The player's places: the XDG base directories with their fallbacks, private folders made on
// demand, and the first copy of a shipped file that never overwrites the player's own.
#include "platform/user_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/test_files.h"

namespace {

using plat::testing::ScratchDir;
using plat::testing::WriteBytes;

TEST(UserFiles, XdgPlacesAndTheirFallbacks) {
    struct Case {
        plat::UserEnvironment env;
        const char* config;
        const char* data;
    };
    const Case cases[] = {
        {{"/home/p", "/cfg", "/dat/", ""}, "/cfg/", "/dat/"},
        {{"/home/p", "", "", ""}, "/home/p/.config/", "/home/p/.local/share/"},
        {{"/home/p/", "", "", ""}, "/home/p/.config/", "/home/p/.local/share/"},
        // A relative path is no base directory at all.
        {{"/home/p", "cfg", "dat", ""}, "/home/p/.config/", "/home/p/.local/share/"},
        {{"", "/cfg", "", ""}, "/cfg/", ""},
        {{"", "", "", ""}, "", ""},
        {{"relative", "", "", ""}, "", ""},
        // $HOME unset or relative: the account's home; $HOME itself still comes first.
        {{"", "", "", "/acct"}, "/acct/.config/", "/acct/.local/share/"},
        {{"relative", "/cfg", "", "/acct"}, "/cfg/", "/acct/.local/share/"},
        {{"/home/p", "", "", "/acct"}, "/home/p/.config/", "/home/p/.local/share/"},
        {{"", "", "", "relative"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.home + " | " + c.env.xdgConfigHome + " | " + c.env.xdgDataHome);
        EXPECT_EQ(plat::ConfigHome(c.env), c.config);
        EXPECT_EQ(plat::DataHome(c.env), c.data);
    }
}

TEST(UserFiles, FoldersAreMadePrivateAndOnlyWhereMissing) {
    ScratchDir dir;
    const std::string deep = dir.File("a/b/c");
    std::string error;
    ASSERT_TRUE(plat::MakeFolders(deep + "/", &error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(deep.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(plat::MakeFolders(deep, &error)) << "an existing folder is fine";
    EXPECT_TRUE(plat::FolderWritable(deep));

    WriteBytes(dir.File("file"), "x");
    // The message names the folder that could not be made and what really stands in the way.
    EXPECT_FALSE(plat::MakeFolders(dir.File("file/sub"), &error));
    EXPECT_EQ(error,
              "cannot create folder " + dir.File("file") + ": a file of that name is in the way");
    EXPECT_FALSE(plat::MakeFolders(dir.File("file"), &error));
    std::filesystem::create_symlink("gone", dir.File("dangling"));  // a ~/.config to nowhere
    EXPECT_FALSE(plat::MakeFolders(dir.File("dangling/orvalis"), &error));
    EXPECT_EQ(error, "cannot create folder " + dir.File("dangling") +
                         ": it is a symbolic link to nothing");
    EXPECT_FALSE(plat::FolderWritable(dir.File("missing")));
    EXPECT_FALSE(plat::FolderWritable(""));
}

TEST(UserFiles, TheFirstCopyNeverReplacesThePlayersFile) {
    ScratchDir dir;
    WriteBytes(dir.File("default.INI"), "[Sound]\r\nSoundOn=True\r\n");
    const std::string mine = dir.File("home/cfg/orvalis/orvalis.INI");
    std::string error;
    ASSERT_TRUE(plat::CopyIfMissing(dir.File("default.INI"), mine, 1 << 20, &error)) << error;
    EXPECT_EQ(plat::testing::ReadBytes(mine), "[Sound]\r\nSoundOn=True\r\n");

    WriteBytes(mine, "[Sound]\r\nSoundOn=False\r\n");
    ASSERT_TRUE(plat::CopyIfMissing(dir.File("default.INI"), mine, 1 << 20, &error));
    EXPECT_EQ(plat::testing::ReadBytes(mine), "[Sound]\r\nSoundOn=False\r\n");

    EXPECT_FALSE(plat::CopyIfMissing(dir.File("none.INI"), dir.File("x.INI"), 1 << 20, &error));
    EXPECT_NE(error.find("none.INI"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.INI")));
    EXPECT_FALSE(plat::CopyIfMissing(dir.File("home"), dir.File("y.INI"), 1 << 20, &error))
        << "a folder is no file to copy";
}

}  // namespace
