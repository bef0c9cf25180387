#include "platform/sound.h"

#include <SDL.h>

#include <cstring>
#include <unordered_map>
#include <vector>

namespace plat {

struct SoundPlayer::Impl {
    bool audioStarted = false;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec deviceFormat{};
    // Samples already in the device's format, per file; an empty entry marks a file that could
    // not be read, so it is not tried again on every cue.
    std::unordered_map<std::string, std::vector<uint8_t>> sounds;

    const std::vector<uint8_t>& Samples(const std::string& path);
};

const std::vector<uint8_t>& SoundPlayer::Impl::Samples(const std::string& path) {
    const auto found = sounds.find(path);
    if (found != sounds.end()) {
        return found->second;
    }
    std::vector<uint8_t>& samples = sounds[path];
    SDL_AudioSpec wavSpec{};
    Uint8* wavData = nullptr;
    Uint32 wavLength = 0;
    if (SDL_LoadWAV(path.c_str(), &wavSpec, &wavData, &wavLength) == nullptr) {
        return samples;
    }
    SDL_AudioCVT cvt{};
    const int needed =
        SDL_BuildAudioCVT(&cvt, wavSpec.format, wavSpec.channels, wavSpec.freq, deviceFormat.format,
                          deviceFormat.channels, deviceFormat.freq);
    if (needed == 0) {
        samples.assign(wavData, wavData + wavLength);
    } else if (needed > 0) {
        std::vector<uint8_t> work(static_cast<size_t>(wavLength) * cvt.len_mult);
        std::memcpy(work.data(), wavData, wavLength);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(wavLength);
        if (SDL_ConvertAudio(&cvt) == 0) {
            work.resize(static_cast<size_t>(cvt.len_cvt));
            samples = std::move(work);
        }
    }
    SDL_FreeWAV(wavData);
    return samples;
}

SoundPlayer::SoundPlayer() : impl_(std::make_unique<Impl>()) {
    // Without this SDL installs its own SIGINT/SIGTERM handlers and the game could not be stopped.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;  // no audio at all: every call stays silent
    }
    impl_->audioStarted = true;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = nullptr;  // sounds are queued, not pulled
    impl_->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &impl_->deviceFormat, 0);
}

SoundPlayer::~SoundPlayer() {
    if (impl_->device != 0) {
        SDL_CloseAudioDevice(impl_->device);
    }
    if (impl_->audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SoundPlayer::Play(const std::string& wavPath) {
    if (impl_->device == 0) {
        return;
    }
    const std::vector<uint8_t>& samples = impl_->Samples(wavPath);
    if (samples.empty()) {
        return;
    }
    // A new sound cuts off the one still playing.
    SDL_ClearQueuedAudio(impl_->device);
    SDL_QueueAudio(impl_->device, samples.data(), static_cast<Uint32>(samples.size()));
    SDL_PauseAudioDevice(impl_->device, 0);
}

void SoundPlayer::Stop() {
    if (impl_->device != 0) {
        SDL_ClearQueuedAudio(impl_->device);
    }
}

bool SoundPlayer::HasDevice() const {
    return impl_->device != 0;
}

}  // namespace plat
