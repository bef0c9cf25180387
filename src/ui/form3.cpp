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

namespace orvui {

namespace {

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
    setFixedSize(189, 56);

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

void TForm3::Prepare(const std::string& caption) {
    Button1->setEnabled(false);
    Edit1->clear();
    Panel1->setText(QString::fromStdString(caption));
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
