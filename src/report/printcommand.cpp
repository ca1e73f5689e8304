#include "report/printcommand.h"

#include <QLocale>

namespace PrintCommand {

QString integerText(std::int32_t value)
{
    return QString::number(value);
}

QString realText(double value)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

QString failureText(const QString &printerName, const QString &reason)
{
    if (printerName.isEmpty())
        return QStringLiteral("La fiche n'a pas été imprimée : %1.").arg(reason);
    return QStringLiteral("La fiche n'a pas été imprimée sur « %1 » : %2.").arg(printerName, reason);
}

} // namespace PrintCommand
