#pragma once
// X servers started by the tests themselves (CI has no display): Xorg with the dummy video driver,
// whose resolution can be switched, and Xvfb, which has one mode only; openbox on top. Plus what
// a test does to windows there, through Xlib, as a window manager's user would.

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace orvtest {

class XServer {
  public:
    // Xorg, dummy driver, 1024 x 768 at start and a 640 x 480 mode to switch to.
    static std::unique_ptr<XServer> StartXorgDummy(std::string* error);
    // Xvfb with one 1280 x 1024 screen.
    static std::unique_ptr<XServer> StartXvfb(std::string* error);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& Display() const { return display_; }
    // Starts openbox and waits until it manages the screen.
    bool StartWindowManager(std::string* error);

  private:
    XServer() = default;
    static std::unique_ptr<XServer> Start(const std::vector<std::string>& command,
                                          const std::string& name, std::string* error);
    std::unique_ptr<TempFolder> folder_;  // the server's configuration and logs
    std::string dir_;
    std::string display_;
    std::string logPath_;
    pid_t server_ = -1;
    pid_t windowManager_ = -1;
};

// What a test sees and does on a display (each call opens its own connection).
struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};
struct ScreenShot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

std::pair<int, int> ScreenSize(const std::string& display);
// The managed window of process pid with this title; 0 when there is none (yet).
unsigned long FindClientWindow(const std::string& display, pid_t pid, const std::string& title);
// Client area on the root window.
std::optional<WindowGeometry> ClientGeometry(const std::string& display, unsigned long window);
// _NET_WM_STATE atoms' short names: "MAXIMIZED_VERT", "HIDDEN", ...
std::vector<std::string> WindowStates(const std::string& display, unsigned long window);
bool IsMaximized(const std::string& display, unsigned long window);
bool IsMinimized(const std::string& display, unsigned long window);
// _NET_WM_ALLOWED_ACTIONS short names, as the window manager sets them: "MAXIMIZE_HORZ", ...
std::vector<std::string> AllowedActions(const std::string& display, unsigned long window);
// As a pager or the window manager's buttons would ask.
void RequestMaximized(const std::string& display, unsigned long window, bool maximized);
void RequestMinimize(const std::string& display, unsigned long window);
void RequestActivate(const std::string& display, unsigned long window);
// The close button of the window's frame.
void RequestClose(const std::string& display, unsigned long window);
ScreenShot GrabRoot(const std::string& display);

// Polls until ready() holds or timeoutMs passes; gives ready()'s last answer.
template <typename F>
bool WaitFor(F ready, int timeoutMs = 5000);
void SleepMs(int ms);

template <typename F>
bool WaitFor(F ready, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (ready()) {
            return true;
        }
        SleepMs(50);
    }
    return ready();
}

}  // namespace orvtest
