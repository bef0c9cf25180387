#include "ui/form3.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QValidator>

#include "ui/dialog_guard.h"
#include "ui/fonts.h"
#include "ui/letter_picker.h"

namespace orvui {

namespace {

// Control characters (a pasted line break above all) never get into a name: they are dropped
// as they arrive, and the cursor stays where it was.
class NameValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        for (qsizetype i = input.size() - 1; i >= 0; --i) {
            if (input[i].category() == QChar::Other_Control) {
                input.remove(i, 1);
                if (pos > i) {
                    --pos;
                }
            }
        }
        return Acceptable;
    }
};

}  // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent, DialogFlags) {
    const orv::DialogFrame& frame = orv::NameEntryFrame;
    setObjectName(frame.name);
    setWindowTitle(QString::fromUtf8(frame.caption));
    setFont(UiFont(frame.fontPx));
    setFixedSize(frame.width, frame.height);

    for (const orv::NameEntryControl& c : orv::NameEntryControls) {
        QWidget* w = nullptr;
        const QString text = QString::fromUtf8(c.text);
        switch (c.kind) {
            case orv::ControlKind::Label:
                w = Panel1 = new QLabel(text, this);
                break;
            case orv::ControlKind::Edit:
                w = Edit1 = new QLineEdit(this);
                break;
            default:
                w = Button1 = new QPushButton(text, this);
                break;
        }
        w->setObjectName(c.name);
        w->setGeometry(c.place.x, c.place.y, c.place.w, c.place.h);
        w->setFont(UiFont(c.fontPx, c.bold));
    }
    Edit1->setMaxLength(orv::NameMaxLength);
    // The input method is asked for plain letters first but is never switched off: Japanese
    // names must be typeable.
    Edit1->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    Edit1->setValidator(new NameValidator(Edit1));
    Button1->setDefault(true);
    Button1->setAutoDefault(true);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    Picker = new LetterPicker(form_.Picker(), this);
    const QSize pickerSize = Picker->sizeHint();
    Picker->setGeometry((frame.width - pickerSize.width()) / 2, orv::LetterPickerTop,
                        pickerSize.width(), pickerSize.height());
    Picker->hide();
    Button1->installEventFilter(this);
    connect(Picker, &LetterPicker::CharacterChosen, this, [this](QChar c) { Edit1->insert(c); });
    connect(Picker, &LetterPicker::DeleteChosen, this, [this] { Edit1->backspace(); });
    connect(Picker, &LetterPicker::OkChosen, this, [this] { Confirm(); });
    Refresh();
}

void TForm3::Refresh() {
    refreshing_ = true;
    Panel1->setText(QString::fromStdString(form_.Caption()));
    const QString text = QString::fromStdString(form_.Text());
    if (Edit1->text() != text) {
        Edit1->setText(text);
    }
    Button1->setEnabled(form_.OkEnabled());
    Picker->update();
    refreshing_ = false;
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    // The picker's OK cell follows the button, whoever enables or disables it.
    if (watched == Button1 && event->type() == QEvent::EnabledChange) {
        Picker->SetOkEnabled(Button1->isEnabled());
    }
    return QDialog::eventFilter(watched, event);
}

void TForm3::ShowPicker(bool shown) {
    Picker->setVisible(shown);
    const orv::DialogFrame& frame = orv::NameEntryFrame;
    const int height =
        shown ? Picker->geometry().bottom() + 1 + orv::LetterPickerBottomMargin : frame.height;
    setFixedSize(frame.width, height);
}

bool TForm3::PadPressed(plat::PadControl control) {
    if (Picker->isHidden()) {
        return false;
    }
    using Step = orv::NameEntryForm::PadStep;
    const Step step = form_.PadPressed(control);
    switch (step.kind) {
        case Step::Nothing:
            return false;
        case Step::Moved:
            Picker->update();
            break;
        case Step::Insert:
            Edit1->insert(QChar(step.character));
            break;
        case Step::Delete:
            Edit1->backspace();
            break;
        case Step::Confirm:
            Confirm();
            break;
    }
    return true;
}

void TForm3::keyPressEvent(QKeyEvent* e) {
    // There is no cancel button: Escape does nothing here.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TForm3::Edit1Change() {
    if (refreshing_) {
        return;
    }
    // Every change counts: OK is enabled and stays so, also when the text is deleted again.
    form_.Edited(Edit1->text().toStdString());
    Refresh();
}

void TForm3::Button1Click() {
    accept();
}

void TForm3::Confirm() {
    // Exactly what a click on OK does, so OK's rule holds for the pad too.
    if (Button1->isEnabled()) {
        Button1->click();
    }
}

void TForm3::SetTexts(const plat::Catalogue* texts) {
    form_.SetTexts(texts);
    Picker->SetTexts(texts);
}

void TForm3::Prepare(const std::string& caption) {
    form_.Prepare(caption);
    // The language may have changed since the last entry.
    setWindowTitle(QString::fromStdString(std::string(form_.Tr(orv::NameEntryFrame.caption))));
    for (const orv::NameEntryControl& c : orv::NameEntryControls) {
        if (c.kind == orv::ControlKind::Button) {
            Button1->setText(QString::fromStdString(std::string(form_.Tr(c.text))));
        }
    }
    Refresh();
}

std::string TForm3::AskName(const std::string& caption) {
    Prepare(caption);  // a re-ask after an empty answer keeps everything as it was
    Edit1->setFocus();
    if (QInputMethod* im = QGuiApplication::inputMethod()) {
        im->reset();  // no half-composed text from elsewhere
    }
    exec();  // OK and the close box end it alike; only the text matters
    const std::string name = Edit1->text().toStdString();
    form_.Closed(name);
    return name;
}

}  // namespace orvui
