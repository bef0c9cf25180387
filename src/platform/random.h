#pragma once
// The game's one random generator. It starts from a fixed seed and is never reseeded, so every
// run draws the same sequence (the star field is the same on every start).

#include <cstdint>

namespace plat {

class Random {
  public:
    explicit Random(uint32_t seed = 0) : seed_(seed) {}
    // Uniform integer 0..n-1; 0 for n <= 0.
    int32_t Next(int32_t n);
    uint32_t Seed() const { return seed_; }
    void SetSeed(uint32_t s) { seed_ = s; }

  private:
    uint32_t seed_;
};

}  // namespace plat
