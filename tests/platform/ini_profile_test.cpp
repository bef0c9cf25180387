// The settings file: classic private-profile reading and writing, replaced in one step.
#include "platform/ini_profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <tuple>

#include "support/locked_folder.h"
#include "test_files.h"

namespace plat {
namespace {

using orvtest::LockedFolder;
using plat::testing::ReadBytes;
using plat::testing::ScratchDir;
using plat::testing::WriteBytes;

// One value at a time, each call reading (and writing) the whole file, as the classic calls do.
IniValue ReadProfileString(const std::string& section, const std::string& key,
                           const std::string& file, int bufferSize) {
    IniFile ini;
    if (!ini.Load(file, nullptr)) {
        return IniValue{};
    }
    return ini.Get(section, key, bufferSize);
}

bool WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& file) {
    IniFile ini;
    return ini.Load(file, nullptr) && ini.Set(section, key, value, nullptr) &&
           ini.Save(file, nullptr);
}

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
               "Bracket=[x] y\n"  // a bracket inside a line starts no section
               "; a comment line\n"
               "\n"
               "[Rank]\r\n"
               "Name0=ABCDEFGHIJK\r\n"
               "Name1=AAA\r\n"
               "[Sound]\r\n"
               "Late=only in a second section of the same name\r\n"
               "[Quotes]\r\n"
               "Double=\"Q\"\r\n"
               "Single= 'S' \r\n"
               "Inside=\" two \"\r\n"
               "Twice=\"\"QQ\"\"\r\n"
               "Half=\"H\r\n"
               "Mixed=\"M'\r\n"
               "Middle=a\"b\"\r\n"
               "Nothing=\"\"\r\n"
               "Long=\"ABCDEFGHIJ\"\r\n"
               " \t[Indented] \r\n"
               "Key=v\r\n"
               "[Open\r\n"
               "Key=w");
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
        {"Sound", "Bracket", 64, true, "[x] y"},
        {"Indented", "Key", 9, true, "v"},
        {"Open", "Key", 9, true, "w"},  // no closing bracket, no line break at the end
        {"Sound", "Missing", 6, false, ""},
        {"Sound", "Name0", 9, false, ""},  // key of another section
        {"Rank", "Name0", 9, true, "ABCDEFGH"},
        {"Rank", "Name1", 9, true, "AAA"},
        {"Rank", "Name1", 2, true, "A"},
        {"Rank", "Name1", 1, false, ""},
        {"Rank", "Name1", 0, false, ""},
        {"Lite", "On", 6, false, ""},
        {"Sound", "Late", 64, false, ""},  // only the first section of a name counts
        // One pair of enclosing quotes is dropped, after the blanks.
        {"Quotes", "Double", 9, true, "Q"},
        {"Quotes", "Single", 9, true, "S"},
        {"Quotes", "Inside", 9, true, " two "},
        {"Quotes", "Twice", 9, true, "\"QQ\""},
        {"Quotes", "Half", 9, true, "\"H"},
        {"Quotes", "Mixed", 9, true, "\"M'"},
        {"Quotes", "Middle", 9, true, "a\"b\""},
        {"Quotes", "Nothing", 9, false, ""},
        {"Quotes", "Long", 9, true, "ABCDEFGH"},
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

TEST(IniFileTest, ManyChangesMakeOneFile) {
    ScratchDir dir;
    const std::string file = dir.File("orvalis.INI");
    WriteBytes(file,
               "[Timer]\r\n"
               "Interval=20\r\n"
               "[Rank]\r\n"
               "Point0=50\r\n"
               "; note\r\n"
               "\r\n"
               "[rank]\r\n"
               "Point1=1\r\n");
    IniFile ini;
    std::string error;
    ASSERT_TRUE(ini.Load(file, &error)) << error;
    for (const auto& [section, key, value] : {std::tuple{"Timer", "Interval", "41"},
                                              {"Sound", "SoundOn", "True"},
                                              {"Rank", "Point0", "60"},
                                              {"Rank", "Name0", "ACE"},
                                              {"Rank", "Point1", "7"},
                                              {"Skip", "On", "False"},
                                              {"Sound", "SoundOn", "False"}}) {
        ASSERT_TRUE(ini.Set(section, key, value, &error)) << error;
    }
    EXPECT_EQ(ini.Get("sound", "soundon", 6).value, "False");  // the last value set
    EXPECT_EQ(ini.Get("Rank", "Point0", 9).value, "60");
    const std::string expected =
        "[Timer]\r\n"
        "Interval=41\r\n"
        "[Rank]\r\n"
        "Point0=60\r\n"
        "Name0=ACE\r\n"
        "Point1=7\r\n"  // new keys go after the section's last key
        "; note\r\n"
        "\r\n"
        "[rank]\r\n"  // a second section of the same name is not the section
        "Point1=1\r\n"
        "[Sound]\r\n"
        "SoundOn=False\r\n"
        "[Skip]\r\n"
        "On=False\r\n";
    EXPECT_EQ(ini.Bytes(), expected);
    ASSERT_TRUE(ini.Save(file, &error)) << error;
    EXPECT_EQ(ReadBytes(file), expected);
}

TEST(IniFileTest, ValuesThatReadTheSameLeaveEveryByteAsItWas) {
    ScratchDir dir;
    const std::string file = dir.File("orvalis.INI");
    const std::string original =
        "\xEF\xBB\xBF"  // a byte-order mark does not hide the first section
        "[Timer]\r\n"
        "  Interval = 41 \r\n"
        "[Rank]\n"
        "Name0=\"ACE\"\r\n"
        "Name1='\x82\xA0\x82\xA2'\r\n"
        "Point0=50";  // no line break at the end
    WriteBytes(file, original);
    IniFile ini;
    ASSERT_TRUE(ini.Load(file, nullptr));
    EXPECT_EQ(ini.Get("Timer", "Interval", 6).value, "41");
    ASSERT_TRUE(ini.Set("Timer", "Interval", "41", nullptr));
    ASSERT_TRUE(ini.Set("Rank", "Name0", "ACE", nullptr));
    ASSERT_TRUE(ini.Set("Rank", "Name1", "\x82\xA0\x82\xA2", nullptr));
    ASSERT_TRUE(ini.Set("Rank", "Point0", "50", nullptr));

    // Nothing to change: the file is not touched, so not even a read-only one is a failure.
    ::chmod(file.c_str(), 0444);
    std::string error;
    EXPECT_TRUE(ini.Save(file, &error)) << error;
    EXPECT_EQ(ReadBytes(file), original);

    // A changed value is written where it was, the rest stays as it was, with CRLF line ends.
    ::chmod(file.c_str(), 0644);
    ASSERT_TRUE(ini.Set("Timer", "Interval", "61", nullptr));
    ASSERT_TRUE(ini.Set("Rank", "Stage0", "8", nullptr));
    ASSERT_TRUE(ini.Save(file, &error)) << error;
    EXPECT_EQ(ReadBytes(file),
              "\xEF\xBB\xBF"
              "[Timer]\r\n"
              "Interval=61\r\n"
              "[Rank]\r\n"
              "Name0=\"ACE\"\r\n"
              "Name1='\x82\xA0\x82\xA2'\r\n"
              "Point0=50\r\n"
              "Stage0=8\r\n");
    EXPECT_EQ(ini.Bytes(), ReadBytes(file));
}

TEST(IniFileTest, RefusesWhatWouldNotReadBackAsItself) {
    struct Case {
        std::string section;
        std::string key;
        std::string value;
    };
    const Case cases[] = {
        {"Rank", "Name0", "Z\n[Ran"},  // a line break would start a section
        {"Rank", "Name0", "A\rB"},     {"Rank", "Name0", std::string("A\0B", 3)},
        {"Rank", "Name0", "A\x1B[2J"}, {"Rank", "Name0", "A\x7F"},
        {"Ra]nk", "Name0", "A"},       {"", "Name0", "A"},
        {" Rank", "Name0", "A"},       {"Rank", "Na=me", "A"},
        {"Rank", "[Name", "A"},        {"Rank", "", "A"},
        {"Rank", "Name\n0", "A"},
    };
    const std::string original = "[Rank]\r\nName0=OLD\r\n";
    for (const Case& c : cases) {
        ScratchDir dir;
        const std::string file = dir.File("orvalis.INI");
        WriteBytes(file, original);
        IniFile ini;
        ASSERT_TRUE(ini.Load(file, nullptr));
        std::string error;
        EXPECT_FALSE(ini.Set(c.section, c.key, c.value, &error)) << c.section << "/" << c.key;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ini.Bytes(), original);
        EXPECT_FALSE(WriteProfileString(c.section, c.key, c.value, file));
        EXPECT_EQ(ReadBytes(file), original);
    }
}

TEST(IniFileTest, WhatIsNoRegularFileIsNeitherReadNorReplaced) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.File("folder.INI"));
    ASSERT_EQ(::mkfifo(dir.File("fifo.INI").c_str(), 0600), 0);  // would block a plain open
    for (const char* name : {"folder.INI", "fifo.INI"}) {
        IniFile ini;
        std::string error;
        EXPECT_FALSE(ini.Load(dir.File(name), &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_FALSE(ReadProfileString("Timer", "Interval", dir.File(name), 6).found);
        EXPECT_FALSE(WriteProfileString("Timer", "Interval", "20", dir.File(name))) << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.INI")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("folder.INI")));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.File("fifo.INI")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

}  // namespace
}  // namespace plat
