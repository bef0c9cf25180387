// The key names on a keyboard of another layout. Xvfb keeps its US keymap whatever setxkbmap
// asks, so this binary starts Xorg with the dummy video driver, which takes the layout, and
// runs Qt on it (xcb).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "keyboard/layout.h"
#include "support/temp_folder.h"
#include "support/x_server.h"

namespace orvtest {

namespace {
std::string display;
}  // namespace

bool SetLayout(const std::string& layout) {
    const std::string command = "setxkbmap -display '" + display + "' " + layout;
    return std::system(command.c_str()) == 0;
}

}  // namespace orvtest

int main(int argc, char** argv) {
    orvtest::UsePrivateRuntimeDir();
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (at build time) needs no server.
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    std::string error;
    std::unique_ptr<orvtest::XServer> server = orvtest::XServer::StartXorgDummy(&error);
    if (!server) {
        std::fprintf(stderr, "cannot start Xorg with the dummy driver for the tests: %s\n",
                     error.c_str());
        return 1;
    }
    orvtest::display = server->Display();
    setenv("DISPLAY", orvtest::display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
