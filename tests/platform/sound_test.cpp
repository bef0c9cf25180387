// Sound effects must never stop the game: missing, broken and real files all play or stay silent.
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "test_files.h"

namespace plat {
namespace {

using plat::testing::ScratchDir;
using plat::testing::WriteBytes;

void Put16(std::string& b, uint16_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>(v >> 8);
}

void Put32(std::string& b, uint32_t v) {
    Put16(b, static_cast<uint16_t>(v & 0xFFFF));
    Put16(b, static_cast<uint16_t>(v >> 16));
}

// 8-bit mono PCM at 11025 Hz: a short square wave.
std::string SmallWav() {
    std::string data;
    for (int i = 0; i < 1100; ++i) {
        data += static_cast<char>((i / 20) % 2 == 0 ? 0xC0 : 0x40);
    }
    std::string b = "RIFF";
    Put32(b, static_cast<uint32_t>(36 + data.size()));
    b += "WAVEfmt ";
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, 11025);
    Put32(b, 11025);
    Put16(b, 1);
    Put16(b, 8);
    b += "data";
    Put32(b, static_cast<uint32_t>(data.size()));
    return b + data;
}

TEST(SoundTest, MissingBrokenAndRealFilesDoNotCrash) {
    ScratchDir dir;
    WriteBytes(dir.File("snd8.wav"), SmallWav());
    WriteBytes(dir.File("broken.wav"), "RIFF....WAVEjunk");
    SoundPlayer player;
    player.Play(dir.File("missing.wav"));
    player.Play(dir.File("broken.wav"));
    player.Play(dir.File("snd8.wav"));
    player.Play(dir.File("snd8.wav"));  // cached, cuts off the first
    player.Play(dir.File("missing.wav"));
    player.Stop();
    player.Stop();
}

TEST(SoundTest, PlayersCanComeAndGo) {
    ScratchDir dir;
    WriteBytes(dir.File("snd7.wav"), SmallWav());
    for (int i = 0; i < 2; ++i) {
        SoundPlayer player;
        player.Play(dir.File("snd7.wav"));
    }
    // Some drivers (the dummy one among them) open one device only: the second player is silent.
    SoundPlayer a;
    SoundPlayer b;
    a.Play(dir.File("snd7.wav"));
    b.Play(dir.File("snd7.wav"));
    b.Stop();
}

}  // namespace
}  // namespace plat
