#pragma once
// Game controllers. The first pad plugged in (before start or while the game runs) is used;
// when it is unplugged the next one present takes over. Its controls hold game keys down in a
// latch of their own, which the game samples exactly like the keyboard, so a short press between
// two ticks is still seen once and a recording holds the key a control stands for. Controls
// that stand for a released-key command are reported when they come up.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/key_latch.h"

namespace plat {

// The controls of the standard pad layout that a game can bind, the left stick as four
// directions.
enum class PadControl : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    StickLeft,
    StickRight,
    StickUp,
    StickDown,
    Count
};

constexpr int PadControlCount = static_cast<int>(PadControl::Count);

// The game key each control holds down while it is down (none for a command control).
using PadLayout = std::array<std::optional<Key>, PadControlCount>;

// How far the stick must go (of 32767) to count as a direction, and how far back to let go:
// the gap keeps a stick resting near the edge from flickering.
constexpr int StickPressAt = 16000;
constexpr int StickReleaseBelow = 12000;

// The shake on a hit: the strong (low-frequency) and the weak (high-frequency) motor's strength
// of 0xFFFF, and how long it lasts.
constexpr int RumbleStrong = 0x6000;
constexpr int RumbleWeak = 0xA000;
constexpr int RumbleMs = 150;

// The name of the player's own mapping file, as SDL's community database names it.
constexpr const char* PadMappingsFile = "gamecontrollerdb.txt";

class Gamepad final : public KeySource {
  public:
    // userMappings: the player's own file of mappings for pads SDL does not know, in SDL's
    // gamecontrollerdb.txt format (a line per pad, by its GUID); empty or absent for none.
    explicit Gamepad(const PadLayout& layout, const std::string& userMappings = {});
    ~Gamepad() override;
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Handles every controller event since the previous call (plugging, unplugging, buttons,
    // stick) and returns the controls that came up meanwhile, in order, and those that went down
    // into pressed when given. Call it on the thread that created the pad, once per tick.
    std::vector<PadControl> Pump(std::vector<PadControl>* pressed = nullptr);
    bool KeyState(Key k) override;
    bool Down(PadControl control) const;  // held now, as of the last Pump
    // Rebinds the controls; a control held meanwhile holds its new key.
    void SetLayout(const PadLayout& layout);
    // Lets go of every key, e.g. when the window loses the focus.
    void ReleaseAll();

    bool Available() const;  // the controller support of the system started
    bool Connected() const;
    std::string Name() const;  // of the pad in use, empty without one
    std::string Guid() const;
    // A short shake of the pad in use, where it has the motors; nothing otherwise.
    void Rumble();  // of the pad in use, as the mapping files name it
    // What was wrong with the user's mapping file (unreadable, lines that are no mapping);
    // empty when it was fine or absent. Its good lines are used all the same.
    const std::string& MappingsProblem() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
