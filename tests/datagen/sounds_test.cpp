// The five combat sounds: plain PCM wave files that any player reads, at a level that never
// clips, starting and ending in silence so they neither click nor pop when cut off.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "datagen/datagen.h"

namespace {

struct Wave {
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    std::vector<int16_t> samples;
};

uint32_t ReadLe(const QByteArray& bytes, qsizetype offset, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
    }
    return value;
}

// Walks the RIFF chunks as a strict reader would; any structural fault fails the test.
void ParseWave(const QByteArray& bytes, Wave& wave) {
    ASSERT_GE(bytes.size(), 44);
    ASSERT_EQ(bytes.left(4), QByteArray("RIFF"));
    ASSERT_EQ(ReadLe(bytes, 4, 4), static_cast<uint32_t>(bytes.size() - 8));
    ASSERT_EQ(bytes.mid(8, 4), QByteArray("WAVE"));
    bool haveFormat = false;
    bool haveData = false;
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const uint32_t size = ReadLe(bytes, pos + 4, 4);
        ASSERT_LE(pos + 8 + static_cast<qsizetype>(size), bytes.size()) << id.constData();
        if (id == "fmt ") {
            ASSERT_GE(size, 16u);
            wave.format = static_cast<uint16_t>(ReadLe(bytes, pos + 8, 2));
            wave.channels = static_cast<uint16_t>(ReadLe(bytes, pos + 10, 2));
            wave.rate = ReadLe(bytes, pos + 12, 4);
            wave.byteRate = ReadLe(bytes, pos + 16, 4);
            wave.blockAlign = static_cast<uint16_t>(ReadLe(bytes, pos + 20, 2));
            wave.bits = static_cast<uint16_t>(ReadLe(bytes, pos + 22, 2));
            haveFormat = true;
        } else if (id == "data") {
            ASSERT_TRUE(haveFormat) << "data chunk before fmt chunk";
            ASSERT_EQ(size % 2, 0u);
            for (uint32_t i = 0; i < size; i += 2) {
                wave.samples.push_back(static_cast<int16_t>(ReadLe(bytes, pos + 8 + i, 2)));
            }
            haveData = true;
        }
        pos += 8 + size + (size & 1u);
    }
    ASSERT_TRUE(haveFormat);
    ASSERT_TRUE(haveData);
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

struct SoundCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
    bool fadesAway;  // louder in its first fifth than in its last
};

class SoundFileTest : public ::testing::TestWithParam<SoundCase> {
  protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        written_ = dir_->isValid() && datagen::WriteSounds(dir_->path().toStdString());
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(written_);
        QFile file(dir_->filePath(GetParam().name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GetParam().name << " not written";
        ASSERT_NO_FATAL_FAILURE(ParseWave(file.readAll(), wave_));
        ASSERT_FALSE(wave_.samples.empty());
    }

    double Seconds() const { return static_cast<double>(wave_.samples.size()) / wave_.rate; }

    static QTemporaryDir* dir_;
    static bool written_;
    Wave wave_;
};

QTemporaryDir* SoundFileTest::dir_ = nullptr;
bool SoundFileTest::written_ = false;

TEST_P(SoundFileTest, IsMono16BitPcm) {
    EXPECT_EQ(wave_.format, 1) << "PCM";
    EXPECT_EQ(wave_.channels, 1);
    EXPECT_TRUE(wave_.rate == 22050 || wave_.rate == 44100) << wave_.rate;
    EXPECT_EQ(wave_.bits, 16);
    EXPECT_EQ(wave_.blockAlign, 2);
    EXPECT_EQ(wave_.byteRate, wave_.rate * 2);
}

TEST_P(SoundFileTest, DurationFitsItsUse) {
    EXPECT_GE(Seconds(), GetParam().minSeconds);
    EXPECT_LE(Seconds(), GetParam().maxSeconds);
}

TEST_P(SoundFileTest, StartsAndEndsSilentlyWithoutClicks) {
    // A new sound cuts off the playing one, so both ends must sit at zero.
    constexpr int NearZero = 64;
    EXPECT_LE(std::abs(wave_.samples.front()), NearZero);
    EXPECT_LE(std::abs(wave_.samples.back()), NearZero);
    // The first and last millisecond ramp in and out instead of jumping to full level.
    const size_t ramp = wave_.rate / 1000;
    const size_t n = wave_.samples.size();
    for (size_t i = 0; i < ramp; ++i) {
        EXPECT_LE(std::abs(wave_.samples[i]), 12000) << "sample " << i;
        EXPECT_LE(std::abs(wave_.samples[n - 1 - i]), 12000) << "sample " << n - 1 - i;
    }
}

TEST_P(SoundFileTest, PeakIsLoudButBelowFullScale) {
    int peak = 0;
    for (int16_t s : wave_.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    const double dbfs = 20.0 * std::log10(peak / 32768.0);
    EXPECT_LE(dbfs, -1.0) << "peak " << peak;
    EXPECT_GE(dbfs, -9.0) << "peak " << peak << ": too quiet next to the other sounds";
}

TEST_P(SoundFileTest, LoudnessFollowsTheEnvelope) {
    const size_t n = wave_.samples.size();
    const double head = Rms(wave_.samples, 0, n / 5);
    const double tail = Rms(wave_.samples, n - n / 5, n);
    EXPECT_GT(head, 300.0) << "almost silent start";
    if (GetParam().fadesAway) {
        EXPECT_GT(head, 3.0 * tail);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CombatSounds, SoundFileTest,
    ::testing::Values(SoundCase{"snd7.wav", 0.10, 0.20, true},    // laser, up to 12 a second
                      SoundCase{"snd8.wav", 0.5, 1.0, true},      // explosion
                      SoundCase{"snd9.wav", 1.3, 2.2, true},      // the BigShip going down
                      SoundCase{"snd10.wav", 0.4, 0.8, false},    // torpedo alarm
                      SoundCase{"snd11.wav", 0.15, 0.35, true}),  // shield hit
    [](const ::testing::TestParamInfo<SoundCase>& info) {
        std::string name = info.param.name;
        name.erase(name.find('.'));
        return name;
    });

}  // namespace
