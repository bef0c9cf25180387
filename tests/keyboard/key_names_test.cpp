// The keys' names as the player's keyboard prints them: read from the layout in force, afresh
// at each opening of the options dialog, on the key page and the page on how to play.
#include "platform/key_names.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>

#include "game/controls.h"
#include "keyboard/layout.h"
#include "ui/form4.h"

namespace {

TEST(KeyNames, AFrenchLayoutNamesTheKeysByWhatTheyType) {
    ASSERT_TRUE(orvtest::SetLayout("fr"));
    const plat::KeyboardLayout layout;
    struct Case {
        orv::KeyCode code;
        const char* name;
    };
    const Case cases[] = {
        {58, ","},  // a US keyboard's M
        {47, "M"},  // its semicolon
        {24, "A"},  // its Q
        {38, "Q"},  // its A
        {52, "W"},  // its Z
        {53, "X"},  // the same as on a US keyboard
        {10, "&"},  // the digits' row types its other half without Shift
        {34, "^"},  // a dead key prints its accent
        {36, ""},   // Return: keys that type no character keep the built-in names
        {65, ""},   // the space bar
        {113, ""},  // Left
        {87, ""},   // KP 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout.Name(c.code), c.name) << "key code " << c.code;
    }
    ASSERT_TRUE(orvtest::SetLayout("us"));
    EXPECT_EQ(plat::KeyboardLayout().Name(58), "M");
    EXPECT_EQ(plat::KeyboardLayout().Name(47), ";");
}

// What the options dialog shows on the key page and the page on how to play.
struct Shown {
    QString lasersFirst;
    QString missilesSecond;
    QString howToLasers;
};
Shown OpenOptions() {
    orvui::TForm4 form;
    Shown shown;
    QTimer::singleShot(0, &form, [&] {
        const int lasers = static_cast<int>(orv::Action::Lasers);
        const int missiles = static_cast<int>(orv::Action::Missiles);
        form.PageControl1->setCurrentWidget(form.TabSheet3);
        shown.lasersFirst = form.KeyTable->item(lasers, 0)->text();
        shown.missilesSecond = form.KeyTable->item(missiles, 1)->text();
        shown.howToLasers = form.Memo1->document()->findBlockByNumber(7).text();
        form.Button2->click();
    });
    orv::OptionsDialogState state;
    form.Execute(state);
    return shown;
}

TEST(KeyNames, TheKeyPageShowsTheLayoutInForceAtEachOpening) {
    ASSERT_TRUE(orvtest::SetLayout("fr"));
    Shown fr = OpenOptions();
    EXPECT_EQ(fr.lasersFirst, ",");
    EXPECT_EQ(fr.missilesSecond, "W");
    EXPECT_EQ(fr.howToLasers, "  レーザー発射： [,] ｏｒ [Ｘ]");
    ASSERT_TRUE(orvtest::SetLayout("us"));
    Shown us = OpenOptions();
    EXPECT_EQ(us.lasersFirst, "M");
    EXPECT_EQ(us.missilesSecond, "Z");
    EXPECT_EQ(us.howToLasers, "  レーザー発射： [Ｍ] ｏｒ [Ｘ]");
}

}  // namespace
