#include "platform/sound.h"

#include <SDL.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/file_read.h"

namespace plat {

namespace {

// Every sound is converted once to the device's format, which SDL keeps as asked for.
constexpr int DeviceRate = 44100;
constexpr SDL_AudioFormat DeviceFormat = AUDIO_S16SYS;
constexpr Uint8 DeviceChannels = 2;

// Sound effects are a second or two; these bounds leave room for far longer ones. A file beyond
// them (or with a sample rate or channel count no sound effect has) plays nothing: converting a
// 1 Hz file to 44.1 kHz would ask for gigabytes.
constexpr size_t MaxWavFileBytes = size_t{4} << 20;
constexpr size_t MaxSoundBytes = size_t{8} << 20;        // converted: about 47 s
constexpr size_t MaxConversionBytes = size_t{64} << 20;  // SDL's work buffer
constexpr int MinRate = 8000;
constexpr int MaxRate = 192000;
constexpr int MaxChannels = 2;

// What tells a changed or replaced file from the one already converted.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own errors on stderr: a dozen lines when there is no sound card, more from
// SDL's device watch later on. The game reports nothing about sound, so they are dropped. SDL
// loads the same library, so the handler set here is the one it sees.
void SilenceAlsa() {
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);  // stays loaded on purpose
    if (alsa == nullptr) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&IgnoreAlsaError);
    }
}

// The samples of a WAV file in the device's format; empty when there is nothing to play.
std::vector<uint8_t> DecodeWav(const std::string& bytes) {
    std::vector<uint8_t> samples;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        return samples;
    }
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // A data chunk cut short plays the whole blocks that are there (SDL's default).
    if (SDL_LoadWAV_RW(rw, 1, &wav, &data, &length) == nullptr) {
        return samples;
    }
    const bool plausible = wav.freq >= MinRate && wav.freq <= MaxRate && wav.channels >= 1 &&
                           wav.channels <= MaxChannels;
    SDL_AudioCVT cvt{};
    const int needed = plausible && length > 0
                           ? SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq,
                                               DeviceFormat, DeviceChannels, DeviceRate)
                           : -1;
    if (needed == 0 && length <= MaxSoundBytes) {
        samples.assign(data, data + length);
    } else if (needed > 0) {
        const uint64_t work = uint64_t{length} * static_cast<uint64_t>(cvt.len_mult);
        const double converted = static_cast<double>(length) * cvt.len_ratio;
        if (work <= MaxConversionBytes && converted <= static_cast<double>(MaxSoundBytes)) {
            std::vector<uint8_t> buffer(static_cast<size_t>(work));
            std::memcpy(buffer.data(), data, length);
            cvt.buf = buffer.data();
            cvt.len = static_cast<int>(length);
            if (SDL_ConvertAudio(&cvt) == 0) {
                buffer.resize(static_cast<size_t>(cvt.len_cvt));
                samples = std::move(buffer);
            }
        }
    }
    SDL_FreeWAV(data);
    return samples;
}

}  // namespace

struct SoundPlayer::Impl {
    bool deviceTried = false;
    bool audioStarted = false;
    SDL_AudioDeviceID device = 0;

    struct Sound {
        FileStamp stamp;
        std::vector<uint8_t> samples;  // empty: the file is there but has nothing to play
    };
    int volume = 100;
    std::vector<uint8_t> scaled;  // a sound at less than full volume, reused from call to call
    // Converted sounds by path, kept while their file stays as it was.
    std::unordered_map<std::string, Sound> sounds;

    const std::vector<uint8_t>& Samples(const std::string& path);
    bool OpenDevice();
};

const std::vector<uint8_t>& SoundPlayer::Impl::Samples(const std::string& path) {
    static const std::vector<uint8_t> nothing;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        sounds.erase(path);  // it may come back later as a new file
        return nothing;
    }
    const FileStamp stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    const auto found = sounds.find(path);
    if (found != sounds.end() && found->second.stamp == stamp) {
        return found->second.samples;
    }
    Sound& sound = sounds[path];
    sound.stamp = stamp;
    const FileRead file = ReadRegularFile(path, MaxWavFileBytes);
    sound.samples = file.ok ? DecodeWav(file.bytes) : std::vector<uint8_t>();
    return sound.samples;
}

bool SoundPlayer::Impl::OpenDevice() {
    if (device != 0 || deviceTried) {
        return device != 0;
    }
    deviceTried = true;  // without a sound card every later sound stays silent at no cost
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    audioStarted = true;
    SDL_AudioSpec wanted{};
    wanted.freq = DeviceRate;
    wanted.format = DeviceFormat;
    wanted.channels = DeviceChannels;
    wanted.samples = 1024;
    wanted.callback = nullptr;  // sounds are queued, not pulled
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    return device != 0;
}

SoundPlayer::SoundPlayer() : impl_(std::make_unique<Impl>()) {
    // Without this SDL installs its own SIGINT/SIGTERM handlers and the game could not be stopped.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

SoundPlayer::~SoundPlayer() {
    if (impl_->device != 0) {
        SDL_CloseAudioDevice(impl_->device);
    }
    if (impl_->audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

size_t SoundPlayer::Play(const std::string& wavPath) {
    if (impl_->deviceTried && impl_->device == 0) {
        return 0;
    }
    const std::vector<uint8_t>& samples = impl_->Samples(wavPath);
    if (samples.empty() || !impl_->OpenDevice()) {
        return 0;
    }
    const std::vector<uint8_t>* queued = &samples;
    if (impl_->volume < 100) {
        impl_->scaled.assign(samples.size(), 0);
        if (impl_->volume > 0) {
            SDL_MixAudioFormat(impl_->scaled.data(), samples.data(), DeviceFormat,
                               static_cast<Uint32>(samples.size()),
                               impl_->volume * SDL_MIX_MAXVOLUME / 100);
        }
        queued = &impl_->scaled;
    }
    // A new sound cuts off the one still playing.
    SDL_ClearQueuedAudio(impl_->device);
    if (SDL_QueueAudio(impl_->device, queued->data(), static_cast<Uint32>(queued->size())) != 0) {
        return 0;
    }
    SDL_PauseAudioDevice(impl_->device, 0);
    return samples.size();
}

void SoundPlayer::SetVolume(int percent) {
    impl_->volume = percent < 0 ? 0 : percent > 100 ? 100 : percent;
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
