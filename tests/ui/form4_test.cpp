// The options dialog as the player meets it: layout, the key page, the default settings, the
// ranking-reset toggle, and the whole round trip through the game.
#include "ui/form4.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <functional>
#include <vector>

#include "game/game.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"
#include "ui/form1.h"

namespace {

using orv::OptionsDialogState;
using orvui::TForm4;

// Check boxes react on their box and label only: click near the left edge.
void Click(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
}
void Click(QRadioButton* item) {
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(4, item->height() / 2));
}
void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Runs the dialog, doing `inside` while it is up, then pressing OK or Cancel.
bool RunDialog(TForm4& form, OptionsDialogState& state, const std::function<void()>& inside,
               bool ok) {
    QTimer::singleShot(0, &form, [&] {
        inside();
        Click(ok ? form.Button1 : form.Button2);
    });
    return form.Execute(state);
}

TEST(Form4, LayoutFollowsTheDesign) {
    TForm4 form;
    EXPECT_EQ(form.windowTitle(), "Option");
    EXPECT_EQ(form.size(), QSize(387, 285));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    struct Place {
        QWidget* widget;
        QRect geometry;
        QString caption;
    };
    const Place places[] = {
        {form.Button1, {232, 258, 73, 25}, "OK"},
        {form.Button2, {312, 258, 65, 25}, "Cancel"},
        {form.CheckBox4, {9, 28, 97, 17}, "Lite実行モード"},
        {form.RadioGroup1, {5, 51, 108, 126}, "Wait"},
        {form.CheckBox2, {6, 192, 145, 17}, "実行速度メーター表示"},
        {form.CheckBox1, {217, 8, 81, 17}, "効果音ＯＮ"},
        {form.CheckBox3, {216, 29, 113, 17}, "階級日本語表記"},
        {form.CheckBox5, {217, 63, 154, 17}, "ビジュアルシーンスキップ"},
        {form.Button4, {264, 168, 97, 25}, "デフォルト設定"},
        {form.Button3, {264, 200, 99, 25}, "ランキング初期化"},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.widget->geometry(), p.geometry) << p.caption.toStdString();
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(p.widget)) {
            text = button->text();
        } else if (auto* group = qobject_cast<QGroupBox*>(p.widget)) {
            text = group->title();
        }
        EXPECT_EQ(text, p.caption);
    }
    EXPECT_TRUE(form.Button1->isDefault());
    EXPECT_EQ(form.PageControl1->geometry(), QRect(0, 0, 385, 257));
    // The two pages of old, then the page of the player's own keys.
    ASSERT_EQ(form.PageControl1->count(), 3);
    EXPECT_EQ(form.PageControl1->tabText(0), "設定");
    EXPECT_EQ(form.PageControl1->tabText(1), "操作方法");
    EXPECT_EQ(form.PageControl1->tabText(2), "キー設定");
    const char* items[] = {"はやい", "ややはやい", "ふつう", "ややおそい", "おそい"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(form.WaitItems[i]->text(), QString::fromUtf8(items[i]));
    }
}

TEST(Form4, KeyPageListsTheSixteenLinesOnNavy) {
    TForm4 form;
    const QPlainTextEdit* memo = form.Memo1;
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->frameStyle() & QFrame::Shape_Mask, QFrame::NoFrame);
    EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(0, 0, 128));
    EXPECT_EQ(memo->palette().color(QPalette::Text), QColor(0, 255, 0));
    ASSERT_EQ(memo->document()->blockCount(), 16);
    EXPECT_EQ(memo->document()->findBlockByNumber(0).text(), "");
    EXPECT_EQ(memo->document()->findBlockByNumber(2).text(),
              "微調整： テンキー[４] [6] ｏｒ [Ａ] [Ｓ]");
    EXPECT_EQ(memo->document()->findBlockByNumber(5).text(),
              "           ダウン： テンキー［２］ ｏｒ カーソル下");
    EXPECT_EQ(memo->document()->findBlockByNumber(13).text(), "マウスカーソルOn/Off：［Delete］");
    EXPECT_EQ(memo->document()->findBlockByNumber(15).text(),
              "     マウス右クリックでポップアップメニューが出ます。");
}

TEST(Form4, OpensWithTheStateGivenAndTheFirstPage) {
    TForm4 form;
    form.PageControl1->setCurrentIndex(1);
    OptionsDialogState state = orvtest::DialogState(2, true, false, true, false, true, false);
    bool checked[5] = {};
    bool skipEnabled = true;
    int page = -1;
    QString resetCaption;
    EXPECT_FALSE(RunDialog(
        form, state,
        [&] {
            checked[0] = form.CheckBox1->isChecked();
            checked[1] = form.CheckBox2->isChecked();
            checked[2] = form.CheckBox3->isChecked();
            checked[3] = form.CheckBox4->isChecked();
            checked[4] = form.CheckBox5->isChecked();
            skipEnabled = form.CheckBox5->isEnabled();
            page = form.PageControl1->currentIndex();
            resetCaption = form.Button3->text();
        },
        false));
    EXPECT_TRUE(form.WaitItems[2]->isChecked());
    EXPECT_TRUE(checked[0]);
    EXPECT_FALSE(checked[1]);
    EXPECT_TRUE(checked[2]);
    EXPECT_FALSE(checked[3]);
    EXPECT_TRUE(checked[4]);
    EXPECT_FALSE(skipEnabled);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(resetCaption, "ランキング初期化");
}

TEST(Form4, AnUnknownIntervalKeepsTheLastSelection) {
    TForm4 form;
    OptionsDialogState state;  // 20 ms: none of the items
    ASSERT_TRUE(RunDialog(
        form, state, [] {}, true));
    EXPECT_EQ(form.WaitItem(), -1);  // first opening: nothing selected
    EXPECT_EQ(state.interval, 20);

    state.interval = 61;
    ASSERT_TRUE(RunDialog(
        form, state, [] {}, true));
    EXPECT_EQ(state.interval, 61);
    state.interval = 20;
    ASSERT_TRUE(RunDialog(
        form, state, [] {}, true));
    EXPECT_EQ(form.WaitItem(), 3);
    EXPECT_EQ(state.interval, 61);  // the selection kept from the last closing counts

    state.interval = 20;
    ASSERT_TRUE(RunDialog(
        form, state, [&] { Click(form.WaitItems[0]); }, true));
    EXPECT_EQ(state.interval, 1);
}

TEST(Form4, DefaultsLeaveADisabledSceneSkipAlone) {
    struct Case {
        bool skipEnabled;
        bool skipAfter;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        TForm4 form;
        OptionsDialogState state =
            orvtest::DialogState(4, false, true, true, false, true, c.skipEnabled);
        ASSERT_TRUE(RunDialog(
            form, state, [&] { Click(form.Button4); }, true));
        EXPECT_EQ(state.interval, 21);
        EXPECT_EQ(state.settings.SoundEnabled, 1);
        EXPECT_EQ(state.settings.MeterEnabled, 0);
        EXPECT_EQ(state.settings.JapaneseRankTitles, 0);
        EXPECT_EQ(state.settings.LiteMode, 1);
        EXPECT_EQ(state.settings.SceneSkip, c.skipAfter ? 1 : 0) << "enabled " << c.skipEnabled;
    }
}

TEST(Form4, RankingResetIsArmedByAnOddNumberOfClicksAndOnlyOk) {
    struct Case {
        int clicks;
        bool ok;
        bool reset;
        const char* caption;
    };
    const Case cases[] = {
        {0, true, false, "ランキング初期化"}, {1, true, true, "初期化します"},
        {2, true, false, "ランキング初期化"}, {1, false, false, "初期化します"},
        {3, true, true, "初期化します"},
    };
    TForm4 form;
    for (const Case& c : cases) {
        OptionsDialogState state;
        state.rankResetRequested = true;  // whatever comes in, each opening starts idle
        QString caption;
        const bool ok = RunDialog(
            form, state,
            [&] {
                for (int i = 0; i < c.clicks; ++i) {
                    Click(form.Button3);
                }
                caption = form.Button3->text();
            },
            c.ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(ok && state.rankResetRequested, c.reset) << c.clicks << " clicks";
        EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.clicks << " clicks";
    }
}

TEST(Form4, CancelReturnsNothing) {
    TForm4 form;
    OptionsDialogState state = orvtest::DialogState(2, true, false, false, false, false);
    EXPECT_FALSE(RunDialog(
        form, state,
        [&] {
            Click(form.CheckBox2);
            Click(form.WaitItems[4]);
        },
        false));
    EXPECT_EQ(state.interval, 41);
    EXPECT_EQ(state.settings.MeterEnabled, 0);
}

// The game talking to the real dialog.
class DialogHost : public orvtest::FakeHost {
  public:
    bool ShowOptionsDialog(OptionsDialogState& state) override { return form.Execute(state); }
    TForm4 form;
};

TEST(Form4, DefaultsAndOkThroughTheGame) {
    DialogHost host;
    orv::Game g(host, "");
    g.settings = {0, 1, 1, 0, 1, 1};
    g.SetTimerInterval(41);
    QString selected;
    bool timerDuringDialog = true;
    QTimer::singleShot(0, &host.form, [&] {
        for (QRadioButton* item : host.form.WaitItems) {
            if (item->isChecked()) {
                selected = item->text();
            }
        }
        timerDuringDialog = g.Timer1.Enabled;
        Click(host.form.Button4);
        Click(host.form.Button1);
    });
    g.ShowOptions();
    EXPECT_EQ(selected, "ふつう");
    EXPECT_FALSE(timerDuringDialog);
    EXPECT_TRUE(g.Timer1.Enabled);
    EXPECT_EQ(g.Timer1.Interval, 21);
    EXPECT_EQ(g.settings.SoundEnabled, 1);
    EXPECT_EQ(g.settings.MeterEnabled, 0);
    EXPECT_EQ(g.settings.JapaneseRankTitles, 0);
    EXPECT_EQ(g.settings.LiteMode, 1);
    EXPECT_EQ(g.settings.SceneSkip, 0);
    EXPECT_EQ(g.RankTitles.at(0), "CW.OFFICER");
}

TEST(Form4, JapaneseTitlesAndAMissingSceneFileThroughTheGame) {
    DialogHost host;
    orv::Game g(host, "");
    g.settings = {1, 0, 0, 0, 1, 0};  // scene skip on, a story picture missing
    bool skipChecked = false;
    bool skipEnabled = true;
    QTimer::singleShot(0, &host.form, [&] {
        skipChecked = host.form.CheckBox5->isChecked();
        skipEnabled = host.form.CheckBox5->isEnabled();
        Click(host.form.CheckBox3);
        Click(host.form.Button1);
    });
    g.ShowOptions();
    EXPECT_TRUE(skipChecked);
    EXPECT_FALSE(skipEnabled);
    EXPECT_EQ(g.settings.SceneSkip, 1);
    EXPECT_EQ(g.settings.JapaneseRankTitles, 1);
    EXPECT_EQ(g.RankTitles.at(3), "大尉");
}

TEST(Form4, AnAutomatedRunAnswersCancelWithoutShowingIt) {
    orvui::Options options;
    options.run.ticks = 100;
    options.run.automated = true;
    options.run.builtInSettings = true;
    orvui::TForm1 form(options, std::string(ORVALIS_BINARY_DIR) + "/orvalis");
    ASSERT_TRUE(form.Create());
    QWidget* shown = nullptr;
    QTimer::singleShot(0, &form, [&] {
        shown = QApplication::activeModalWidget();
        if (shown) {
            shown->close();
        }
    });
    auto& g = form.GameObject();
    g.settings.LiteMode = 0;
    g.ShowOptions();
    QApplication::processEvents();
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(g.settings.LiteMode, 0);
    EXPECT_TRUE(g.Timer1.Enabled);
}

}  // namespace

namespace {

// The volume slider sits beside the sound switch, opens at the game's volume and OK applies it;
// Cancel keeps the old one. Moved by keys, it is heard once its value rests, at that value, and
// only with the sound switch on.
TEST(Form4, TheVolumeSliderBesideTheSoundSwitch) {
    DialogHost host;
    orv::Game g(host, "");
    TForm4& f = host.form;
    const QRect box = f.CheckBox1->geometry();
    const QRect slider = f.TrackBar1->geometry();
    EXPECT_EQ(slider.top(), box.top());
    EXPECT_GE(slider.left(), box.right());
    EXPECT_EQ(f.TrackBar1->parentWidget(), f.TabSheet1);
    std::vector<int> heard;
    f.PreviewVolume = [&](int volume) { heard.push_back(volume); };
    struct Case {
        bool sound;
        bool ok;
        std::vector<int> heard;
    };
    const Case cases[] = {
        {true, false, {30}},
        {true, true, {30}},
        {false, true, {}},
    };
    for (const Case& c : cases) {
        g.settings.SoundEnabled = c.sound ? 1 : 0;
        g.settings.SoundVolume = 60;
        heard.clear();
        int shown = -1;
        size_t heardWhileMoving = 99;
        QTimer::singleShot(0, &f, [&] {
            shown = f.TrackBar1->value();
            f.TrackBar1->setFocus();
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(f.TrackBar1, Qt::Key_PageDown);  // 10 less each
            }
            heardWhileMoving = heard.size();
            if (c.sound) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !heard.empty(); }, 5000));
            }
            QTest::qWait(2 * TForm4::PreviewSettleMs);  // and nothing more comes
            Click(c.ok ? f.Button1 : f.Button2);
        });
        g.ShowOptions();
        EXPECT_EQ(shown, 60);
        EXPECT_EQ(heardWhileMoving, 0u);
        EXPECT_EQ(heard, c.heard) << "sound " << c.sound;
        EXPECT_EQ(g.settings.SoundVolume, c.ok ? 30 : 60);
    }
}

// Opening plays nothing; a drag is heard once, when the handle is let go, and a value still
// settling when the dialog closes is never heard.
TEST(Form4, ADragOfTheVolumeIsHeardWhenLetGo) {
    TForm4 form;
    std::vector<int> heard;
    form.PreviewVolume = [&](int volume) { heard.push_back(volume); };
    OptionsDialogState state;
    state.settings.SoundEnabled = 1;
    state.settings.SoundVolume = 80;
    std::vector<int> heardBeforeRelease;
    ASSERT_TRUE(RunDialog(
        form, state,
        [&] {
            QTest::qWait(2 * TForm4::PreviewSettleMs);
            form.TrackBar1->setSliderDown(true);
            for (const int v : {70, 55, 40}) {
                form.TrackBar1->setValue(v);
            }
            QTest::qWait(2 * TForm4::PreviewSettleMs);
            heardBeforeRelease = heard;
            form.TrackBar1->setSliderDown(false);
            form.TrackBar1->setValue(20);  // and OK before it settles
        },
        true));
    QTest::qWait(2 * TForm4::PreviewSettleMs);
    EXPECT_TRUE(heardBeforeRelease.empty());
    EXPECT_EQ(heard, std::vector<int>{40});
    EXPECT_EQ(state.settings.SoundVolume, 20);
}

}  // namespace

namespace {

void PressOn(QWidget* w, Qt::Key symbol, orv::KeyCode code) {
    QKeyEvent press(QEvent::KeyPress, symbol, Qt::NoModifier, code, 0, 0);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, symbol, Qt::NoModifier, code, 0, 0);
    QApplication::sendEvent(w, &release);
}

// The key page: a new key by pressing it, Escape to cancel, a clash swapped and told, the
// defaults back, and OK hands the bindings to the game.
TEST(Form4, TheKeyPageRebindsByPressingTheNewKey) {
    DialogHost host;
    orv::Game g(host, "");
    TForm4& f = host.form;
    const int lasers = static_cast<int>(orv::Action::Lasers);
    const int missiles = static_cast<int>(orv::Action::Missiles);
    QString clash;
    bool openAfterEscape = false;
    QTimer::singleShot(0, &f, [&] {
        f.PageControl1->setCurrentWidget(f.TabSheet3);
        EXPECT_EQ(f.KeyTable->item(lasers, 0)->text(), "M");
        EXPECT_EQ(f.KeyTable->item(lasers, 2)->text(), "A");
        // Enter on the cell waits for a key; Escape cancels without closing the dialog.
        f.KeyTable->setCurrentCell(lasers, 0);
        PressOn(f.KeyTable, Qt::Key_Return, orv::keycode::Return);
        EXPECT_TRUE(f.CapturingKey());
        PressOn(f.KeyTable, Qt::Key_Escape, orv::keycode::Escape);
        openAfterEscape = f.isVisible() && !f.CapturingKey();
        EXPECT_EQ(f.KeyTable->item(lasers, 0)->text(), "M");
        // Space for the lasers, by its place whatever its symbol.
        f.StartKeyCapture(lasers, 0);
        PressOn(f.KeyTable, Qt::Key_unknown, 65);
        EXPECT_EQ(f.KeyTable->item(lasers, 0)->text(), "Space");
        // N (the missiles' key) onto the lasers' second place: the two swap.
        f.StartKeyCapture(lasers, 1);
        PressOn(f.KeyTable, Qt::Key_N, 57);
        clash = f.KeyStatus->text();
        EXPECT_EQ(f.KeyTable->item(missiles, 0)->text(), "X");
        Click(f.Button1);
    });
    g.ShowOptions();
    EXPECT_TRUE(openAfterEscape);
    EXPECT_TRUE(clash.contains(QString::fromUtf8("ミサイル発射"))) << clash.toStdString();
    EXPECT_EQ(g.bindings[orv::Action::Lasers].keys, (std::array<orv::KeyCode, 2>{65, 57}));
    EXPECT_EQ(g.bindings[orv::Action::Missiles].keys, (std::array<orv::KeyCode, 2>{53, 52}));

    // Defaults, then Cancel: nothing changes; defaults and OK: the classic keys again.
    for (const bool ok : {false, true}) {
        QTimer::singleShot(0, &f, [&] {
            Click(f.KeyDefaults);
            EXPECT_EQ(f.KeyTable->item(lasers, 0)->text(), "M");
            Click(ok ? f.Button1 : f.Button2);
        });
        g.ShowOptions();
        EXPECT_EQ(g.bindings == orv::DefaultBindings(), ok);
    }
}

// One click on a key's cell waits for the new key and says so; a click on a pad's cell steps it
// once; the page on how to play then names the new keys.
TEST(Form4, OneClickOnACellRebindsAndTheHowToPageFollows) {
    DialogHost host;
    orv::Game g(host, "");
    TForm4& f = host.form;
    const int lasers = static_cast<int>(orv::Action::Lasers);
    QString prompt, padCell, howTo;
    const auto click = [&](int row, int column) {
        const QRect cell = f.KeyTable->visualItemRect(f.KeyTable->item(row, column));
        QTest::mouseClick(f.KeyTable->viewport(), Qt::LeftButton, {}, cell.center());
    };
    QTimer::singleShot(0, &f, [&] {
        f.PageControl1->setCurrentWidget(f.TabSheet3);
        click(lasers, 0);
        prompt = f.KeyStatus->text();
        PressOn(f.KeyTable, Qt::Key_Comma, 59);
        click(lasers, 2);
        padCell = f.KeyTable->item(lasers, 2)->text();
        f.PageControl1->setCurrentWidget(f.TabSheet2);
        howTo = f.Memo1->document()->findBlockByNumber(7).text();
        Click(f.Button1);
    });
    g.ShowOptions();
    EXPECT_EQ(prompt, "新しいキーを押してください（Escでキャンセル）");
    EXPECT_EQ(padCell, "B");
    EXPECT_EQ(howTo, "  レーザー発射： [,] ｏｒ [Ｘ]");
    EXPECT_EQ(g.bindings[orv::Action::Lasers].keys[0], 59u);
    EXPECT_EQ(g.bindings[orv::Action::Lasers].pad, plat::PadControl::B);
}

// The player's way through the key page and back: a double click on the lasers' first key, N
// (the missiles' key) swaps the two, OK saves at once, and the next start reads both actions'
// keys as they were left, without a word.
TEST(Form4, AKeyPageSwapSurvivesTheNextStart) {
    const orvtest::TempFolder folder("keypage");
    ASSERT_FALSE(folder.Path().empty()) << "no folder under $TMPDIR";
    const std::string ini = folder.File("orvalis.INI");
    orv::Bindings chosen;
    {
        DialogHost host;
        orv::Game g(host, "");
        g.IniPath = ini;
        g.ReadSettings();
        TForm4& f = host.form;
        const int lasers = static_cast<int>(orv::Action::Lasers);
        QTimer::singleShot(0, &f, [&] {
            f.PageControl1->setCurrentWidget(f.TabSheet3);
            QWidget* cells = f.KeyTable->viewport();
            const QPoint cell = f.KeyTable->visualItemRect(f.KeyTable->item(lasers, 0)).center();
            QTest::mouseClick(cells, Qt::LeftButton, {}, cell);
            QTest::mouseDClick(cells, Qt::LeftButton, {}, cell);
            PressOn(f.KeyTable, Qt::Key_N, 57);
            Click(f.Button1);
        });
        g.ShowOptions();
        EXPECT_EQ(orv::FormatBinding(g.bindings[orv::Action::Lasers]), "57 53 A");
        EXPECT_EQ(orv::FormatBinding(g.bindings[orv::Action::Missiles]), "58 52 B");
        chosen = g.bindings;
    }
    orvtest::FakeHost host;
    orv::Game next(host, "");
    next.IniPath = ini;
    next.ReadSettings();
    EXPECT_EQ(next.bindings, chosen);
    EXPECT_TRUE(next.SettingsProblems.empty()) << next.SettingsProblems.front();
}

// With a pad: A on a pad cell waits for the control to bind; the next one pressed is taken (one
// in use elsewhere swaps), Escape cancels, and A elsewhere is left to the dialog's navigation.
TEST(Form4, APadCellTakesThePadControlPressedNext) {
    DialogHost host;
    orv::Game g(host, "");
    TForm4& f = host.form;
    const int lasers = static_cast<int>(orv::Action::Lasers);
    const int missiles = static_cast<int>(orv::Action::Missiles);
    QString prompt, clash;
    QTimer::singleShot(0, &f, [&] {
        f.PageControl1->setCurrentWidget(f.TabSheet3);
        f.KeyTable->setFocus();
        f.KeyTable->setCurrentCell(lasers, 0);
        EXPECT_FALSE(f.PadPressed(plat::PadControl::A)) << "a key's cell is no pad cell";
        f.KeyTable->setCurrentCell(lasers, 2);
        EXPECT_TRUE(f.PadPressed(plat::PadControl::A));
        prompt = f.KeyStatus->text();
        PressOn(f.KeyTable, Qt::Key_Escape, orv::keycode::Escape);
        EXPECT_FALSE(f.CapturingPad());
        EXPECT_TRUE(f.isVisible()) << "Escape cancelled the dialog, not the wait";
        EXPECT_TRUE(f.PadPressed(plat::PadControl::A));
        EXPECT_TRUE(f.PadPressed(plat::PadControl::B));  // the missiles' button: they swap
        clash = f.KeyStatus->text();
        EXPECT_EQ(f.KeyTable->item(lasers, 2)->text(), "B");
        EXPECT_EQ(f.KeyTable->item(missiles, 2)->text(), "A");
        f.Button2->setFocus();
        EXPECT_FALSE(f.PadPressed(plat::PadControl::A)) << "A on a button presses it";
        Click(f.Button1);
    });
    g.ShowOptions();
    EXPECT_TRUE(prompt.contains(QString::fromUtf8("パッド"))) << prompt.toStdString();
    EXPECT_TRUE(clash.contains(QString::fromUtf8("ミサイル発射"))) << clash.toStdString();
    EXPECT_EQ(g.bindings[orv::Action::Lasers].pad, plat::PadControl::B);
    EXPECT_EQ(g.bindings[orv::Action::Missiles].pad, plat::PadControl::A);
}

}  // namespace

namespace {

// The pad's shake is a switch on the key page: it opens as the game has it, OK keeps a change,
// Cancel drops it, and the page's "デフォルトに戻す" turns it back on.
TEST(Form4, ThePadRumbleSwitchOnTheKeyPage) {
    DialogHost host;
    orv::Game g(host, "");
    TForm4& f = host.form;
    EXPECT_EQ(f.CheckBox6->parentWidget(), f.TabSheet3);
    EXPECT_EQ(f.CheckBox6->text(), "パッドを振動させる");
    struct Case {
        uint8_t before;
        bool toggle;
        bool defaults;
        bool ok;
        uint8_t after;
    };
    const Case cases[] = {
        {1, true, false, false, 1},
        {1, true, false, true, 0},
        {0, false, true, false, 0},
        {0, false, true, true, 1},
    };
    for (const Case& c : cases) {
        g.settings.PadRumble = c.before;
        bool shown = false;
        QTimer::singleShot(0, &f, [&] {
            f.PageControl1->setCurrentWidget(f.TabSheet3);
            shown = f.CheckBox6->isChecked();
            if (c.toggle) {
                Click(f.CheckBox6);
            }
            if (c.defaults) {
                Click(f.KeyDefaults);
            }
            Click(c.ok ? f.Button1 : f.Button2);
        });
        g.ShowOptions();
        EXPECT_EQ(shown, c.before == 1);
        EXPECT_EQ(g.settings.PadRumble, c.after)
            << "toggle " << c.toggle << " defaults " << c.defaults << " ok " << c.ok;
    }
}

}  // namespace
