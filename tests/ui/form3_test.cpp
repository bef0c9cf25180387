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

namespace {

using orvui::TForm3;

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

}  // namespace
