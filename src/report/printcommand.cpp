#include "report/printcommand.h"

#include <QLocale>

namespace Quilbran {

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
    // The sentence ends once: a reason ending in its own full stop does not double it.
    QString why = reason.trimmed();
    while (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    if (printerName.isEmpty())
        return QStringLiteral("La fiche n'a pas été imprimée : %1.").arg(why);
    return QStringLiteral("La fiche n'a pas été imprimée sur « %1 » : %2.").arg(printerName, why);
}

} // namespace PrintCommand

} // namespace Quilbran
