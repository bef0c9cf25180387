#pragma once
// Another X client on the test display, and what a taskbar reads of a window: plain C++ over
// Xlib, so test files that include Qt never see Xlib's macros.

#include <memory>
#include <set>
#include <string>

namespace orvtest {

// A plain window of a client of its own, which the window manager can give the focus to.
class OtherClientWindow {
  public:
    explicit OtherClientWindow(const std::string& display);
    ~OtherClientWindow();
    OtherClientWindow(const OtherClientWindow&) = delete;
    OtherClientWindow& operator=(const OtherClientWindow&) = delete;
    unsigned long Window() const { return window_; }

  private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
};

// The square sizes in a window's _NET_WM_ICON.
std::set<int> WindowIconSizes(const std::string& display, unsigned long window);

}  // namespace orvtest
