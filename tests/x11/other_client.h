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
// A window's _NET_WM_NAME (UTF-8), the caption a window manager shows.
std::string WindowNetName(const std::string& display, unsigned long window);

// A keyboard on the server (XTEST): keys go to whichever window has the focus, and a held key
// repeats as the server's auto-repeat makes it (switched on here).
class FakeKeyboard {
  public:
    explicit FakeKeyboard(const std::string& display);
    ~FakeKeyboard();  // lets go of every key still held
    FakeKeyboard(const FakeKeyboard&) = delete;
    FakeKeyboard& operator=(const FakeKeyboard&) = delete;
    bool Available() const { return display_ != nullptr; }
    // Key names as X spells them: "Return", "KP_Enter", "Escape", "a", "Left".
    void Press(const std::string& keysym);
    void Release(const std::string& keysym);
    void Tap(const std::string& keysym);

  private:
    void* display_ = nullptr;
    void Send(const std::string& keysym, bool down);
    std::set<unsigned> held_;
};

}  // namespace orvtest
