// Sound effects in the browser: WAV files decoded here and played through Web Audio. Browsers
// let a page make sound only after the player's first click or key, so until then (and when the
// page has no audio at all) every sound is silent, as without a sound card.
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/file_read.h"
#include "platform/sound.h"

namespace plat {

namespace {

// The same bounds as the desktop build: sound effects are a second or two.
constexpr size_t MaxWavFileBytes = size_t{4} << 20;
constexpr size_t MaxFrames = size_t{47} * 192000;
constexpr int MinRate = 8000;
constexpr int MaxRate = 192000;
constexpr int MaxChannels = 2;

uint32_t Le(const std::string& b, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    }
    return v;
}

struct Decoded {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
};

// PCM WAV, 8 or 16 bits; anything else plays nothing.
Decoded DecodeWav(const std::string& b) {
    Decoded d;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        return d;
    }
    int bits = 0;
    int format = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const size_t size = Le(b, at + 4, 4);
        const size_t body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
            format = static_cast<int>(Le(b, body, 2));
            d.channels = static_cast<int>(Le(b, body + 2, 2));
            d.rate = static_cast<int>(Le(b, body + 4, 4));
            bits = static_cast<int>(Le(b, body + 14, 2));
        } else if (id == "data") {
            if (format != 1 || (bits != 8 && bits != 16) || d.rate < MinRate || d.rate > MaxRate ||
                d.channels < 1 || d.channels > MaxChannels) {
                return {};
            }
            // A data chunk cut short plays what is there.
            const size_t bytes = std::min(size, b.size() - body);
            const size_t count = bytes / (bits / 8);
            if (count / d.channels > MaxFrames) {
                return {};
            }
            d.samples.resize(count - count % d.channels);
            for (size_t i = 0; i < d.samples.size(); ++i) {
                d.samples[i] = bits == 8 ? (static_cast<unsigned char>(b[body + i]) - 128) / 128.0f
                                         : static_cast<int16_t>(Le(b, body + 2 * i, 2)) / 32768.0f;
            }
            return d;
        }
        at = body + size + (size & 1);
    }
    return {};
}

// clang-format off
EM_JS(int, JsAudioReady, (), {
    return (Module.orvalisAudio && Module.orvalisAudio.state === "running") ? 1 : 0;
});

EM_JS(void, JsPlaySamples, (const float* samples, int count, int channels, int rate, float gain), {
    const ctx = Module.orvalisAudio;
    const frames = count / channels;
    const buffer = ctx.createBuffer(channels, frames, rate);
    for (let c = 0; c < channels; ++c) {
        const data = buffer.getChannelData(c);
        for (let i = 0; i < frames; ++i) {
            data[i] = HEAPF32[(samples >> 2) + i * channels + c];
        }
    }
    if (Module.orvalisVoice) {
        try { Module.orvalisVoice.stop(); } catch (e) {}
    }
    const voice = ctx.createBufferSource();
    voice.buffer = buffer;
    const level = ctx.createGain();
    level.gain.value = gain;
    voice.connect(level);
    level.connect(ctx.destination);
    voice.start();
    Module.orvalisVoice = voice;
});

EM_JS(void, JsStopSamples, (), {
    if (Module.orvalisVoice) {
        try { Module.orvalisVoice.stop(); } catch (e) {}
        Module.orvalisVoice = null;
    }
});
// clang-format on

}  // namespace

struct SoundPlayer::Impl {
    struct Sound {
        off_t size = 0;
        time_t modified = 0;
        long modifiedNs = 0;
        Decoded decoded;
    };
    std::unordered_map<std::string, Sound> sounds;
    bool played = false;
    int volume = 100;
};

SoundPlayer::SoundPlayer() : impl_(std::make_unique<Impl>()) {}
SoundPlayer::~SoundPlayer() = default;

size_t SoundPlayer::Play(const std::string& wavPath) {
    struct stat st {};
    if (::stat(wavPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        impl_->sounds.erase(wavPath);
        return 0;
    }
    auto found = impl_->sounds.find(wavPath);
    if (found == impl_->sounds.end() || found->second.size != st.st_size ||
        found->second.modified != st.st_mtim.tv_sec ||
        found->second.modifiedNs != st.st_mtim.tv_nsec) {
        Impl::Sound sound{st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, {}};
        const FileRead file = ReadRegularFile(wavPath, MaxWavFileBytes);
        if (file.ok) {
            sound.decoded = DecodeWav(file.bytes);
        }
        found = impl_->sounds.insert_or_assign(wavPath, std::move(sound)).first;
    }
    const Decoded& d = found->second.decoded;
    if (d.samples.empty() || JsAudioReady() == 0) {
        return 0;
    }
    JsPlaySamples(d.samples.data(), static_cast<int>(d.samples.size()), d.channels, d.rate,
                  static_cast<float>(impl_->volume) / 100.0f);
    impl_->played = true;
    return d.samples.size() * sizeof(int16_t);
}

void SoundPlayer::Stop() {
    if (impl_->played) {
        JsStopSamples();
    }
}

void SoundPlayer::SetVolume(int percent) {
    impl_->volume = std::clamp(percent, 0, 100);
}

bool SoundPlayer::HasDevice() const {
    return JsAudioReady() != 0;
}

}  // namespace plat
