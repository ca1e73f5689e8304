#include "ui/main/yesnobox.h"

#include <QKeyEvent>

namespace Quilbran {

const QString YesNoBox::kKeysText = QStringLiteral("o\u00a0: oui, n\u00a0: non, r ou Suppr\u00a0: non renseigné");

YesNoBox::YesNoBox(QWidget *parent)
    : QComboBox(parent)
{
    addItems({QStringLiteral("(non renseigné)"), QStringLiteral("Oui"), QStringLiteral("Non")});
    setToolTip(kKeysText);
    setAccessibleDescription(kKeysText);
}

void YesNoBox::keyPressEvent(QKeyEvent *event)
{
    // Alt, Ctrl and their chords stay the window's (access keys, shortcuts).
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    int answer = -1;
    switch (event->key()) {
    case Qt::Key_O: answer = 1; break;
    case Qt::Key_N: answer = 2; break;
    case Qt::Key_R:
    case Qt::Key_Delete:
    case Qt::Key_Backspace: answer = 0; break;
    default: break;
    }
    if (answer < 0) {
        // Any other letter answers nothing: a list's search by letters would pick "Non" for "no".
        if (!event->text().isEmpty() && event->text().at(0).isLetterOrNumber()) {
            event->accept();
            return;
        }
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
    setCurrentIndex(answer);
    focusNextChild();
}

} // namespace Quilbran
