#pragma once
// Fire-and-forget sound effects: a new sound cuts off the one playing; a missing, unreadable or
// implausible file plays nothing and reports nothing. Without an audio device everything is
// silent, and nothing is printed.

#include <cstddef>
#include <memory>
#include <string>

namespace plat {

class SoundPlayer {
  public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Asynchronous. The file is looked at on every call, so a sound that appears or changes
    // while the game runs is played as it is now. The audio device is opened by the first
    // sound there is to play. Returns the number of bytes queued (0: nothing plays).
    size_t Play(const std::string& wavPath);
    void Stop();
    // 0..100 (more counts as 100, less as 0), for the sounds played from now on.
    void SetVolume(int percent);
    bool HasDevice() const;  // an audio device is open

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
