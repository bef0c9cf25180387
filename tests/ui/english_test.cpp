// The window under an English locale, as a player who reads no Japanese meets it: the options
// dialog on each of its pages, the pop-up menu and the quit question speak English, and every
// text of the dialog is measured inside the place the toolkit draws it in. The language chosen
// in the dialog is kept and takes over at once.
//
// ORVALIS_DIALOG_PICTURES=<folder> saves a picture of each page there, to look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/language.h"
#include "support/fake_host.h"
#include "ui/form1.h"
#include "ui/form4.h"

namespace {

using orvui::TForm1;
using orvui::TForm4;

// Kana, kanji and full-width forms.
bool HasJapanese(const QString& text) {
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3000}-\\x{30FF}\\x{4E00}-\\x{9FFF}\\x{FF01}-\\x{FF9F}]"));
    return text.contains(japanese);
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Where the toolkit draws a check box's or a button's caption.
QRect CaptionRect(QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool box = qobject_cast<QCheckBox*>(button) != nullptr ||
                     qobject_cast<QRadioButton*>(button) != nullptr;
    if (box) {
        const QStyle::SubElement label = qobject_cast<QCheckBox*>(button) != nullptr
                                             ? QStyle::SE_CheckBoxContents
                                             : QStyle::SE_RadioButtonContents;
        return button->style()->subElementRect(label, &option, button);
    }
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

// What a player reads in the dialog now, each text with the width it has to stand in; a text
// wider than that runs past its place.
struct Text {
    QString where;
    QString text;
    int width;
    int room;
};

std::vector<Text> TextsOf(TForm4& dialog) {
    std::vector<Text> texts;
    const auto add = [&](const QString& where, const QString& text, const QFontMetrics& metrics,
                         int room) {
        texts.push_back({where, text, metrics.horizontalAdvance(text), room});
    };
    QTabBar* tabs = dialog.PageControl1->tabBar();
    for (int i = 0; i < tabs->count(); ++i) {
        add("tab", tabs->tabText(i), tabs->fontMetrics(), tabs->tabRect(i).width());
    }
    QWidget* page = dialog.PageControl1->currentWidget();
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
        add(b->objectName(), b->text(), b->fontMetrics(), CaptionRect(b).width());
    }
    for (QPushButton* b : {dialog.Button1, dialog.Button2}) {
        add(b->objectName(), b->text(), b->fontMetrics(), CaptionRect(b).width());
    }
    for (QGroupBox* g : page->findChildren<QGroupBox*>()) {
        add(g->objectName(), g->title(), g->fontMetrics(), g->width() - 12);
    }
    for (QComboBox* list : page->findChildren<QComboBox*>()) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        const int room =
            list->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
                .width();
        for (int i = 0; i < list->count(); ++i) {
            add("language item", list->itemText(i), list->fontMetrics(), room);
        }
    }
    for (QPlainTextEdit* memo : page->findChildren<QPlainTextEdit*>()) {
        const int room =
            memo->viewport()->width() - 2 * static_cast<int>(memo->document()->documentMargin());
        for (QTextBlock line = memo->document()->begin(); line.isValid(); line = line.next()) {
            add("how to play", line.text(), memo->fontMetrics(), room);
        }
    }
    for (QTableWidget* table : page->findChildren<QTableWidget*>()) {
        // A header's section as wide as the style wants it for the text.
        const auto section = [](QHeaderView* header, const QString& text) {
            QStyleOptionHeader option;
            option.initFrom(header);
            option.text = text;
            return header->style()
                ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header)
                .width();
        };
        // An item's text stands a focus frame's margin and a pixel inside its cell, each side.
        const int inside =
            2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString line = table->verticalHeaderItem(row)->text();
            texts.push_back({"key page line", line, section(table->verticalHeader(), line),
                             table->verticalHeader()->width()});
            for (int column = 0; column < table->columnCount(); ++column) {
                add("key cell", table->item(row, column)->text(), table->fontMetrics(),
                    table->columnWidth(column) - inside);
            }
        }
        for (int column = 0; column < table->columnCount(); ++column) {
            const QString head = table->horizontalHeaderItem(column)->text();
            texts.push_back({"key column", head, section(table->horizontalHeader(), head),
                             table->columnWidth(column)});
        }
    }
    for (QLabel* label : page->findChildren<QLabel*>()) {
        add(label->objectName(), label->text(), label->fontMetrics(), label->width());
    }
    return texts;
}

class EnglishWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        orvui::Options options;
        // As the window gets it from LANG=en_US.UTF-8.
        plat::LocaleEnvironment env;
        env.lang = "en_US.UTF-8";
        options.run.languages = plat::WantedLanguages(env);
        form = std::make_unique<TForm1>(options, std::string(ORVALIS_BINARY_DIR) + "/orvalis");
        form->GameObject().IniPath = settings.Root() + "orvalis.INI";
        ASSERT_TRUE(form->Create());
        form->Timer1.stop();  // the test drives the ticks
        form->show();
        form->RunTick();
    }
    QStringList MenuCaptions() {
        emit form->PopupMenu1->aboutToShow();
        QStringList captions;
        for (QAction* a : form->PopupMenu1->actions()) {
            captions << (a->isSeparator() ? "-" : a->text());
        }
        return captions;
    }
    orvtest::DataFolderCopy settings;
    std::unique_ptr<TForm1> form;
};

TEST_F(EnglishWindow, TheOptionsDialogSpeaksEnglishOnEveryPageAndEveryTextFits) {
    const char* pictures = std::getenv("ORVALIS_DIALOG_PICTURES");
    std::vector<Text> shown;
    QString title;
    QTimer::singleShot(0, form.get(), [&] {
        auto* dialog = form->findChild<TForm4*>();
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        for (int page = 0; page < dialog->PageControl1->count(); ++page) {
            dialog->PageControl1->setCurrentIndex(page);
            if (page == 2) {
                dialog->StartKeyCapture(0, 0);  // the line below the table says what to do
            }
            QApplication::processEvents();
            const std::vector<Text> texts = TextsOf(*dialog);
            shown.insert(shown.end(), texts.begin(), texts.end());
            // Nothing overlaps: a caption that grew stops before its neighbour.
            const QList<QWidget*> controls =
                dialog->PageControl1->currentWidget()->findChildren<QWidget*>(
                    QString(), Qt::FindDirectChildrenOnly);
            for (QWidget* a : controls) {
                for (QWidget* b : controls) {
                    if (a != b && a->isVisible() && b->isVisible()) {
                        EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                            << a->objectName().toStdString() << " and "
                            << b->objectName().toStdString();
                    }
                }
            }
            if (pictures != nullptr) {
                dialog->grab().save(QString("%1/options-%2.png").arg(pictures).arg(page));
            }
        }
        dialog->Button2->click();
    });
    form->GameObject().ShowOptions();

    EXPECT_EQ(title, "Option");
    QStringList all;
    for (const Text& t : shown) {
        all << t.text;
        EXPECT_LE(t.width, t.room)
            << t.where.toStdString() << ": \"" << t.text.toStdString() << "\" runs past its place";
        // The language that is its own name is the one Japanese word left.
        EXPECT_TRUE(!HasJapanese(t.text) || t.text == "日本語")
            << t.where.toStdString() << ": \"" << t.text.toStdString() << "\"";
    }
    for (const char* english : {"Settings",
                                "How to Play",
                                "Keys",
                                "Sound",
                                "Speed",
                                "Quite fast",
                                "Lite mode",
                                "Ranks in Japanese",
                                "Skip the story scenes",
                                "Show the speed meter",
                                "Defaults",
                                "Reset ranking",
                                "Language",
                                "Automatic",
                                "English",
                                "   Fire lasers: [M] or [X]",
                                "Fire missiles",
                                "Key 1",
                                "Pad",
                                "Shake the pad when hit",
                                "Default keys",
                                "Press the new key (Esc cancels)",
                                "OK",
                                "Cancel"}) {
        EXPECT_TRUE(all.contains(english)) << english;
    }
}

TEST_F(EnglishWindow, TheMenuAndTheQuitQuestionSpeakEnglish) {
    EXPECT_EQ(MenuCaptions(), (QStringList{"Options(O)", "-", "Pause(P)", "-", "Give Up", "Quit"}));
    QString asked;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = box->windowTitle() + "|" + box->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(form->close());
    EXPECT_EQ(asked, "Quit|Quit the game?");
}

// The choice in the dialog: the window speaks it as soon as OK is pressed, and the settings
// file keeps it.
TEST_F(EnglishWindow, TheLanguageChosenInTheDialogIsKeptAndTakesOverAtOnce) {
    QStringList items;
    QTimer::singleShot(0, form.get(), [&] {
        auto* dialog = form->findChild<TForm4*>();
        ASSERT_NE(dialog, nullptr);
        QComboBox* list = dialog->LanguageList;
        for (int i = 0; i < list->count(); ++i) {
            items << list->itemText(i);
        }
        list->setCurrentIndex(1);
        emit list->activated(1);
        dialog->Button1->click();
    });
    form->GameObject().ShowOptions();
    EXPECT_EQ(items, (QStringList{"Automatic", "日本語", "English"}));
    EXPECT_EQ(form->GameObject().TextLanguage, "");
    EXPECT_EQ(MenuCaptions(), (QStringList{"Opiton(O)", "-", "Pause(P)", "-", "GameOver", "End"}));
    EXPECT_NE(Read(form->GameObject().IniPath).find("[Language]\r\nTexts=ja\r\n"),
              std::string::npos);

    QString title;
    QTimer::singleShot(0, form.get(), [&] {
        auto* dialog = form->findChild<TForm4*>();
        title = dialog->PageControl1->tabText(0);
        dialog->Button2->click();
    });
    form->GameObject().ShowOptions();
    EXPECT_EQ(title, "設定") << "the dialog itself follows at its next opening";
}

}  // namespace
