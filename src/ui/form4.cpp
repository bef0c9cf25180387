#include "ui/form4.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "game/settings_table.h"
#include "ui/dialog_guard.h"
#include "ui/fonts.h"
#include "ui/key_map.h"

namespace orvui {

namespace {

const char* const kResetIdle = "ランキング初期化";
const char* const kResetArmed = "初期化します";

QCheckBox* MakeCheckBox(QWidget* page, const char* caption, int x, int y, int w, int h) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), page);
    box->setGeometry(x, y, w, h);
    return box;
}

}  // namespace

// Half-width and full-width brackets and digits are mixed on purpose: this is how the page reads.
const std::array<const char*, 16> TForm4::KeyLines = {
    "",
    "   旋回： テンキー[１] [３] or カーソル左右",
    "微調整： テンキー[４] [6] ｏｒ [Ａ] [Ｓ]",
    "",
    " スピードアップ： テンキー[５] ｏｒ カーソル上",
    "           ダウン： テンキー［２］ ｏｒ カーソル下",
    "",
    "  レーザー発射： [Ｍ] ｏｒ [Ｘ]",
    "",
    "  ミサイル発射： [Ｎ] ｏｒ [Ｚ]",
    "",
    "ポーズ：[P]",
    "オプション：[O]",
    "マウスカーソルOn/Off：［Delete］",
    "",
    "     マウス右クリックでポップアップメニューが出ます。",
};

// A dialog border with a close box only.
TForm4::TForm4(QWidget* parent) : QDialog(parent, DialogFlags) {
    setWindowTitle("Option");
    setFont(UiFont(12));
    setFixedSize(387, 285);
    setModal(true);

    Button1 = new QPushButton("OK", this);
    Button1->setGeometry(232, 258, 73, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    Button2 = new QPushButton("Cancel", this);
    Button2->setGeometry(312, 258, 65, 25);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(0, 0, 385, 257);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet1, QString::fromUtf8("設定"));
    PageControl1->addTab(TabSheet2, QString::fromUtf8("操作方法"));

    CheckBox4 = MakeCheckBox(TabSheet1, "Lite実行モード", 9, 28, 97, 17);
    RadioGroup1 = new QGroupBox("Wait", TabSheet1);
    RadioGroup1->setGeometry(5, 51, 108, 126);
    auto* column = new QVBoxLayout(RadioGroup1);
    column->setContentsMargins(8, 2, 2, 2);
    column->setSpacing(0);
    waitGroup_ = new QButtonGroup(this);
    const char* waitCaptions[5] = {"はやい", "ややはやい", "ふつう", "ややおそい", "おそい"};
    for (int i = 0; i < 5; ++i) {
        WaitItems[i] = new QRadioButton(QString::fromUtf8(waitCaptions[i]), RadioGroup1);
        column->addWidget(WaitItems[i]);
        waitGroup_->addButton(WaitItems[i], i);
    }
    CheckBox2 = MakeCheckBox(TabSheet1, "実行速度メーター表示", 6, 192, 145, 17);
    CheckBox1 = MakeCheckBox(TabSheet1, "効果音ＯＮ", 217, 8, 81, 17);
    // The sound effects' volume beside their switch.
    TrackBar1 = new QSlider(Qt::Horizontal, TabSheet1);
    TrackBar1->setGeometry(300, 8, 76, 17);
    TrackBar1->setRange(0, orv::MaxVolume);
    TrackBar1->setPageStep(10);
    TrackBar1->setAccessibleName(QString::fromUtf8("効果音の音量"));
    // Heard while choosing: one sound once the value rests, not one per step of a drag or a held
    // key.
    previewTimer_ = new QTimer(this);
    previewTimer_->setSingleShot(true);
    previewTimer_->setInterval(PreviewSettleMs);
    connect(previewTimer_, &QTimer::timeout, this, &TForm4::PlayVolumePreview);
    connect(TrackBar1, &QSlider::valueChanged, this, [this] {
        if (!TrackBar1->isSliderDown()) {
            previewTimer_->start();
        }
    });
    connect(TrackBar1, &QSlider::sliderReleased, this, [this] {
        previewTimer_->stop();
        PlayVolumePreview();
    });
    CheckBox3 = MakeCheckBox(TabSheet1, "階級日本語表記", 216, 29, 113, 17);
    CheckBox5 = MakeCheckBox(TabSheet1, "ビジュアルシーンスキップ", 217, 63, 154, 17);
    Button4 = new QPushButton(QString::fromUtf8("デフォルト設定"), TabSheet1);
    Button4->setGeometry(264, 168, 97, 25);
    connect(Button4, &QPushButton::clicked, this, &TForm4::Button4Click);
    Button3 = new QPushButton(QString::fromUtf8(kResetIdle), TabSheet1);
    Button3->setGeometry(264, 200, 99, 25);
    connect(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);

    QWidget* order[] = {CheckBox1,    TrackBar1,    WaitItems[0], WaitItems[1], WaitItems[2],
                        WaitItems[3], WaitItems[4], CheckBox2,    Button3,      Button4,
                        CheckBox3,    CheckBox4,    CheckBox5};
    for (size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }

    Memo1 = new QPlainTextEdit(TabSheet2);
    auto* fill = new QVBoxLayout(TabSheet2);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(Memo1);
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, QColor(0, 0, 128));
    pal.setColor(QPalette::Text, QColor(0, 255, 0));
    Memo1->setPalette(pal);
    QStringList lines;
    for (const char* line : KeyLines) {
        lines << QString::fromUtf8(line);
    }
    Memo1->setPlainText(lines.join('\n'));

    TabSheet3 = new QWidget;
    PageControl1->addTab(TabSheet3, QString::fromUtf8("キー設定"));
    KeyTable = new QTableWidget(orv::ActionCount, 3, TabSheet3);
    KeyTable->setGeometry(2, 2, 377, 180);
    KeyTable->setHorizontalHeaderLabels(
        {QString::fromUtf8("キー1"), QString::fromUtf8("キー2"), QString::fromUtf8("パッド")});
    QStringList actions;
    for (int a = 0; a < orv::ActionCount; ++a) {
        actions << QString::fromUtf8(orv::InfoOf(static_cast<orv::Action>(a)).label);
    }
    KeyTable->setVerticalHeaderLabels(actions);
    KeyTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KeyTable->setSelectionMode(QAbstractItemView::SingleSelection);
    KeyTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    KeyTable->verticalHeader()->setDefaultSectionSize(18);
    KeyTable->installEventFilter(this);
    connect(KeyTable, &QTableWidget::cellActivated, this, &TForm4::CellActivated);
    connect(KeyTable, &QTableWidget::cellDoubleClicked, this, &TForm4::CellActivated);
    KeyStatus = new QLabel(TabSheet3);
    KeyStatus->setGeometry(4, 186, 375, 18);
    // Beside the pad column's defaults: what the pad does besides its buttons.
    CheckBox6 = MakeCheckBox(TabSheet3, "パッドを振動させる", 6, 210, 180, 17);
    KeyDefaults = new QPushButton(QString::fromUtf8("デフォルトに戻す"), TabSheet3);
    KeyDefaults->setGeometry(264, 206, 110, 25);
    // The defaults of this page, as "デフォルト設定" gives those of the first one.
    connect(KeyDefaults, &QPushButton::clicked, this, [this] {
        bindings = orv::DefaultBindings();
        captureRow_ = -1;
        padCaptureRow_ = -1;
        KeyStatus->clear();
        ShowBindings();
        CheckBox6->setChecked(orv::Settings{}.PadRumble == 1);
    });
}

void TForm4::ShowBindings() {
    for (int a = 0; a < orv::ActionCount; ++a) {
        const orv::ActionBinding& b = bindings.actions[static_cast<size_t>(a)];
        for (int k = 0; k < orv::KeysPerAction; ++k) {
            KeyTable->setItem(a, k,
                              new QTableWidgetItem(QString::fromStdString(
                                  orv::KeyCodeName(b.keys[static_cast<size_t>(k)]))));
        }
        const std::string pad = b.pad ? std::string(orv::PadControlLabel(*b.pad)) : "-";
        KeyTable->setItem(a, 2, new QTableWidgetItem(QString::fromStdString(pad)));
    }
}

void TForm4::CellActivated(int row, int column) {
    if (row < 0 || row >= orv::ActionCount) {
        return;
    }
    const auto action = static_cast<orv::Action>(row);
    if (column == 2) {
        // Step through the pad's controls; one in use elsewhere swaps with this one.
        const auto current = bindings[action].pad;
        const int next = current ? (static_cast<int>(*current) + 1) % plat::PadControlCount : 0;
        BindPadControl(action, static_cast<plat::PadControl>(next));
        return;
    }
    StartKeyCapture(row, column);
}

void TForm4::BindPadControl(orv::Action action, plat::PadControl control) {
    Rebound(QString::fromUtf8(orv::PadControlLabel(control).data()),
            orv::BindPad(bindings, action, control));
}

void TForm4::Rebound(const QString& name, std::optional<orv::Action> other) {
    // The line below the table names the action that gave its key or control up.
    KeyStatus->setText(other ? QString::fromUtf8("%1 は %2 と入れ替えました")
                                   .arg(name, QString::fromUtf8(orv::InfoOf(*other).label))
                             : QString());
    ShowBindings();
}

bool TForm4::PadPressed(plat::PadControl control) {
    if (padCaptureRow_ >= 0) {
        BindPadControl(static_cast<orv::Action>(std::exchange(padCaptureRow_, -1)), control);
        return true;
    }
    const bool onPadCell = focusWidget() == KeyTable && KeyTable->currentColumn() == 2 &&
                           KeyTable->currentRow() >= 0 && KeyTable->currentRow() < orv::ActionCount;
    if (control != plat::PadControl::A || !onPadCell) {
        return false;
    }
    captureRow_ = -1;
    padCaptureRow_ = KeyTable->currentRow();
    KeyStatus->setText(QString::fromUtf8("パッドのボタンを押してください（Escでキャンセル）"));
    return true;
}

void TForm4::StartKeyCapture(int row, int column) {
    padCaptureRow_ = -1;
    captureRow_ = row;
    captureColumn_ = column;
    KeyTable->setCurrentCell(row, column);
    KeyTable->setFocus();
    KeyStatus->setText(QString::fromUtf8("新しいキーを押してください（Escでキャンセル）"));
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    if (watched != KeyTable || event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (padCaptureRow_ >= 0 && key->key() == Qt::Key_Escape) {
        padCaptureRow_ = -1;
        KeyStatus->clear();
        return true;  // cancelled: the dialog stays open
    }
    if (captureRow_ < 0) {
        // Enter on a cell changes it, rather than pressing OK.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && KeyTable->currentRow() >= 0 && !key->isAutoRepeat()) {
            CellActivated(KeyTable->currentRow(), KeyTable->currentColumn());
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (key->isAutoRepeat()) {
        return true;
    }
    const int row = captureRow_;
    captureRow_ = -1;
    const orv::KeyCode code = PhysicalKeyOf(*key);
    if (key->key() == Qt::Key_Escape || code == orv::keycode::Escape || code == 0) {
        KeyStatus->clear();
        return true;  // cancelled: the dialog stays open
    }
    const auto action = static_cast<orv::Action>(row);
    Rebound(QString::fromStdString(orv::KeyCodeName(code)),
            orv::BindKey(bindings, action, captureColumn_, code));
    return true;
}

int TForm4::WaitItem() const {
    return waitGroup_->checkedId();
}

void TForm4::SelectWaitItem(int item) {
    if (item >= 0 && item < static_cast<int>(WaitItems.size())) {
        WaitItems[item]->setChecked(true);
    }
}

QCheckBox* TForm4::SwitchBox(bool orv::OptionsDialogState::*control) const {
    using State = orv::OptionsDialogState;
    const std::pair<bool State::*, QCheckBox*> boxes[] = {
        {&State::sound, CheckBox1},
        {&State::meter, CheckBox2},
        {&State::japaneseRankTitles, CheckBox3},
        {&State::lite, CheckBox4},
        {&State::sceneSkip, CheckBox5},
        {&State::padRumble, CheckBox6},
    };
    for (const auto& [shown, box] : boxes) {
        if (shown == control) {
            return box;
        }
    }
    return nullptr;
}

void TForm4::PlayVolumePreview() {
    if (PreviewVolume && CheckBox1->isChecked()) {
        PreviewVolume(TrackBar1->value());
    }
}

bool TForm4::Execute(orv::OptionsDialogState& state) {
    // An unknown interval leaves the selection of the last closing.
    SelectWaitItem(state.waitItem);
    for (const orv::SwitchSetting& row : orv::SwitchSettings) {
        if (row.dialog == orv::SettingDialog::Edits) {
            SwitchBox(row.control)->setChecked(state.*row.control);
        }
    }
    CheckBox5->setEnabled(state.sceneSkipEnabled);
    TrackBar1->setValue(state.volume);
    previewTimer_->stop();  // opening is no choice of the player's
    bindings = state.bindings;
    captureRow_ = -1;
    padCaptureRow_ = -1;
    KeyStatus->clear();
    ShowBindings();
    RankResetRequested = 0;
    Button3->setText(QString::fromUtf8(kResetIdle));
    PageControl1->setCurrentWidget(TabSheet1);

    const bool accepted = exec() == QDialog::Accepted;
    previewTimer_->stop();  // nothing is heard once the dialog is gone
    if (!accepted) {
        return false;
    }
    state.waitItem = WaitItem();
    for (const orv::SwitchSetting& row : orv::SwitchSettings) {
        if (row.dialog == orv::SettingDialog::Edits) {
            state.*row.control = SwitchBox(row.control)->isChecked();
        }
    }
    state.rankResetRequested = RankResetRequested == 1;
    state.volume = TrackBar1->value();
    state.bindings = bindings;
    return true;
}

void TForm4::Button3Click() {
    RankResetRequested = RankResetRequested == 1 ? 0 : 1;
    Button3->setText(QString::fromUtf8(RankResetRequested == 1 ? kResetArmed : kResetIdle));
}

void TForm4::Button4Click() {
    SelectWaitItem(1);
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(false);
    CheckBox3->setChecked(false);
    CheckBox4->setChecked(true);
    if (CheckBox5->isEnabled()) {
        CheckBox5->setChecked(false);
    }
}

}  // namespace orvui
