#pragma once

#include <QString>

class QWidget;

// The program's modal message boxes, with French buttons set explicitly (never Qt's translations).
namespace MessageBox {

// "Confirmation" box: question icon, "&Oui" (default, Enter) and "&Non" (Escape). Closing the box
// counts as "Non". Returns true only for "Oui".
bool confirm(QWidget *parent, const QString &text);

// Error box captioned with the application title: error icon, OK.
void error(QWidget *parent, const QString &text);

// Warning box captioned with the application title: warning icon, OK.
void warning(QWidget *parent, const QString &text);

} // namespace MessageBox
