#pragma once
// Inside the platform layer only: the primary output of an X server through XRandR 1.3.
// Used by the display-mode switch and by its guard process (which has no Qt).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace plat::randr {

struct Mode {
    int32_t Width = 0;  // as seen on the screen (rotation applied)
    int32_t Height = 0;
    uint64_t Id = 0;  // the server's mode id; 0 when unknown
};

// A switch that passed the test: the mode to set and the screen size it gives.
struct Target {
    Mode To;
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
    bool Unchanged = false;  // the output shows that mode already
};

class Session {
  public:
    // Opens the display by name (empty: $DISPLAY). Not Ok() without XRandR 1.3, under XWayland
    // (whose modes are not the monitor's), or without a connected output that shows a picture.
    explicit Session(const std::string& displayName);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool Ok() const;
    // The mode the primary output shows now.
    std::optional<Mode> Current() const;
    // Tests a switch of the primary output to a mode of exactly width x height without changing
    // anything. Among several such modes: the one shown now, else `preferred`, else the
    // output's own order (preferred modes first).
    std::optional<Target> Test(int32_t width, int32_t height, uint64_t preferred) const;
    // Applies a tested switch; false when the server refused it, and then nothing is changed.
    bool Apply(const Target& target);

    // What a program that switched the display leaves on the server for others started
    // meanwhile: the mode the desktop really had, and the mode the program set. A second
    // program that finds the display at `Shown` takes `Start` for the mode to go back to.
    struct Handover {
        Mode Start;
        int32_t ShownWidth = 0;
        int32_t ShownHeight = 0;
    };
    std::optional<Handover> ReadHandover() const;
    void WriteHandover(const Handover& handover);
    void ClearHandover();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat::randr
