// The name-entry dialog: its layout, the OK button's rule and what closing it returns.
#include "ui/form3.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "ui/letter_picker.h"

namespace {

using orvui::TForm3;
using plat::PadControl;

// Runs action on the dialog once it is up.
void WhenShown(TForm3& form, std::function<void(TForm3&)> action) {
    QTimer::singleShot(0, [&form, action] {
        ASSERT_EQ(QApplication::activeModalWidget(), &form);
        action(form);
    });
}

TEST(Form3, LayoutAsDesigned) {
    TForm3 form;
    EXPECT_EQ(form.windowTitle(), "NameEntry");
    EXPECT_EQ(form.size(), QSize(189, 56));
    EXPECT_EQ(form.Panel1->geometry(), QRect(11, 4, 105, 17));
    EXPECT_EQ(form.Panel1->text(), "Name Entry");
    EXPECT_EQ(form.Edit1->geometry(), QRect(16, 24, 97, 27));
    EXPECT_EQ(form.Edit1->maxLength(), 6);
    EXPECT_EQ(form.Button1->geometry(), QRect(120, 24, 65, 25));
    EXPECT_EQ(form.Button1->text(), "OK");
    EXPECT_TRUE(form.Button1->isDefault());
    EXPECT_FALSE(form.Button1->isEnabled());
    EXPECT_TRUE(form.Button1->font().bold());
    EXPECT_EQ(form.Button1->font().pixelSize(), 16);
    EXPECT_EQ(form.Edit1->font().pixelSize(), 19);
    EXPECT_EQ(form.Panel1->font().pixelSize(), 16);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(form.Picker->isHidden());
}

TEST(Form3, OkByEnterReturnsTheTypedText) {
    TForm3 form;
    bool enabledBefore = true;
    QString caption;
    WhenShown(form, [&](TForm3& f) {
        enabledBefore = f.Button1->isEnabled();
        caption = f.Panel1->text();
        QTest::keyClicks(f.Edit1, "ACE PILOT");  // cut at six characters
        QTest::keyClick(f.Edit1, Qt::Key_Return);
    });
    EXPECT_EQ(form.AskName("Rank In 3"), "ACE PI");
    EXPECT_FALSE(enabledBefore);
    EXPECT_EQ(caption, "Rank In 3");
}

TEST(Form3, CloseBoxReturnsTheTextAndAReaskKeepsOkEnabled) {
    TForm3 form;
    WhenShown(form, [](TForm3& f) {
        QTest::keyClicks(f.Edit1, "AB");
        f.Edit1->clear();  // deleted again: OK stays enabled
        f.close();
    });
    EXPECT_EQ(form.AskName("Rank In 1"), "");
    bool enabledOnReask = false;
    WhenShown(form, [&](TForm3& f) {
        enabledOnReask = f.Button1->isEnabled();
        QTest::keyClicks(f.Edit1, "Z");
        f.close();
    });
    EXPECT_EQ(form.AskName("Rank In 1"), "Z");
    EXPECT_TRUE(enabledOnReask);

    // The next entry starts with the field emptied; emptying the previous name counts as a
    // change, so OK starts enabled from the second entry of a run on.
    bool enabledOnNewEntry = false;
    QString textOnNewEntry = "x";
    WhenShown(form, [&](TForm3& f) {
        enabledOnNewEntry = f.Button1->isEnabled();
        textOnNewEntry = f.Edit1->text();
        QTest::keyClicks(f.Edit1, "Q");
        f.Button1->click();
    });
    EXPECT_EQ(form.AskName("Rank In 4"), "Q");
    EXPECT_TRUE(enabledOnNewEntry);
    EXPECT_EQ(textOnNewEntry, "");
}

TEST(Form3, OkIsDisabledOnlyWhileTheFieldWasNeverChanged) {
    struct Case {
        QString before;  // the field's text when the new entry begins
        bool enabled;
    };
    const Case cases[] = {{"", false}, {"ACE", true}, {" ", true}};
    for (const Case& c : cases) {
        TForm3 form;
        form.Edit1->setText(c.before);
        form.Button1->setEnabled(false);
        form.Prepare("Rank In 2");
        EXPECT_EQ(form.Button1->isEnabled(), c.enabled) << c.before.toStdString();
        EXPECT_EQ(form.Edit1->text(), "");
    }
}

TEST(Form3, TheInputMethodStartsClosedButCanBeOpened) {
    TForm3 form;
    // Japanese names need the input method: it must not be switched off for the field.
    EXPECT_TRUE(form.Edit1->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(form.Edit1->inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_TRUE(form.Edit1->inputMethodHints() & Qt::ImhPreferLatin);
    WhenShown(form, [](TForm3& f) {
        QInputMethodEvent commit;
        commit.setCommitString("たろう");
        QApplication::sendEvent(f.Edit1, &commit);
        f.Button1->click();
    });
    EXPECT_EQ(form.AskName("Rank In 1"), "たろう");
}

TEST(Form3, ControlCharactersNeverGetIntoTheName) {
    TForm3 form;
    WhenShown(form, [](TForm3& f) {
        f.Edit1->insert("Z\n[Ra");  // as a paste arrives
        f.Button1->click();
    });
    EXPECT_EQ(form.AskName("Rank In 1"), "Z[Ra");
}

// The picker's grid, as a player sees it:
//   A B C D E F G H I J K L M
//   N O P Q R S T U V W X Y Z
//   a b c d e f g h i j k l m
//   n o p q r s t u v w x y z
//   0 1 2 3 4 5 6 7 8 9 . - !
//   ? & [Space] [ Del ] [ OK  ]
TEST(Form3, PadSequencesEnterTheName) {
    constexpr PadControl U = PadControl::DpadUp, D = PadControl::DpadDown, L = PadControl::DpadLeft,
                         R = PadControl::DpadRight, A = PadControl::A, B = PadControl::B;
    struct Case {
        const char* what;
        std::vector<PadControl> presses;
        QString text;
    };
    const Case cases[] = {
        {"starts on A", {A}, "A"},
        {"right and down", {R, R, D, A}, "P"},
        {"left wraps to the row's end", {L, A}, "M"},
        {"right wraps to the row's start", {L, R, A}, "A"},
        {"up wraps to the bottom row", {U, A}, "?"},
        {"down wraps to the top row", {U, D, A}, "A"},
        {"the lower case and the digits", {D, D, R, A, D, D, A}, "b1"},
        {"a wide cell is one step", {U, R, R, R, L, A}, " "},
        {"left wraps through the wide cells", {U, L, L, L, L, A}, "&"},
        {"up and down keep the column across wide cells", {L, L, D, D, D, D, D, U, A}, "-"},
        {"a long row onto a wide cell", {R, R, R, R, R, R, R, U, A, U, A}, "7"},
        {"the Del cell deletes", {A, A, U, R, R, R, A}, "A"},
        {"B deletes the last character", {A, R, A, B}, "A"},
        {"B on an empty field", {B, B, A}, "A"},
        {"six at most", {A, R, A, R, A, R, A, R, A, R, A, R, A}, "ABCDEF"},
        {"a seventh after a delete", {A, A, A, A, A, A, R, A, B, R, A}, "AAAAAC"},
    };
    for (const Case& c : cases) {
        TForm3 form;
        form.ShowPicker(true);
        form.Prepare("Rank In 1");
        for (PadControl p : c.presses) {
            EXPECT_TRUE(form.PadPressed(p)) << c.what;
        }
        EXPECT_EQ(form.Edit1->text(), c.text) << c.what;
        EXPECT_EQ(form.result(), QDialog::Rejected) << c.what;
    }

    TForm3 form;
    form.ShowPicker(true);
    for (PadControl p : {PadControl::X, PadControl::Y, PadControl::Back, PadControl::LeftShoulder,
                         PadControl::RightShoulder}) {
        EXPECT_FALSE(form.PadPressed(p)) << static_cast<int>(p);
    }
    EXPECT_EQ(form.Edit1->text(), "");
}

TEST(Form3, StartAndTheOkCellConfirmAsOkDoes) {
    TForm3 form;
    form.ShowPicker(true);
    bool openAfterEarlyStart = false;
    QString okLabel;
    WhenShown(form, [&](TForm3& f) {
        f.PadPressed(PadControl::Start);  // OK is still disabled: nothing typed yet
        openAfterEarlyStart = f.isVisible();
        f.PadPressed(PadControl::DpadRight);
        f.PadPressed(PadControl::A);
        f.PadPressed(PadControl::Start);
    });
    EXPECT_EQ(form.AskName("Rank In 2"), "B");
    EXPECT_TRUE(openAfterEarlyStart);

    // A new entry starts on A again; the OK cell closes the dialog too.
    WhenShown(form, [&](TForm3& f) {
        f.PadPressed(PadControl::A);
        f.PadPressed(PadControl::DpadUp);
        f.PadPressed(PadControl::DpadLeft);
        okLabel = f.Picker->CurrentLabel();
        f.PadPressed(PadControl::A);
    });
    EXPECT_EQ(form.AskName("Rank In 3"), "A");
    EXPECT_EQ(okLabel, "OK");
}

TEST(Form3, KeyboardAndMouseStillWorkBesideThePicker) {
    TForm3 form;
    form.ShowPicker(true);
    QWidget* focusAfterClick = nullptr;
    WhenShown(form, [&](TForm3& f) {
        QTest::keyClicks(f.Edit1, "Ax");
        QTest::keyClick(f.Edit1, Qt::Key_Left);
        // The pad and the mouse add at the cursor, as typing does.
        f.PadPressed(PadControl::DpadDown);
        f.PadPressed(PadControl::A);
        QTest::mouseClick(f.Picker, Qt::LeftButton, {}, f.Picker->CellRect("7").center());
        focusAfterClick = f.focusWidget();
        QTest::keyClick(f.Edit1, Qt::Key_Escape);  // still does nothing
        QTest::keyClicks(f.Edit1, "q");
        QTest::mouseClick(f.Picker, Qt::LeftButton, {}, f.Picker->CellRect("Del").center());
        QTest::keyClick(f.Edit1, Qt::Key_Return);
    });
    EXPECT_EQ(form.AskName("Rank In 1"), "AN7x");
    EXPECT_EQ(focusAfterClick, form.Edit1);
    // The click moved the highlight too: the pad goes on from there.
    EXPECT_EQ(form.Picker->CurrentLabel(), "Del");
}

TEST(Form3, HiddenPickerLeavesTheDialogAsItWas) {
    TForm3 form;
    form.ShowPicker(true);
    const QRect picker = form.Picker->geometry();
    EXPECT_EQ(form.width(), 189);
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_GE(picker.top(), form.Edit1->geometry().bottom() + 1);
    EXPECT_TRUE(form.rect().contains(picker));
    EXPECT_GE(picker.left(), 0);
    EXPECT_EQ(form.Edit1->geometry(), QRect(16, 24, 97, 27));
    EXPECT_EQ(form.Button1->geometry(), QRect(120, 24, 65, 25));

    form.ShowPicker(false);
    EXPECT_EQ(form.size(), QSize(189, 56));
    EXPECT_EQ(form.minimumSize(), QSize(189, 56));
    EXPECT_EQ(form.maximumSize(), QSize(189, 56));
    EXPECT_EQ(form.Panel1->geometry(), QRect(11, 4, 105, 17));
    EXPECT_EQ(form.Edit1->geometry(), QRect(16, 24, 97, 27));
    EXPECT_EQ(form.Button1->geometry(), QRect(120, 24, 65, 25));
    EXPECT_TRUE(form.Picker->isHidden());
    form.Edit1->setText("AB");
    for (int c = 0; c < plat::PadControlCount; ++c) {
        EXPECT_FALSE(form.PadPressed(static_cast<PadControl>(c))) << c;
    }
    EXPECT_EQ(form.Edit1->text(), "AB");
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

}  // namespace
