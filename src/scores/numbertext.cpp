/*
 * Trims and signs the text in the locale's own digits and symbols, so separators or zeros longer
 * than one character also work.
 */
#include "scores/numbertext.h"

namespace Quilbran {

QString riskText(double risk, const QLocale &locale)
{
    QLocale format = locale;
    format.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString text = format.toString(risk, 'f', 2);
    const QString point = format.decimalPoint();
    const QString zero = format.zeroDigit();
    const qsizetype at = text.lastIndexOf(point);
    if (at >= 0) {
        qsizetype end = text.size();
        while (end > at + point.size() && text.mid(end - zero.size(), zero.size()) == zero)
            end -= zero.size();
        if (end == at + point.size())
            end = at;
        text.truncate(end);
    }
    // -0.004 prints as "-0.00" and trims to "-0", which parses back as zero and loses its sign;
    // "-0.01" keeps it.
    if (text.startsWith(format.negativeSign()) && format.toDouble(text) == 0.0)
        text.remove(0, format.negativeSign().size());
    return text;
}

} // namespace Quilbran
