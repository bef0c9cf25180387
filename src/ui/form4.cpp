/*
 * Builds a tabbed dialog from a table of control descriptions and keeps its widgets in step with
 * form_, which holds the values and decides what each action means. A widget's signal hands the
 * new value to form_ under the control's row number, and Refresh then writes the form's state back
 * to the widgets. While Refresh runs, refreshing_ is set, so the handlers ignore the signals it
 * causes itself. Build must come first, because Retranslate and Refresh use the widgets it stores;
 * Execute repeats those two at each opening. The volume slider goes its own way: it updates form_
 * without a Refresh and starts a timer for a sample sound.
 */
#include "ui/form4.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStringList>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "game/settings_table.h"
#include "platform/key_names.h"
#include "ui/dialog_guard.h"
#include "ui/fonts.h"
#include "ui/key_map.h"

namespace orvui {

namespace {

QString Utf8(std::string_view text) {
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The width a check box or a button needs to show its caption whole.
int WidthFor(QWidget* w, const QString& text) {
    // A check box is measured by giving it the text for a moment, so that sizeHint() counts the
    // indicator and its spacing too; the old caption is put back before returning.
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        const QString was = box->text();
        box->setText(text);
        const int width = box->sizeHint().width();
        box->setText(was);
        return width;
    }
    // For other widgets the text's width gets the style's margin and frame on both sides: a text
    // of 60 pixels with a margin of 6 and a frame of 2 needs 60 + 2 * (6 + 2) = 76.
    const QStyle* style = w->style();
    return w->fontMetrics().horizontalAdvance(text) +
           2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w) +
                style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w));
}

// The page's lines, as the form writes them from the bindings.
QString HowToText(const orv::OptionsForm& form) {
    QStringList lines;
    for (const std::string& line : form.HowTo()) {
        lines << Utf8(line);
    }
    // The separator is the same '\n' that toPlainText() gives back, so Refresh can compare the two
    // texts directly.
    return lines.join('\n');
}

}  // namespace

// A dialog border with a close box only.
TForm4::TForm4(QWidget* parent) : QDialog(parent, DialogFlags) {
    const orv::DialogFrame& frame = orv::OptionsFrame;
    setObjectName(frame.name);
    setWindowTitle(QString::fromUtf8(frame.caption));
    // Build sets no fonts, so the child widgets inherit this one, and WidthFor measures their
    // captions in it.
    setFont(UiFont(frame.fontPx));
    setFixedSize(frame.width, frame.height);
    setModal(true);
    // The names the player's keyboard prints, read afresh at each opening.
    KeyNames = [] {
        // The namer shares ownership of the layout, which therefore lives as long as any copy of
        // the namer does. Each call of KeyNames makes a new layout.
        auto layout = std::make_shared<const plat::KeyboardLayout>();
        return orv::KeyNamer([layout](orv::KeyCode code) { return layout->Name(code); });
    };
    Build();
    Retranslate();
    Refresh();
}

// This only hands the catalogue to the form. The widgets keep their old words until Retranslate
// and Refresh run, which Execute does at the next opening.
void TForm4::SetTexts(const plat::Catalogue* texts) {
    form_.SetTexts(texts);
}

// Called once, by the constructor. It makes the pages and the timer, then one widget for each row
// of OptionsControls, then the tab order, and last points the named members at the widgets. A
// widget's index in controls_ is its row, the same number that form_ takes, so the two must stay
// aligned.
void TForm4::Build() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(orv::OptionsPagesName);
    const orv::Place& at = orv::OptionsPagesPlace;
    PageControl1->setGeometry(at.x, at.y, at.w, at.h);
    std::array<QWidget*, orv::OptionsPageCount> pages{};
    for (int p = 0; p < orv::OptionsPageCount; ++p) {
        // Made without a parent, because addTab hands the page to the tab widget, which then owns
        // it.
        pages[p] = new QWidget;
        pages[p]->setObjectName(orv::OptionsPageNames[p]);
        PageControl1->addTab(pages[p], QString::fromUtf8(orv::OptionsPageCaptions[p]));
    }
    TabSheet1 = pages[0];
    TabSheet2 = pages[1];
    TabSheet3 = pages[2];
    // Connected only after the pages are in: adding the first tab already changes the current
    // index from -1 to 0, and the handler would run Refresh while controls_ is still empty.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (!refreshing_) {
            form_.ShowPage(page);
            Refresh();
        }
    });

    previewTimer_ = new QTimer(this);
    previewTimer_->setSingleShot(true);
    previewTimer_->setInterval(PreviewSettleMs);
    connect(previewTimer_, &QTimer::timeout, this, &TForm4::PlayVolumePreview);

    // Each page's controls in the rows' order, which is their tab order.
    std::array<std::vector<QWidget*>, orv::OptionsPageCount + 1> tabOrder;
    controls_.assign(orv::OptionsControlCount, nullptr);
    for (int i = 0; i < orv::OptionsControlCount; ++i) {
        const orv::OptionsControl& c = orv::OptionsControls[i];
        // A negative page puts the control on the dialog itself, beside the tabs. The order lists
        // are shifted by one to make room for it: page -1 uses list 0, page 0 uses list 1, which
        // is why tabOrder has one entry more than there are pages.
        QWidget* page = c.page >= 0 ? pages[static_cast<size_t>(c.page)] : this;
        std::vector<QWidget*>& order = tabOrder[static_cast<size_t>(c.page + 1)];
        const QString text = QString::fromUtf8(c.text);
        QWidget* w = nullptr;
        switch (c.kind) {
            case orv::ControlKind::Button: {
                auto* button = new QPushButton(text, page);
                button->setDefault(c.isDefault);
                connect(button, &QPushButton::clicked, this, [this, i] { Press(i); });
                w = button;
                break;
            }
            case orv::ControlKind::CheckBox: {
                auto* box = new QCheckBox(text, page);
                connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
                    if (!refreshing_) {
                        form_.Set(i, on ? 1 : 0);
                        Refresh();
                    }
                });
                w = box;
                break;
            }
            case orv::ControlKind::RadioGroup: {
                auto* group = new QGroupBox(text, page);
                auto* column = new QVBoxLayout(group);
                column->setContentsMargins(8, 2, 2, 2);
                column->setSpacing(0);
                waitGroup_ = new QButtonGroup(this);
                for (size_t item = 0; item < c.items.size() && item < WaitItems.size(); ++item) {
                    WaitItems[item] = new QRadioButton(QString::fromUtf8(c.items[item]), group);
                    column->addWidget(WaitItems[item]);
                    // The button's id is its item index, so idToggled and checkedId() give the
                    // value that form_ stores, with no translation.
                    waitGroup_->addButton(WaitItems[item], static_cast<int>(item));
                    order.push_back(WaitItems[item]);
                }
                connect(waitGroup_, &QButtonGroup::idToggled, this, [this, i](int item, bool on) {
                    // Choosing another item toggles two buttons, the old one off and the new one
                    // on. Only the second is passed on, so form_ is set once for each choice.
                    if (on && !refreshing_) {
                        form_.Set(i, item);
                        Refresh();
                    }
                });
                w = group;
                break;
            }
            case orv::ControlKind::Slider: {
                auto* slider = new QSlider(Qt::Horizontal, page);
                slider->setRange(0, orv::MaxVolume);
                slider->setPageStep(10);
                slider->setAccessibleName(text);
                // Heard while choosing: one sound once the value rests, not one per step of a
                // drag or a held key.
                connect(slider, &QSlider::valueChanged, this, [this, i, slider](int value) {
                    if (refreshing_) {
                        return;
                    }
                    form_.Set(i, value);
                    // While the handle is held the timer is not started; letting go plays the
                    // sound instead. For keys and clicks, start() begins the wait again each time:
                    // changes at 0, 50 and 100 ms give one sound, at 250 ms.
                    if (!slider->isSliderDown()) {
                        previewTimer_->start();
                    }
                });
                connect(slider, &QSlider::sliderReleased, this, [this] {
                    // A wait still pending from an earlier key or click is dropped, or the same
                    // value could be heard twice.
                    previewTimer_->stop();
                    PlayVolumePreview();
                });
                w = slider;
                break;
            }
            case orv::ControlKind::Memo: {
                auto* memo = new QPlainTextEdit(page);
                auto* fill = new QVBoxLayout(page);
                fill->setContentsMargins(0, 0, 0, 0);
                fill->addWidget(memo);
                memo->setReadOnly(true);
                memo->setFrameStyle(QFrame::NoFrame);
                QPalette pal = memo->palette();
                pal.setColor(QPalette::Base, QColor(0, 0, 128));
                pal.setColor(QPalette::Text, QColor(0, 255, 0));
                memo->setPalette(pal);
                w = memo;
                break;
            }
            case orv::ControlKind::KeyTable: {
                auto* table =
                    new QTableWidget(orv::ActionCount, static_cast<int>(c.items.size()), page);
                QStringList heads;
                for (const char* head : c.items) {
                    heads << QString::fromUtf8(head);
                }
                table->setHorizontalHeaderLabels(heads);
                QStringList actions;
                for (const char* label : orv::ActionLabels) {
                    actions << QString::fromUtf8(label);
                }
                table->setVerticalHeaderLabels(actions);
                // Cells are not typed into. Their texts come from form_ through Refresh, and a new
                // key arrives through eventFilter.
                table->setEditTriggers(QAbstractItemView::NoEditTriggers);
                table->setSelectionMode(QAbstractItemView::SingleSelection);
                table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
                table->verticalHeader()->setDefaultSectionSize(18);
                // The filter sees a key press before the table does, so a key meant for a binding
                // does not move the current cell or start the table's search.
                table->installEventFilter(this);
                // One click on a cell is enough, and the line below says what happens next.
                connect(table, &QTableWidget::cellClicked, this, &TForm4::StartKeyCapture);
                w = table;
                break;
            }
            case orv::ControlKind::Choice: {
                auto* group = new QGroupBox(text, page);
                auto* column = new QVBoxLayout(group);
                column->setContentsMargins(8, 2, 8, 4);
                auto* list = new QComboBox(group);
                column->addWidget(list);
                // activated comes only from the player's own choice, not from setCurrentIndex or
                // from refilling the list.
                connect(list, &QComboBox::activated, this, [this, i](int item) {
                    if (!refreshing_) {
                        form_.Set(i, item);
                        Refresh();
                    }
                });
                order.push_back(list);
                w = group;
                break;
            }
            // An Edit row becomes a plain label as well, and Refresh relies on that when it casts
            // both kinds to QLabel.
            case orv::ControlKind::Label:
            case orv::ControlKind::Edit:
                w = new QLabel(text, page);
                break;
        }
        w->setObjectName(c.name);
        // The memo has no place of its own to set: the layout on its page stretches it over the
        // whole page.
        if (c.kind != orv::ControlKind::Memo) {
            w->setGeometry(c.place.x, c.place.y, c.place.w, c.place.h);
        }
        // These two kinds have already added their inner widgets, the radio buttons or the list,
        // which take the focus in place of the surrounding box.
        if (c.kind != orv::ControlKind::RadioGroup && c.kind != orv::ControlKind::Choice) {
            order.push_back(w);
        }
        controls_[static_cast<size_t>(i)] = w;
    }
    for (const std::vector<QWidget*>& order : tabOrder) {
        // Neighbours are linked in pairs, so three widgets need two calls, and a list with one
        // widget or none needs no call.
        for (size_t k = 1; k < order.size(); ++k) {
            QWidget::setTabOrder(order[k - 1], order[k]);
        }
    }

    // The member's type picks the cast: a row whose widget is of another class leaves the member
    // null. The name must be that of a row, as the index found for it is used unchecked.
    const auto named = [this]<typename T>(T*& member, const char* name) {
        member = qobject_cast<T*>(controls_[static_cast<size_t>(orv::OptionsControlIndex(name))]);
    };
    named(Button1, "Button1");
    named(Button2, "Button2");
    named(Button3, "Button3");
    named(Button4, "Button4");
    named(CheckBox1, "CheckBox1");
    named(CheckBox2, "CheckBox2");
    named(CheckBox3, "CheckBox3");
    named(CheckBox4, "CheckBox4");
    named(CheckBox5, "CheckBox5");
    named(CheckBox6, "CheckBox6");
    named(RadioGroup1, "RadioGroup1");
    named(TrackBar1, "TrackBar1");
    named(Memo1, "Memo1");
    named(KeyTable, "KeyTable");
    named(KeyStatus, "KeyStatus");
    named(KeyDefaults, "KeyDefaults");
    named(LanguageBox, "LanguageBox");
    // The row's widget is the group box, so the list has to be looked up inside it.
    LanguageList = LanguageBox->findChild<QComboBox*>();
}

// Writes the texts that depend on the language alone. Button captions, labels, the memo and the
// table's cells also depend on the form's state and are left to Refresh, so each caller runs
// Refresh right after this.
void TForm4::Retranslate() {
    setWindowTitle(Utf8(form_.Tr(orv::OptionsFrame.caption)));
    for (int p = 0; p < orv::OptionsPageCount; ++p) {
        PageControl1->setTabText(p, Utf8(form_.Tr(orv::OptionsPageCaptions[p])));
    }
    for (int i = 0; i < orv::OptionsControlCount; ++i) {
        const orv::OptionsControl& c = orv::OptionsControls[i];
        QWidget* w = controls_[static_cast<size_t>(i)];
        const QString text = Utf8(form_.Tr(c.text));
        switch (c.kind) {
            case orv::ControlKind::CheckBox:
                static_cast<QCheckBox*>(w)->setText(text);
                break;
            case orv::ControlKind::RadioGroup: {
                static_cast<QGroupBox*>(w)->setTitle(text);
                const std::vector<std::string> items = form_.Items(i);
                for (size_t item = 0; item < items.size() && item < WaitItems.size(); ++item) {
                    WaitItems[item]->setText(Utf8(items[item]));
                }
                break;
            }
            case orv::ControlKind::Choice:
                static_cast<QGroupBox*>(w)->setTitle(text);
                break;
            case orv::ControlKind::Slider:
                w->setAccessibleName(text);
                break;
            case orv::ControlKind::KeyTable: {
                auto* table = static_cast<QTableWidget*>(w);
                QStringList heads;
                for (const char* head : c.items) {
                    heads << Utf8(form_.Tr(head));
                }
                table->setHorizontalHeaderLabels(heads);
                QStringList actions;
                for (const char* label : orv::ActionLabels) {
                    actions << Utf8(form_.Tr(label));
                }
                table->setVerticalHeaderLabels(actions);
                break;
            }
            default:
                break;
        }
        if (c.kind != orv::ControlKind::CheckBox && c.kind != orv::ControlKind::Button) {
            continue;
        }
        // The designed captions keep the designed places.
        int width = c.place.w;
        for (const char* caption : {c.text, c.onText}) {
            if (caption != nullptr && form_.Tr(caption) != caption) {
                // Suppose a place starts at 10 and is 80 wide, and its room ends at 150: the room
                // is 140. A caption needing 120 gets 120, one needing 200 is held to 140, and one
                // needing 60 keeps the designed 80. The wider result of the row's two captions
                // wins.
                const int room = orv::RightEdgeOfRoom(i) - c.place.x;
                width = std::max(width, std::min(WidthFor(w, Utf8(form_.Tr(caption))), room));
            }
        }
        // Done even when nothing was widened, so a control that grew for one language returns to
        // its designed width in another.
        w->resize(width, c.place.h);
    }
}

// Copies the form's state to the widgets, row by row. It does not re-enter itself, since the
// handlers that would call it check refreshing_ first; a new handler that calls it must do the
// same.
void TForm4::Refresh() {
    refreshing_ = true;
    PageControl1->setCurrentIndex(form_.Page());
    for (int i = 0; i < orv::OptionsControlCount; ++i) {
        const orv::OptionsControl& c = orv::OptionsControls[i];
        QWidget* w = controls_[static_cast<size_t>(i)];
        w->setEnabled(form_.Enabled(i));
        const int value = form_.Value(i);
        switch (c.kind) {
            case orv::ControlKind::Button:
                static_cast<QPushButton*>(w)->setText(Utf8(form_.Text(i)));
                break;
            case orv::ControlKind::CheckBox:
                static_cast<QCheckBox*>(w)->setChecked(value != 0);
                break;
            case orv::ControlKind::RadioGroup:
                // With three items, say, the values 0 to 2 check a button, while -1 or 3 clears
                // them all.
                if (value >= 0 && value < static_cast<int>(WaitItems.size())) {
                    WaitItems[static_cast<size_t>(value)]->setChecked(true);
                } else {
                    // No item: an exclusive group lets go of its choice only this way.
                    waitGroup_->setExclusive(false);
                    for (QRadioButton* item : WaitItems) {
                        item->setChecked(false);
                    }
                    waitGroup_->setExclusive(true);
                }
                break;
            case orv::ControlKind::Slider:
                static_cast<QSlider*>(w)->setValue(value);
                break;
            case orv::ControlKind::Memo: {
                auto* memo = static_cast<QPlainTextEdit*>(w);
                const QString text = HowToText(form_);
                // Setting the text again would throw the player's scroll position back to the top,
                // so it is replaced only when a line has changed.
                if (memo->toPlainText() != text) {
                    memo->setPlainText(text);
                }
                break;
            }
            case orv::ControlKind::KeyTable: {
                auto* table = static_cast<QTableWidget*>(w);
                for (int row = 0; row < table->rowCount(); ++row) {
                    for (int column = 0; column < table->columnCount(); ++column) {
                        const QString text = Utf8(form_.CellText(row, column));
                        // A cell has no item until the first Refresh gives it one, which the table
                        // then owns. Later calls change the text in place.
                        if (QTableWidgetItem* item = table->item(row, column)) {
                            item->setText(text);
                        } else {
                            table->setItem(row, column, new QTableWidgetItem(text));
                        }
                    }
                }
                break;
            }
            case orv::ControlKind::Choice: {
                auto* list = w->findChild<QComboBox*>();
                QStringList items;
                for (const std::string& item : form_.Items(i)) {
                    items << Utf8(item);
                }
                QStringList shown;
                for (int k = 0; k < list->count(); ++k) {
                    shown << list->itemText(k);
                }
                // The list is rebuilt only when its entries differ, for instance after a change of
                // language. clear() loses the current index, so the value is set after the refill.
                if (shown != items) {
                    list->clear();
                    list->addItems(items);
                }
                list->setCurrentIndex(value);
                break;
            }
            case orv::ControlKind::Label:
            case orv::ControlKind::Edit:
                static_cast<QLabel*>(w)->setText(Utf8(form_.Text(i)));
                break;
        }
    }
    refreshing_ = false;
}

void TForm4::Press(int control) {
    // The form carries out the button's action and tells whether the dialog is finished. accept()
    // and reject() end the exec() that Execute waits in; Open means that values may have changed
    // and the dialog stays, so the widgets are brought up to date.
    switch (form_.Press(control)) {
        case orv::OptionsForm::Outcome::Accepted:
            accept();
            break;
        case orv::OptionsForm::Outcome::Cancelled:
            reject();
            break;
        case orv::OptionsForm::Outcome::Open:
            Refresh();
            break;
    }
}

void TForm4::StartKeyCapture(int row, int column) {
    // The cell gets both the current position and the focus, because eventFilter listens to
    // KeyTable alone and the next key would otherwise go to another control.
    KeyTable->setCurrentCell(row, column);
    KeyTable->setFocus();
    form_.ChooseCell(row, column);
    Refresh();
}

bool TForm4::PadPressed(plat::PadControl control) {
    // The form is asked first, so a cell waiting for a pad control gets the press, A included,
    // before A can mean choosing a cell.
    if (form_.PadPressed(control)) {
        Refresh();
        return true;
    }
    // currentRow() is -1 when no cell is current, hence the range test below.
    const int row = KeyTable->currentRow();
    const bool onPadCell = focusWidget() == KeyTable &&
                           KeyTable->currentColumn() == orv::PadColumn && row >= 0 &&
                           row < orv::ActionCount;
    if (control != plat::PadControl::A || !onPadCell) {
        return false;
    }
    // The A that starts the wait is used up here and does not reach the form again, so it is not
    // bound by the same press.
    form_.ChoosePadCell(row);
    Refresh();
    return true;
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the table are handled here. Returning true keeps a key from the table
    // and the dialog; what is not used goes on to the base class and then to the table.
    if (watched != KeyTable || event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (form_.WaitsForKey() || form_.WaitsForPad()) {
        // Holding down the Enter that chose the cell sends repeats, and without this test the
        // first repeat would be offered as the new key at once.
        if (key->isAutoRepeat() && form_.WaitsForKey()) {
            return true;
        }
        // Escape is recognised by Qt's own key value, whatever PhysicalKeyOf would return for it,
        // so that it can cancel the wait.
        const orv::KeyCode code =
            key->key() == Qt::Key_Escape ? orv::keycode::Escape : PhysicalKeyOf(*key);
        // A key the form does not take falls through to the Enter test and from there to the usual
        // handling.
        if (form_.KeyPressed(code)) {
            Refresh();
            return true;  // bound or cancelled: the dialog stays open
        }
    }
    // Enter on a cell changes it, rather than pressing OK.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && KeyTable->currentRow() >= 0 && !key->isAutoRepeat()) {
        StartKeyCapture(KeyTable->currentRow(), KeyTable->currentColumn());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int TForm4::WaitItem() const {
    return waitGroup_->checkedId();
}

void TForm4::PlayVolumePreview() {
    // Both the timer and the slider's release end here. The volume is read from the slider now,
    // not when the wait began, so the value it came to rest on is heard; without a PreviewVolume
    // nothing happens.
    if (PreviewVolume && CheckBox1->isChecked()) {
        PreviewVolume(TrackBar1->value());
    }
}

// The form must be opened with state before Refresh can show its values. exec() then blocks while
// the handlers above work on form_, and this method assigns to state only after OK, so the caller
// can rely on false meaning that nothing was taken over.
bool TForm4::Execute(orv::OptionsDialogState& state) {
    if (KeyNames) {
        form_.SetKeyNamer(KeyNames());  // the layout may have changed since the last opening
    }
    form_.Open(state);
    Retranslate();  // the language may have changed since the last opening
    Refresh();
    previewTimer_->stop();  // opening is no choice of the player's
    const bool accepted = exec() == QDialog::Accepted;
    previewTimer_->stop();  // nothing is heard once the dialog is gone
    if (!accepted) {
        return false;
    }
    state = form_.Values();
    return true;
}

}  // namespace orvui
