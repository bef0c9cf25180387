#pragma once
// The X server this binary runs on (started by its main), and the screen as another client sees
// it: only what the program has actually sent to the server shows, not what it still holds back.

#include <QImage>
#include <string>

namespace orvtest {

// The display the tests run on; empty, with the reason in XServerError(), when there is none.
const std::string& TestDisplay();
const std::string& XServerError();

// The screen's pixels in rect, read over a connection of its own.
QImage GrabScreen(int x, int y, int width, int height);

}  // namespace orvtest
