// Tests run headless: Qt on its offscreen platform, SDL on its dummy audio driver, the texts as
// designed.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "support/pinned_locale.h"
#include "support/temp_folder.h"

int main(int argc, char** argv) {
    orvtest::UsePrivateRuntimeDir();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    orvtest::PinLocale();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
