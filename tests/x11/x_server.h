#pragma once
// A private X server (Xvfb) for tests that must see what really reaches a screen, and a second
// connection to it that reads the screen as any other client would.

#include <QImage>
#include <string>

namespace orvtest {

// Starts Xvfb on a free display and points DISPLAY at it. False, with the reason, when it cannot.
bool StartXServer(std::string* error);
// Runs openbox on it: windows are then mapped by a window manager, as on a desktop.
bool StartWindowManager(std::string* error);
void StopXServer();
// Why the server is not there ("" when it runs).
const std::string& XServerError();

// The screen's pixels in rect, read over a connection of its own: only what the program has
// actually sent to the server shows, not what it still holds back.
QImage GrabScreen(int x, int y, int width, int height);

}  // namespace orvtest
