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

constexpr int PlainHeight = 56;
constexpr int DialogWidth = 189;
constexpr int PickerTop = 56;
constexpr int PickerBottomMargin = 4;

// Control characters (a pasted line break above all) never get into a name: they are dropped
// as they arrive.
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
    setObjectName("Form3");
    setWindowTitle("NameEntry");
    setFont(UiFont(12));
    setFixedSize(DialogWidth, PlainHeight);

    Panel1 = new QLabel("Name Entry", this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(11, 4, 105, 17);
    Panel1->setFont(UiFont(16));

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(16, 24, 97, 27);
    Edit1->setMaxLength(6);
    Edit1->setFont(UiFont(19));
    // The input method is asked for plain letters first but is never switched off: Japanese
    // names must be typeable.
    Edit1->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    Edit1->setValidator(new NameValidator(Edit1));

    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(120, 24, 65, 25);
    Button1->setFont(UiFont(16, true));
    Button1->setDefault(true);
    Button1->setAutoDefault(true);
    Button1->setEnabled(false);

    // Every change of the text counts, also the emptying before each new entry when the field
    // still holds the previous name: from the second entry of a run OK starts enabled.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    Picker = new LetterPicker(this);
    const QSize pickerSize = Picker->sizeHint();
    Picker->setGeometry((DialogWidth - pickerSize.width()) / 2, PickerTop, pickerSize.width(),
                        pickerSize.height());
    Picker->hide();
    Picker->SetOkEnabled(Button1->isEnabled());
    Button1->installEventFilter(this);
    connect(Picker, &LetterPicker::CharacterChosen, this, [this](QChar c) { Edit1->insert(c); });
    connect(Picker, &LetterPicker::DeleteChosen, this, [this] { Edit1->backspace(); });
    connect(Picker, &LetterPicker::OkChosen, this, [this] { Confirm(); });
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
    const int height = shown ? Picker->geometry().bottom() + 1 + PickerBottomMargin : PlainHeight;
    setFixedSize(DialogWidth, height);
}

bool TForm3::PadPressed(plat::PadControl control) {
    if (Picker->isHidden()) {
        return false;
    }
    using plat::PadControl;
    switch (control) {
        case PadControl::DpadUp:
            Picker->Move(LetterPicker::Direction::Up);
            return true;
        case PadControl::DpadDown:
            Picker->Move(LetterPicker::Direction::Down);
            return true;
        case PadControl::DpadLeft:
            Picker->Move(LetterPicker::Direction::Left);
            return true;
        case PadControl::DpadRight:
            Picker->Move(LetterPicker::Direction::Right);
            return true;
        case PadControl::A:
            Picker->Activate();
            return true;
        case PadControl::B:
            // Nothing on an empty field, but still taken: B never closes this dialog.
            Edit1->backspace();
            return true;
        case PadControl::Start:
            Confirm();
            return true;
        default:
            return false;
    }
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
    // Stays enabled even when the text is deleted again.
    Button1->setEnabled(true);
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

void TForm3::Prepare(const std::string& caption) {
    Button1->setEnabled(false);
    Edit1->clear();
    Panel1->setText(QString::fromStdString(caption));
    Picker->Reset();
}

std::string TForm3::AskName(const std::string& caption) {
    if (!reasking_) {
        Prepare(caption);
    }
    Edit1->setFocus();
    if (QInputMethod* im = QGuiApplication::inputMethod()) {
        im->reset();  // no half-composed text from elsewhere
    }
    exec();  // OK and the close box end it alike; only the text matters
    const std::string name = Edit1->text().toStdString();
    reasking_ = name.empty();
    return name;
}

}  // namespace orvui
