#pragma once

#include <QString>

#include <cstdint>

namespace Quilbran {

// The print command's texts and number formats; the command itself is the main window's.
namespace PrintCommand {

// The question asked before printing, with its nine trailing spaces.
inline const QString kQuestion = QStringLiteral("Imprimer le contenu de la fiche en cours ?         ");
inline const QString kNoPrinter = QStringLiteral("Aucune imprimante n'est installée : la fiche n'a pas été imprimée.");

// Numbers as the reports print them: integers in plain digits; weighted values in the general
// format with 15 significant digits and the user's decimal separator, never grouped.
QString integerText(std::int32_t value);
QString realText(double value);

// The message for a print that could not be made, with its reason.
QString failureText(const QString &printerName, const QString &reason);

} // namespace PrintCommand

} // namespace Quilbran
