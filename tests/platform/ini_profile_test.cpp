// The settings file: classic private-profile reading and writing, replaced in one step.
#include "platform/ini_profile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/locked_folder.h"
#include "test_files.h"

namespace plat {
namespace {

using orvtest::LockedFolder;
using plat::testing::ReadBytes;
using plat::testing::ScratchDir;
using plat::testing::WriteBytes;

TEST(IniReadTest, ClassicValueRules) {
    ScratchDir dir;
    const std::string file = dir.File("orvalis.INI");
    WriteBytes(file,
               "[Timer]\r\n"
               "Interval = 123456 \r\n"
               "[sound]\n"  // LF-only lines read too
               "SoundOn=True\n"
               "  Spaced\t=  two words\t \n"
               "Empty=\n"
               "Blank=   \n"
               "Formula=a=b\n"
               "; a comment line\n"
               "\n"
               "[Rank]\r\n"
               "Name0=ABCDEFGHIJK\r\n"
               "Name1=AAA\r\n"
               "[Sound]\r\n"
               "Late=only in a second section of the same name\r\n");
    struct Case {
        const char* section;
        const char* key;
        int buffer;
        bool found;
        const char* value;
    };
    const Case cases[] = {
        {"Timer", "Interval", 6, true, "12345"},  // trimmed, then cut to 5 characters
        {"Timer", "Interval", 64, true, "123456"},
        {"SOUND", "soundon", 6, true, "True"},  // names ignore letter case
        {"sound", "Spaced", 64, true, "two words"},
        {"Sound", "Empty", 6, false, ""},
        {"Sound", "Blank", 6, false, ""},
        {"Sound", "Formula", 6, true, "a=b"},
        {"Sound", "Missing", 6, false, ""},
        {"Sound", "Name0", 9, false, ""},  // key of another section
        {"Rank", "Name0", 9, true, "ABCDEFGH"},
        {"Rank", "Name1", 9, true, "AAA"},
        {"Rank", "Name1", 2, true, "A"},
        {"Rank", "Name1", 1, false, ""},
        {"Rank", "Name1", 0, false, ""},
        {"Lite", "On", 6, false, ""},
        {"Sound", "Late", 64, false, ""},  // only the first section of a name counts
    };
    for (const Case& c : cases) {
        const IniValue v = ReadProfileString(c.section, c.key, file, c.buffer);
        EXPECT_EQ(v.found, c.found) << c.section << "/" << c.key << " buffer " << c.buffer;
        EXPECT_EQ(v.value, c.value) << c.section << "/" << c.key << " buffer " << c.buffer;
    }
}

TEST(IniReadTest, MissingFileReadsAsMissingKeys) {
    ScratchDir dir;
    const IniValue v = ReadProfileString("Timer", "Interval", dir.File("none.INI"), 6);
    EXPECT_FALSE(v.found);
    EXPECT_EQ(v.value, "");
}

TEST(IniWriteTest, NewFileGetsSectionsInWritingOrderWithCrLf) {
    ScratchDir dir;
    const std::string file = dir.File("orvalis.INI");
    EXPECT_TRUE(WriteProfileString("Timer", "Interval", "20", file));
    EXPECT_TRUE(WriteProfileString("Sound", "SoundOn", "True", file));
    EXPECT_TRUE(WriteProfileString("Rank", "Name0", "AAA", file));
    EXPECT_TRUE(WriteProfileString("Rank", "Point0", "12", file));
    EXPECT_TRUE(WriteProfileString("Sound", "SoundOn", "False", file));
    EXPECT_EQ(ReadBytes(file),
              "[Timer]\r\nInterval=20\r\n"
              "[Sound]\r\nSoundOn=False\r\n"
              "[Rank]\r\nName0=AAA\r\nPoint0=12\r\n");
    EXPECT_EQ(ReadProfileString("Rank", "Point0", file, 9).value, "12");
}

TEST(IniWriteTest, ReplacesInPlaceAndAppendsAtTheEndOfTheSection) {
    ScratchDir dir;
    const std::string file = dir.File("orvalis.INI");
    WriteBytes(file,
               "; kept as it is\n"
               "[Timer]\n"
               "  INTERVAL = 20\n"
               "Other=1\n"
               "\n"
               "[Rank]\n"
               "Name0=AAA\n"
               "[Empty]\n");
    EXPECT_TRUE(WriteProfileString("timer", "Interval", "41", file));
    EXPECT_TRUE(WriteProfileString("Timer", "Added", "x", file));
    EXPECT_TRUE(WriteProfileString("Empty", "First", "1", file));
    EXPECT_TRUE(WriteProfileString("Rank", "Name1", "BBB", file));
    EXPECT_TRUE(WriteProfileString("Rank", "Name0", "", file));
    EXPECT_EQ(ReadBytes(file),
              "; kept as it is\r\n"
              "[Timer]\r\n"
              "INTERVAL=41\r\n"
              "Other=1\r\n"
              "Added=x\r\n"
              "\r\n"
              "[Rank]\r\n"
              "Name0=\r\n"
              "Name1=BBB\r\n"
              "[Empty]\r\n"
              "First=1\r\n");
    EXPECT_FALSE(ReadProfileString("Rank", "Name0", file, 9).found);
}

TEST(IniWriteTest, UnwritableFolderFailsAndKeepsTheOldFile) {
    ScratchDir dir;
    const std::filesystem::path folder = dir.Path() / "locked";
    std::filesystem::create_directory(folder);
    const std::string file = (folder / "orvalis.INI").string();
    const std::string old = "[Timer]\r\nInterval=20\r\n";
    WriteBytes(file, old);
    {
        LockedFolder lock(folder);
        if (lock.Writable()) {
            GTEST_SKIP() << "cannot make a folder read-only here";
        }
        EXPECT_FALSE(WriteProfileString("Timer", "Interval", "41", file));
    }
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(IniWriteTest, PathThroughAFileFails) {
    ScratchDir dir;
    WriteBytes(dir.File("plain"), "not a folder");
    EXPECT_FALSE(WriteProfileString("Timer", "Interval", "20", dir.File("plain/orvalis.INI")));
    EXPECT_EQ(ReadBytes(dir.File("plain")), "not a folder");
}

}  // namespace
}  // namespace plat
