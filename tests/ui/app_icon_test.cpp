// The window's icon is built into the program, in every size the desktop icon ships in.
#include "ui/app_icon.h"

#include <gtest/gtest.h>

namespace {

TEST(AppIcon, CarriesEveryHicolorSize) {
    const QIcon icon = orvui::AppIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
}

}  // namespace
