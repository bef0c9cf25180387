// The main window's size and state: what FormResize asks of the display, in which order, and
// the picture in a client area bigger than 632 x 453 (the offscreen platform's screen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "platform/file_read.h"
#include "support/fake_host.h"
#include "ui/form1.h"

namespace {

using orvui::TForm1;

struct Request {
    int w, h;
    QSize windowSize;  // the window's size when it was asked
    bool operator==(const Request&) const = default;
};

class WindowSizeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<TForm1>(orvui::Options{},
                                        std::string(ORVALIS_BINARY_DIR) + "/orvalis");
        form->GameObject().IniPath = settings.Root() + "orvalis.INI";
        form->SetDisplayMode = [this](int32_t w, int32_t h) {
            requests.push_back({w, h, form->size()});
            return true;
        };
        ASSERT_TRUE(form->Create());
        screen = QGuiApplication::primaryScreen()->geometry().size();
        form->Timer1.stop();
        form->show();
        QApplication::processEvents();
    }
    // What was asked since the last look, once the window has settled.
    std::vector<Request> Take() {
        QTest::qWait(80);
        auto r = requests;
        requests.clear();
        return r;
    }
    bool IsStartMode(const Request& r) const {
        return r.w == screen.width() && r.h == screen.height();
    }
    orvtest::DataFolderCopy settings;
    std::unique_ptr<TForm1> form;
    std::vector<Request> requests;
    QSize screen;
};

TEST_F(WindowSizeTest, SavedScreenSizeIsTheScreenAtWindowCreation) {
    EXPECT_EQ(form->SavedScreenWidth, screen.width());
    EXPECT_EQ(form->SavedScreenHeight, screen.height());
    // Showing the normal window asks for the mode the display has: nothing changes.
    for (const Request& r : Take()) {
        EXPECT_TRUE(IsStartMode(r));
    }
}

TEST_F(WindowSizeTest, NormalWindowAsksForTheStartModeFirstThenTakesItsSizeBack) {
    Take();
    form->resize(700, 500);  // a drag on the frame
    const auto asked = Take();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), (Request{screen.width(), screen.height(), QSize(700, 500)}));
    for (const Request& r : asked) {
        EXPECT_TRUE(IsStartMode(r));  // the run the resize raises repeats it, nothing else
    }
    EXPECT_EQ(form->size(), QSize(632, 453));
}

TEST_F(WindowSizeTest, MaximiseMinimiseAndRestoreAskForTheirModes) {
    Take();
    form->showMaximized();
    auto asked = Take();
    ASSERT_FALSE(asked.empty());
    for (const Request& r : asked) {
        EXPECT_EQ(std::make_pair(r.w, r.h), std::make_pair(640, 480));
    }
    form->showMinimized();
    EXPECT_TRUE(Take().empty()) << "minimised: nothing";
    form->setWindowState(Qt::WindowMaximized);
    asked = Take();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(std::make_pair(asked.back().w, asked.back().h), std::make_pair(640, 480));
    form->showNormal();
    asked = Take();
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(IsStartMode(asked.front()));
    EXPECT_EQ(form->size(), QSize(632, 453));
}

TEST_F(WindowSizeTest, ClosingAMaximisedWindowPutsItBackToNormalAfterTheSettings) {
    form->showMaximized();
    Take();
    const std::string ini = settings.Root() + "orvalis.INI";
    std::vector<bool> settingsThere;
    form->SetDisplayMode = [&](int32_t w, int32_t h) {
        requests.push_back({w, h, form->size()});
        settingsThere.push_back(plat::IsRegularFile(ini));
        return true;
    };
    form->CloseNow();
    const auto asked = Take();
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(IsStartMode(asked.front()));
    EXPECT_TRUE(settingsThere.front()) << "the settings are written first";
    EXPECT_FALSE(form->windowState() & Qt::WindowMaximized);
}

TEST_F(WindowSizeTest, BiggerClientAreaShowsThePictureCentredOnBlack) {
    form->setWindowState(Qt::WindowFullScreen);  // a window manager's full screen
    QApplication::processEvents();
    ASSERT_EQ(form->size(), screen);
    ASSERT_LT(screen.width(), 2 * 632) << "1x fits, 2x does not";
    EXPECT_TRUE(Take().empty()) << "full screen leaves the display alone";
    form->RunTick();
    const QImage picture = form->ClientPicture();
    ASSERT_EQ(picture.size(), QSize(632, 453));
    const QImage shown = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), screen);
    const int x = (screen.width() - 632) / 2;
    const int y = (screen.height() - 453) / 2;
    EXPECT_EQ(shown.copy(x, y, 632, 453), picture);
    EXPECT_EQ(shown.pixel(x - 1, y + 200) & 0xFFFFFF, 0u);
    EXPECT_EQ(shown.pixel(x + 300, y - 1) & 0xFFFFFF, 0u);
    EXPECT_EQ(shown.pixel(x + 632, y + 453) & 0xFFFFFF, 0u);
    EXPECT_EQ(picture.pixelColor(600, 260), QColor(0, 0, 128)) << "the panels are in the picture";

    QPoint p;
    EXPECT_TRUE(form->PictureAt(QPointF(x + 300.5, y + 200.5), &p));
    EXPECT_EQ(p, QPoint(300, 200));
    EXPECT_FALSE(form->PictureAt(QPointF(10, 10), &p));
    EXPECT_EQ(p, QPoint(0, 0));
}

TEST_F(WindowSizeTest, DoubleClickOnTheBlackAroundThePictureStillOpensTheOptions) {
    form->setWindowState(Qt::WindowFullScreen);
    QApplication::processEvents();
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    QTest::mouseDClick(form.get(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(opened);
}

}  // namespace
