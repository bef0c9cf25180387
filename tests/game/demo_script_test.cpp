// Demo scripts: the text format that --play reads.
#include "game/demo_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace {

using orv::DemoScript;
using orv::TickInput;
using plat::Key;

// Builds the set of held keys, one bit for each key at the position of its enum value. The 1 is
// widened to KeyBits before the shift, so the position is limited by that type and not by int.
orv::KeyBits Bits(std::initializer_list<Key> keys) {
    orv::KeyBits b = 0;
    for (Key k : keys) {
        b |= orv::KeyBits{1} << static_cast<int>(k);
    }
    return b;
}

// Next() moves a script on, so a copy is played and the caller's script stays at its start. The
// tick count may go beyond the script's end.
std::vector<TickInput> Play(const DemoScript& script, int ticks) {
    DemoScript copy = script;
    std::vector<TickInput> out;
    for (int i = 0; i < ticks; ++i) {
        out.push_back(copy.Next());
    }
    return out;
}

TEST(DemoScript, LinesRepeatsCommentsAndReleases) {
    std::string error;
    const auto script = DemoScript::Parse(
        "# a header: value\n"
        "M Left\n"
        "\n"
        "# only a comment: no tick\n"
        "Up *2  # faster twice\n"
        "*2\n"
        "P KP4 Delete\n",
        "demo", &error);
    ASSERT_TRUE(script) << error;
    // One tick for the first line, one for the empty line, none for the comment, two each for "Up
    // *2" and "*2", and one for the last line: 7.
    EXPECT_EQ(script->TickCount(), 7u);
    // P and Delete are commands and go to the second member, while KP4 on the same line is a held
    // key. A line with only a repeat count holds nothing; it does not repeat the line before it.
    const std::vector<TickInput> expected = {
        {Bits({Key::M, Key::Left}), 0},
        {0, 0},
        {Bits({Key::Up}), 0},
        {Bits({Key::Up}), 0},
        {0, 0},
        {0, 0},
        {Bits({Key::KP4}), orv::BitOf(orv::Command::Pause) | orv::BitOf(orv::Command::Cursor)},
        {0, 0},  // after the end: nothing held
        {0, 0},
    };
    EXPECT_EQ(Play(*script, 9), expected);
    // The later comment has a colon too, but it stands after the first ticks and is not counted as
    // a header.
    ASSERT_EQ(script->Headers().size(), 1u);
    EXPECT_EQ(script->Headers()[0].first, "a header");
    EXPECT_EQ(script->Headers()[0].second, "value");
}

// A script saved with CRLF line endings reads as the same script: the CR is the line's ending,
// not part of a key, a header value or a typed name.
TEST(DemoScript, CrLfLineEndingsReadLikeLf) {
    // The text makes 1 + 3 + 1 + 2 = 7 ticks, so playing 8 also compares what comes after the end.
    const std::string lf =
        "# sound: True\n# name:  A B \n# options: cancel\nM Left # fire\n*3\n\nP Up *2\n";
    std::string crlf;
    for (const char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    std::string error;
    auto a = DemoScript::Parse(lf, "lf", &error);
    auto b = DemoScript::Parse(crlf, "crlf", &error);
    ASSERT_TRUE(a && b) << error;
    EXPECT_EQ(Play(*a, 8), Play(*b, 8));
    EXPECT_EQ(a->Headers(), b->Headers());
    // The header has two spaces after its colon. One belongs to the format; the other and the
    // trailing one are part of the name, so only the CR may be removed from the line's end.
    EXPECT_EQ(b->NextName(), " A B ");
    EXPECT_TRUE(b->NextOptionsAnswer());
}

// An error starts with the name given to Parse and the line, counted from 1. A repeat count has to
// be a number above zero and the last word of its line.
TEST(DemoScript, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    for (const Case& c : {Case{"M\nSpace\n", "demo:2: unknown key 'Space'"},
                          Case{"M *0\n", "demo:1: bad repeat count '*0'"},
                          Case{"*x\n", "demo:1: bad repeat count '*x'"},
                          Case{"*2 M\n", "demo:1: '*N' must end the line"}}) {
        std::string error;
        EXPECT_FALSE(DemoScript::Parse(c.text, "demo", &error)) << c.text;
        EXPECT_EQ(error, c.expected);
    }
}

TEST(DemoScript, UnknownWordsAreQuotedShortAndEscaped) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // At most 40 bytes of a word are shown, followed by its full length: an asterisk and 60 nines
    // are 61 bytes, of which the asterisk and 39 nines remain. The second text needs its length of
    // 12 spelled out, because it holds a zero byte that would otherwise end it.
    const Case cases[] = {
        {std::string(100000, 'A') + "\n",
         "demo:1: unknown key '" + std::string(40, 'A') + "...' (100000 bytes)"},
        {std::string("M \x01\x7F\xFF\x00x\x1B[2J\n", 12),
         "demo:1: unknown key '\\x01\\x7F\\xFF\\x00x\\x1B[2J'"},
        {"it's\\\n", "demo:1: unknown key 'it\\'s\\\\'"},
        {"Up *" + std::string(60, '9') + "\n",
         "demo:1: bad repeat count '*" + std::string(39, '9') + "...' (61 bytes)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DemoScript::Parse(c.text, "demo", &error));
        EXPECT_EQ(error, c.expected);
    }
}

TEST(DemoScript, OnlyARegularFileOfASaneSizeIsLoaded) {
    namespace fs = std::filesystem;
    const orvtest::TempFolder folder("script");
    const fs::path dir = folder.Path();
    std::ofstream(dir / "ok.txt") << "M\n*3\n";
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // no writer: opening must not block
    // Opening the link leads to a device that can be read without end, so the kind of file must be
    // judged by the link's target.
    fs::create_symlink("/dev/zero", dir / "zero");
    {
        // The inner block closes the stream, so the file has its full size before it is loaded.
        std::ofstream big(dir / "big.txt");
        // Seeking past the end and writing one byte gives a size of 16 MiB and 2 bytes without
        // writing the rest.
        big.seekp((std::streamoff{16} << 20) + 1);
        big << "M";
    }
    struct Case {
        fs::path path;
        const char* reason;
    };
    const Case cases[] = {
        {dir / "missing.txt", "No such file or directory"},
        {dir / "folder", "Is a directory"},
        {dir / "fifo", "not a regular file"},
        {dir / "zero", "not a regular file"},
        {dir / "big.txt", "too large"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DemoScript::Load(c.path.string(), &error)) << c.path;
        // Searching backwards from position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(error.rfind("cannot read " + c.path.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    const auto ok = DemoScript::Load((dir / "ok.txt").string(), &error);
    ASSERT_TRUE(ok) << error;
    // One tick for M and three for the repeat count.
    EXPECT_EQ(ok->TickCount(), 4u);
}

TEST(DemoScript, FormattedInputParsesBackToTheSameTick) {
    const TickInput in{Bits({Key::Right, Key::KP6, Key::Enter, Key::Z, Key::S}),
                       orv::BitOf(orv::Command::Options) | orv::BitOf(orv::Command::GiveUp) |
                           orv::BitOf(orv::Command::Minimize)};
    const std::string line = orv::FormatTickInput(in);
    // Commands come first, then the keys, each by the word that Parse accepts for it. GiveUp is
    // written as GameOver.
    EXPECT_EQ(line, "O GameOver Minimize Right KP6 Enter Z S");
    std::string error;
    auto script = DemoScript::Parse(line + "\n", "x", &error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->Next(), in);
}

}  // namespace
