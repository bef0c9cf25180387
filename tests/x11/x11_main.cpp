// Tests on a real X server: this binary starts its own Xvfb and runs Qt on it (xcb), so what the
// program draws must really reach the server to be seen.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <string>

#include "x11/x_server.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (at build time) needs no server.
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    std::string error;
    if (!orvtest::StartXServer(&error) || !orvtest::StartWindowManager(&error)) {
        orvtest::StopXServer();
        std::fprintf(stderr, "cannot start an X server for the tests: %s\n", error.c_str());
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int status = 1;
    {
        QApplication app(argc, argv);
        status = RUN_ALL_TESTS();
    }
    orvtest::StopXServer();
    return status;
}
