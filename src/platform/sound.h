#pragma once
// Fire-and-forget sound effects: a new sound cuts off the one playing; a missing or unreadable
// file plays nothing and reports nothing. Without an audio device everything is silent.

#include <memory>
#include <string>

namespace plat {

class SoundPlayer {
  public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void Play(const std::string& wavPath);  // asynchronous
    void Stop();
    bool HasDevice() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
