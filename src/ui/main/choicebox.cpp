/*
 * Matches a typed letter or digit against the start of each item, ignoring case, and lets the
 * number of matches decide between doing nothing, choosing, and the standard list search.
 */
#include "ui/main/choicebox.h"

#include <QKeyEvent>

namespace Quilbran {

ChoiceBox::ChoiceBox(QWidget *parent)
    : QComboBox(parent)
{
}

void ChoiceBox::keyPressEvent(QKeyEvent *event)
{
    // Alt, Ctrl and their chords stay the window's (access keys, shortcuts).
    const QString text = event->text();
    if ((event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) || text.size() != 1
        || !text.at(0).isLetterOrNumber()) {
        QComboBox::keyPressEvent(event);
        return;
    }
    int only = -1;
    for (int i = 0; i < count(); ++i) {
        if (!itemText(i).startsWith(text, Qt::CaseInsensitive))
            continue;
        if (only >= 0) {
            QComboBox::keyPressEvent(event);
            return;
        }
        only = i;
    }
    // Consumed even when no item matches, so a stray letter leaves the current choice unchanged.
    event->accept();
    if (only < 0)
        return;
    setCurrentIndex(only);
    focusNextChild();
}

} // namespace Quilbran
