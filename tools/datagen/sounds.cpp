// The five combat sounds, synthesised: laser, explosion, big explosion, torpedo warning and
// shield hit. Everything is computed from fixed numbers, so every run writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "datagen/common.h"
#include "datagen/datagen.h"

namespace datagen {

namespace {

constexpr int SampleRate = 22050;
constexpr double TwoPi = 2.0 * std::numbers::pi;
// No sound goes above -1.5 dBFS, so nothing clips even after resampling.
constexpr double LoudestPeakDb = -1.5;

using Samples = std::vector<double>;

// Our own noise source: xorshift32 with a fixed seed per sound, so no library or clock can
// change the output.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 1u) {}

    // Uniform in [-1, 1).
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    uint32_t state_;
};

// One-pole low-pass; the cutoff may change per sample, which the explosions use to darken.
class LowPass {
  public:
    double Step(double in, double cutoffHz) {
        const double a = 1.0 - std::exp(-TwoPi * cutoffHz / SampleRate);
        out_ += a * (in - out_);
        return out_;
    }

  private:
    double out_ = 0.0;
};

int SampleCount(double seconds) {
    return static_cast<int>(std::lround(seconds * SampleRate));
}

double Time(int i) {
    return static_cast<double>(i) / SampleRate;
}

struct Level {
    double peakDb = LoudestPeakDb;
    // Above 1, peaks are rounded off with tanh, which makes noise bursts sound louder for
    // the same peak without hard clipping.
    double drive = 1.0;
};

void Normalise(Samples& s, double target) {
    double peak = 0.0;
    for (double v : s) {
        peak = std::max(peak, std::abs(v));
    }
    if (peak > 0.0) {
        for (double& v : s) {
            v *= target / peak;
        }
    }
}

// Balances the sound against the others, then applies raised-cosine ramps at both ends so
// playback starts and stops without a click; the ramps come last so the ends are exactly zero.
void FinishSound(Samples& s, double fadeInSeconds, double fadeOutSeconds, Level level) {
    Normalise(s, 1.0);
    if (level.drive > 1.0) {
        for (double& v : s) {
            v = std::tanh(level.drive * v);
        }
    }
    const int n = static_cast<int>(s.size());
    const int fadeIn = std::max(1, SampleCount(fadeInSeconds));
    const int fadeOut = std::max(1, SampleCount(fadeOutSeconds));
    for (int i = 0; i < n; ++i) {
        double gain = 1.0;
        if (i < fadeIn) {
            gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / fadeIn);
        }
        const int fromEnd = n - 1 - i;
        if (fromEnd < fadeOut) {
            gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * fromEnd / fadeOut);
        }
        s[i] *= gain;
    }
    Normalise(s, std::pow(10.0, std::min(level.peakDb, LoudestPeakDb) / 20.0));
}

// A short bright zap: a square-ish tone sweeping down fast, with a sine an octave below for
// body. Played on every fourth frame at most, so it stays short and decays quickly.
Samples Laser() {
    Samples s(SampleCount(0.15));
    double phase = 0.0;
    double subPhase = 0.0;
    LowPass soften;
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = Time(i);
        const double freq = 300.0 + 2500.0 * std::exp(-t / 0.035);
        phase += freq / SampleRate;
        subPhase += 0.5 * freq / SampleRate;
        phase -= std::floor(phase);
        subPhase -= std::floor(subPhase);
        const double square = phase < 0.5 ? 1.0 : -1.0;
        const double sine = std::sin(TwoPi * subPhase);
        const double tone = soften.Step(0.6 * square, 7000.0) + 0.5 * sine;
        s[i] = tone * std::exp(-t / 0.05);
    }
    // Heard up to twelve times a second: kept below the explosions.
    FinishSound(s, 0.004, 0.02, {.peakDb = -4.0});
    return s;
}

// One explosion layer: a noise burst whose brightness falls with time, over a low rumble made
// of filtered noise. Returned unscaled so layers can be mixed.
Samples Burst(double seconds, uint32_t seed, double startCutoff, double endCutoff, double decay,
              double rumbleCutoff, double rumbleGain) {
    Samples s(SampleCount(seconds));
    Noise noise(seed);
    LowPass crack;
    LowPass crack2;
    LowPass rumble;
    LowPass rumble2;
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = Time(i);
        const double x = noise.Next();
        const double cutoff = endCutoff + (startCutoff - endCutoff) * std::exp(-t / (decay * 0.4));
        const double bright = crack2.Step(crack.Step(x, cutoff), cutoff);
        const double low = rumble2.Step(rumble.Step(x, rumbleCutoff), rumbleCutoff);
        const double attack = std::min(1.0, t / 0.004);
        s[i] = attack *
               (bright * std::exp(-t / decay) + rumbleGain * low * std::exp(-t / (decay * 1.8)));
    }
    return s;
}

void MixInto(Samples& target, const Samples& layer, double startSeconds, double gain) {
    const int offset = SampleCount(startSeconds);
    for (int i = 0; i < static_cast<int>(layer.size()); ++i) {
        const int j = offset + i;
        if (j >= 0 && j < static_cast<int>(target.size())) {
            target[j] += gain * layer[i];
        }
    }
}

Samples Explosion() {
    Samples s(SampleCount(0.8), 0.0);
    MixInto(s, Burst(0.8, 0x1234567u, 5000.0, 250.0, 0.16, 120.0, 9.0), 0.0, 1.0);
    FinishSound(s, 0.004, 0.08, {.drive = 2.5});
    return s;
}

// The big ship goes down in several blasts, each deeper than the last, over a long sub rumble.
Samples BigExplosion() {
    Samples s(SampleCount(1.8), 0.0);
    MixInto(s, Burst(1.8, 0x0badcafeu, 4000.0, 200.0, 0.22, 90.0, 10.0), 0.0, 1.0);
    MixInto(s, Burst(1.5, 0x51f15eedu, 2500.0, 140.0, 0.30, 70.0, 12.0), 0.22, 0.9);
    MixInto(s, Burst(1.2, 0x7e57ab1eu, 1600.0, 100.0, 0.38, 55.0, 14.0), 0.55, 0.8);
    // A falling sine under the noise gives the weight of a large hull breaking up.
    double phase = 0.0;
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = Time(i);
        phase += (32.0 + 40.0 * std::exp(-t / 0.4)) / SampleRate;
        s[i] += 0.25 * std::sin(TwoPi * phase) * std::min(1.0, t / 0.01) * std::exp(-t / 0.6);
    }
    FinishSound(s, 0.004, 0.2, {.drive = 2.5});
    return s;
}

// Alarm: four alternating beeps, high and low, each with its own short ramps so the tone
// switches without clicks.
Samples TorpedoWarning() {
    Samples s(SampleCount(0.5), 0.0);
    const double beep = 0.125;
    const double gap = 0.015;
    double phase = 0.0;
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = Time(i);
        const int index = static_cast<int>(t / beep);
        const double inBeep = t - index * beep;
        const double freq = index % 2 == 0 ? 1320.0 : 990.0;
        phase += freq / SampleRate;
        phase -= std::floor(phase);
        // A square with its corners taken off: harsh like an alarm, not painful.
        const double tone = std::tanh(1.8 * std::sin(TwoPi * phase));
        double gate = 0.0;
        const double len = beep - gap;
        if (inBeep < len) {
            const double edge = 0.004;
            gate = std::min({1.0, inBeep / edge, (len - inBeep) / edge});
        }
        s[i] = tone * gate;
    }
    // A steady tone is loud at any peak level; this keeps it level with the bursts.
    FinishSound(s, 0.004, 0.01, {.peakDb = -7.0});
    return s;
}

// Shield hit: ringing inharmonic partials (a struck metal plate) chopped by a 90 Hz buzz and
// sprinkled with crackle, the electric part.
Samples ShieldHit() {
    Samples s(SampleCount(0.25), 0.0);
    Noise noise(0x5eed1e55u);
    LowPass crackle;
    const double partials[] = {523.0, 1187.0, 1731.0, 2467.0, 3389.0};
    const double partialDecay[] = {0.12, 0.09, 0.07, 0.05, 0.035};
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = Time(i);
        double ring = 0.0;
        for (int k = 0; k < 5; ++k) {
            ring +=
                std::sin(TwoPi * partials[k] * t) * std::exp(-t / partialDecay[k]) / (1 + k * 0.3);
        }
        const double buzz = std::sin(TwoPi * 90.0 * t) > 0.0 ? 1.0 : 0.45;
        const double spark = crackle.Step(noise.Next(), 6000.0) * std::exp(-t / 0.05);
        s[i] = 0.6 * ring * buzz + 0.9 * spark;
    }
    FinishSound(s, 0.004, 0.04, {.drive = 1.5});
    return s;
}

void PutLe(std::vector<char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

void PutTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

bool SaveWav(const Samples& samples, const std::string& path) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutLe(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, SampleRate, 4);
    PutLe(out, SampleRate * 2, 4);  // bytes per second
    PutLe(out, 2, 2);               // block align
    PutLe(out, 16, 2);              // bits per sample
    PutTag(out, "data");
    PutLe(out, dataBytes, 4);
    for (double v : samples) {
        const double clamped = std::clamp(v, -1.0, 1.0);
        const auto pcm = static_cast<int16_t>(std::lround(clamped * 32767.0));
        PutLe(out, static_cast<uint16_t>(pcm), 2);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "orvalis_datagen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool WriteSounds(const std::string& dir) {
    struct Entry {
        const char* name;
        Samples (*make)();
    };
    const Entry entries[] = {
        {"snd7.wav", Laser},           {"snd8.wav", Explosion},  {"snd9.wav", BigExplosion},
        {"snd10.wav", TorpedoWarning}, {"snd11.wav", ShieldHit},
    };
    for (const Entry& entry : entries) {
        if (!SaveWav(entry.make(), JoinPath(dir, entry.name))) {
            return false;
        }
    }
    return true;
}

}  // namespace datagen
