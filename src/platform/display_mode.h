#pragma once
// The primary display's resolution: read it, and switch it for a full-screen window.
//
// On X11 this goes through XRandR on the primary output. Everywhere else (a Wayland session,
// XWayland, the offscreen platform, a server without XRandR) the size is what the window system
// reports and a switch is refused, so the window is maximised at the resolution the desktop has.
//
// A switch is temporary and never outlives the program: before the first change away from the
// resolution the program started with, a small guard process is started that holds what is
// needed to switch back. When the program is gone (a normal end, a crash, SIGKILL) the guard
// puts the start-up mode back if the display is still at the mode the program set. The guard is
// the program's own executable started again: main() must call RunDisplayGuardIfAsked() first
// thing; a program that never calls it cannot switch the display at all.

#include <cstdint>

namespace plat {

struct DisplaySize {
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const DisplaySize&) const = default;
};

// The primary display's size in device pixels; {0, 0} when there is no display at all.
DisplaySize PrimaryDisplaySize();

// Sets the primary display to a mode of exactly width x height. The change is tested first: no
// such mode on the primary output, a screen size the server does not allow, a refusal while
// applying, no guard process, or no XRandR at all: nothing changes and the result is false.
// Asking for the size the display already has changes nothing and gives true.
bool SetDisplayMode(int32_t width, int32_t height);

// When this process was started as the display guard, runs the guard and gives its exit status;
// otherwise gives -1 at once (and from then on this process may switch the display).
int RunDisplayGuardIfAsked(int argc, char** argv);

}  // namespace plat
