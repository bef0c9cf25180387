// Sound effects must never stop the game: missing, broken, hostile and real files all play or
// stay silent, at once, and quietly.
#include "platform/sound.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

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

// A PCM WAV file holding `present` bytes of a square wave while its headers promise `promised`
// (the same unless the file is cut short).
std::string Wav(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t promised,
                std::optional<uint32_t> present = std::nullopt) {
    std::string data;
    for (uint32_t i = 0; i < present.value_or(promised); ++i) {
        data += static_cast<char>((i / 20) % 2 == 0 ? 0x60 : 0xA0);
    }
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    std::string b = "RIFF";
    Put32(b, 36 + promised);
    b += "WAVEfmt ";
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * block);
    Put16(b, block);
    Put16(b, bits);
    b += "data";
    Put32(b, promised);
    return b + data;
}

// 8-bit mono PCM at 11025 Hz, a tenth of a second.
std::string SmallWav() {
    return Wav(11025, 1, 8, 1100);
}

class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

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

// Whatever stands where a sound should be, playing it returns at once; only a plausible
// sound is queued.
TEST(SoundTest, ImplausibleAndHostileFilesPlayNothing) {
    ScratchDir dir;
    struct Case {
        const char* what;
        std::string bytes;
        bool plays;
    };
    const Case cases[] = {
        {"8-bit mono, 11025 Hz", SmallWav(), true},
        {"16-bit stereo, 44100 Hz", Wav(44100, 2, 16, 4000), true},
        {"lowest rate", Wav(8000, 1, 8, 800), true},
        {"highest rate", Wav(192000, 2, 16, 4000), true},
        {"1 Hz", Wav(1, 1, 8, 6600), false},
        {"7 Hz", Wav(7, 1, 8, 6600), false},
        {"just below the lowest rate", Wav(7999, 1, 8, 800), false},
        {"just above the highest rate", Wav(192001, 1, 8, 800), false},
        {"3 channels", Wav(44100, 3, 16, 6000), false},
        {"6 channels", Wav(44100, 6, 16, 6000), false},
        {"cut after its header", Wav(11025, 1, 8, 1100, 0), false},
        {"cut in the middle", Wav(11025, 1, 8, 1100, 500), true},
        {"a minute at 8 kHz: far too long once converted", Wav(8000, 1, 8, 480000), false},
        {"no WAV at all", "RIFF....WAVEjunk", false},
        {"empty", "", false},
    };
    SoundPlayer player;
    for (const Case& c : cases) {
        WriteBytes(dir.File("snd.wav"), c.bytes);
        EXPECT_EQ(player.Play(dir.File("snd.wav")) > 0, c.plays) << c.what;
    }

    namespace fs = std::filesystem;
    fs::create_directory(dir.File("folder.wav"));
    ASSERT_EQ(::mkfifo(dir.File("fifo.wav").c_str(), 0600), 0);  // no writer: must not block
    fs::create_symlink("/dev/zero", dir.File("zero.wav"));
    WriteBytes(dir.File("huge.wav"), SmallWav());
    fs::resize_file(dir.File("huge.wav"), std::uintmax_t{1} << 30);  // sparse
    for (const char* name : {"folder.wav", "fifo.wav", "zero.wav", "huge.wav"}) {
        EXPECT_EQ(player.Play(dir.File(name)), 0u) << name;
    }
}

// Each cue looks at the file again: a sound that appears, changes or goes away while the game
// runs is played as it is now.
TEST(SoundTest, TheFileIsReadAsItIsWhenItsCuePlays) {
    namespace fs = std::filesystem;
    ScratchDir dir;
    const std::string path = dir.File("snd7.wav");
    SoundPlayer player;
    EXPECT_EQ(player.Play(path), 0u) << "missing";
    // 16-bit stereo at 44.1 kHz is queued as it is.
    WriteBytes(path, Wav(44100, 2, 16, 400));
    EXPECT_EQ(player.Play(path), 400u) << "there now";
    EXPECT_EQ(player.Play(path), 400u) << "unchanged";
    WriteBytes(path, Wav(44100, 2, 16, 800));
    EXPECT_EQ(player.Play(path), 800u) << "rewritten in place";
    WriteBytes(dir.File("new.wav"), Wav(44100, 2, 16, 1200));
    fs::rename(dir.File("new.wav"), path);
    EXPECT_EQ(player.Play(path), 1200u) << "replaced";
    fs::remove(path);
    EXPECT_EQ(player.Play(path), 0u) << "gone";
    WriteBytes(path, Wav(44100, 2, 16, 400));
    EXPECT_EQ(player.Play(path), 400u) << "back";
}

TEST(SoundTest, TheDeviceOpensWithTheFirstSoundThereIsToPlay) {
    ScratchDir dir;
    WriteBytes(dir.File("snd7.wav"), SmallWav());
    SoundPlayer player;
    player.Stop();
    EXPECT_FALSE(player.HasDevice());
    player.Play(dir.File("missing.wav"));
    EXPECT_FALSE(player.HasDevice());
    EXPECT_GT(player.Play(dir.File("snd7.wav")), 0u);
    EXPECT_TRUE(player.HasDevice());
}

TEST(SoundTest, NoSoundCardPrintsNothing) {
    ScratchDir dir;
    WriteBytes(dir.File("snd7.wav"), SmallWav());
    // ALSA with a card that is not there prints a dozen lines of its own unless silenced.
    ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    ScopedEnv card("ALSA_CARD", "orvalis-no-such-card");
    ::testing::internal::CaptureStderr();
    {
        SoundPlayer player;
        player.Play(dir.File("snd7.wav"));
        player.Play(dir.File("snd7.wav"));
        player.Stop();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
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

namespace plat {
namespace {

// The loudest sample SDL's disk driver wrote while one sound played at the given volume.
int PeakAtVolume(const ScratchDir& dir, int volume) {
    const std::string wav = dir.File("loud.wav");
    WriteBytes(wav, Wav(11025, 1, 8, 4410));  // 0.4 s, samples 0x80 +- 0x20
    const std::string out = dir.File("out" + std::to_string(volume) + ".raw");
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string driver = before != nullptr ? before : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    {
        SoundPlayer player;
        player.SetVolume(volume);
        EXPECT_GT(player.Play(wav), 0u);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    if (before != nullptr) {
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    unsetenv("SDL_DISKAUDIOFILE");
    const std::string raw = plat::testing::ReadBytes(out);
    int peak = 0;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        int16_t sample = 0;
        std::memcpy(&sample, raw.data() + i, 2);  // the device's native 16-bit samples
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

// The volume reaches what the sound card is given: a quarter of the level at 25.
TEST(SoundTest, TheVolumeScalesWhatIsPlayed) {
    ScratchDir dir;
    const int full = PeakAtVolume(dir, 100);
    const int quarter = PeakAtVolume(dir, 25);
    const int silent = PeakAtVolume(dir, 0);
    ASSERT_GT(full, 4000) << "the disk driver wrote the sound";
    EXPECT_NEAR(static_cast<double>(quarter) / full, 0.25, 0.03) << quarter << " of " << full;
    EXPECT_EQ(silent, 0);
}

}  // namespace
}  // namespace plat
