#pragma once

#include <QString>

class QWidget;

namespace Quilbran {

// The program's modal message boxes, with French buttons set explicitly (never Qt's translations).
namespace MessageBox {

// The caption of the error and warning boxes: the application's title (Application::setTitle),
// empty until it is set.
QString caption();
void setCaption(const QString &caption);

// "Confirmation" box: question icon, "&Oui" (default, Enter) and "&Non" (Escape). Closing the box
// counts as "Non". Returns true only for "Oui".
bool confirm(QWidget *parent, const QString &text);

// Error box captioned with the application title: error icon, OK. `details`, when given, is kept
// behind the box's details button (for a technician: the system's own words).
void error(QWidget *parent, const QString &text, const QString &details = QString());

// Warning box captioned with the application title: warning icon, OK; `details` as for error.
void warning(QWidget *parent, const QString &text, const QString &details = QString());

} // namespace MessageBox

} // namespace Quilbran
