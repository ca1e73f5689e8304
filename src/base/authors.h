#pragma once

#include <QString>

namespace Quilbran {

// Who made the program and how to reach them; shown on the main window, the about window and the report.
inline const QString kAuthorCredit = QStringLiteral("Programme conçu par l'équipe QUILBRAN");
inline const QString kAuthorEmail = QStringLiteral("quilbran@example.org");
inline const QString kWebSite = QStringLiteral("https://www.example.org/quilbran");
inline const QString kApplicationTitle = QStringLiteral(" QUILBRAN 1.0");

} // namespace Quilbran
