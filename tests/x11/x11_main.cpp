// Tests on a real X server: this binary starts its own Xvfb with openbox and runs Qt on it (xcb),
// so what the program draws must really reach the server to be seen.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/pinned_locale.h"
#include "support/temp_folder.h"
#include "support/x_server.h"
#include "x11/screen.h"

namespace orvtest {

namespace {
std::string display;
std::string serverError = "the X server was not started";
}  // namespace

const std::string& TestDisplay() {
    return display;
}

const std::string& XServerError() {
    return serverError;
}

QImage GrabScreen(int x, int y, int width, int height) {
    const ScreenShot shot = GrabRoot(display);
    QImage out(width, height, QImage::Format_RGB32);
    out.fill(Qt::black);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            if (x + col >= 0 && x + col < shot.width && y + row >= 0 && y + row < shot.height) {
                out.setPixel(col, row, 0xFF000000u | shot.At(x + col, y + row));
            }
        }
    }
    return out;
}

}  // namespace orvtest

int main(int argc, char** argv) {
    orvtest::PinLocale();
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (at build time) needs no server.
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    orvtest::UsePrivateRuntimeDir();
    std::string error;
    std::unique_ptr<orvtest::XServer> server = orvtest::XServer::StartXvfb(&error);
    if (!server || !server->StartWindowManager(&error)) {
        std::fprintf(stderr, "cannot start an X server with a window manager for the tests: %s\n",
                     error.c_str());
        return 1;
    }
    orvtest::display = server->Display();
    orvtest::serverError.clear();
    setenv("DISPLAY", orvtest::display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int status = 1;
    {
        QApplication app(argc, argv);
        status = RUN_ALL_TESTS();
    }
    return status;
}
