#include "scores/summary.h"

#include <QDate>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace Quilbran {

namespace {

const QString kDash = QStringLiteral(" — ");

bool hasDigit(const QString &text)
{
    for (const QChar c : text) {
        if (c.isDigit())
            return true;
    }
    return false;
}

// The rows whose answer is `answer`, in row order, each named by `name`, trimmed.
QStringList captions(const ScoreDefinition &definition, std::span<const Answer> answers, Answer answer,
                     const char *(*name)(const RiskItem &))
{
    QStringList list;
    for (std::size_t row = 0; row < definition.items.size(); ++row) {
        const Answer given = row < answers.size() ? answers[row] : Answer::Unanswered;
        if (given == answer)
            list << QString::fromUtf8(name(definition.items[row])).trimmed();
    }
    return list;
}

const char *sheetCaption(const RiskItem &item)
{
    return item.caption;
}

QString riskWithUnit(const ScoreDefinition &definition, const Evaluation &result, const QLocale &locale)
{
    return riskText(result.band.risk, locale) + QLatin1Char(' ') + QString::fromUtf8(definition.riskUnit);
}

// "20/12/2026" as a date, or an invalid date when it is not a whole one.
QDate parseDate(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return QDate();
    bool okDay = false, okMonth = false, okYear = false;
    const int day = parts.at(0).trimmed().toInt(&okDay);
    const int month = parts.at(1).trimmed().toInt(&okMonth);
    const QString yearText = parts.at(2).trimmed();
    const int year = yearText.toInt(&okYear);
    if (!okDay || !okMonth || !okYear || yearText.size() != 4)
        return QDate();
    return QDate(year, month, day);
}

} // namespace

QString totalText(const Evaluation &result, const QLocale &locale)
{
    if (result.divisor == 1)
        return QString::number(result.sum);
    QLocale format = locale;
    format.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return format.toString(result.total(), 'g', 15);
}

QString rangeText(const ScoreDefinition &definition, const SumRange &range, const QLocale &locale)
{
    auto sumText = [&](std::int32_t sum) {
        Evaluation at;
        at.sum = sum;
        at.divisor = definition.divisor;
        return totalText(at, locale);
    };
    const char *lowWord = bandWord(bandFor(definition.bands, range.low).band);
    const char *highWord = bandWord(bandFor(definition.bands, range.high).band);
    QString classes = QString::fromUtf8(lowWord);
    if (qstrcmp(lowWord, highWord) != 0)
        classes += QStringLiteral(" à ") + QString::fromUtf8(highWord);
    return QStringLiteral("de %1 à %2 / %3 — %4 (incomplet)")
        .arg(sumText(range.low), sumText(range.high), sumText(sumRange(definition, {}).high), classes);
}

QString riskClassLine(const ScoreDefinition &definition, const Evaluation &result, const QLocale &locale)
{
    return QStringLiteral("Risque hémorragique %1 : %2 (%3)")
        .arg(QString::fromUtf8(bandWord(result.band.band)), riskWithUnit(definition, result, locale),
             QString::fromUtf8(riskSource(definition)));
}

QString resultSummary(const ScoreDefinition &definition, std::span<const Answer> answers,
                      const Evaluation &result, const Identity &identity, const QString &programme,
                      bool incomplete, const QLocale &locale)
{
    QStringList lines;
    const SumRange range = sumRange(definition, answers);
    if (incomplete && !range.exact())
        lines << QStringLiteral("%1 : %2").arg(QString::fromUtf8(definition.scoreName), rangeText(definition, range, locale));
    else
        lines << QStringLiteral("%1 : %2 — risque %3 (%4, %5)")
                     .arg(QString::fromUtf8(definition.scoreName), totalText(result, locale),
                          QString::fromUtf8(bandWord(result.band.band)), riskWithUnit(definition, result, locale),
                          QString::fromUtf8(riskSource(definition)));

    // A record states what counts, which a caption may say more broadly.
    const QStringList present = captions(definition, answers, Answer::Yes, recordCaption);
    lines << QStringLiteral("Facteurs présents : ")
                 + (present.isEmpty() ? QStringLiteral("aucun") : present.join(QStringLiteral(" ; ")));
    const QStringList unanswered = captions(definition, answers, Answer::Unanswered, sheetCaption);
    if (!unanswered.isEmpty())
        lines << QStringLiteral("Sans réponse : ") + unanswered.join(QStringLiteral(" ; "));

    QStringList names;
    for (const QString &name : {identity.surname.trimmed(), identity.firstName.trimmed()}) {
        if (!name.isEmpty())
            names << name;
    }
    QString who = names.join(QLatin1Char(' '));
    if (hasDigit(identity.birthDate)) {
        // As the page prints it: an unfilled day or month stays a blank.
        const QString born = QStringLiteral("né(e) le ") + identity.birthDate;
        who = who.isEmpty() ? born : who + QStringLiteral(", ") + born;
    }
    QStringList parts;
    if (!who.isEmpty())
        parts << who;
    if (hasDigit(identity.examinationDate))
        parts << QStringLiteral("évalué le ") + identity.examinationDate.trimmed();
    if (!programme.trimmed().isEmpty())
        parts << programme.trimmed();
    if (!parts.isEmpty())
        lines << parts.join(kDash);
    return lines.join(QLatin1Char('\n'));
}

QString reportFileName(const ScoreDefinition &definition, const Identity &identity)
{
    return reportFileName(QString::fromUtf8(definition.scoreName), identity);
}

QString reportFileName(const QString &subject, const Identity &identity)
{
    auto cleaned = [](const QString &part) {
        QString clean;
        for (const QChar c : part) {
            static const QString refused = QStringLiteral("/\\:*?\"<>|");
            clean += c.isSpace()                                                   ? QChar(u' ')
                   : (c.category() == QChar::Other_Control || refused.contains(c)) ? QChar(u'_')
                                                                                   : c;
        }
        return clean.simplified();
    };
    QString surname = cleaned(identity.surname);
    QString firstName = cleaned(identity.firstName);
    const QDate examined = parseDate(identity.examinationDate);
    const QString date = examined.isValid() ? examined.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    const QString extension = QStringLiteral(".pdf");

    auto join = [&] {
        QString name;
        for (const QString &part : {QStringLiteral("QUILBRAN"), cleaned(subject),
                                    surname, firstName, date}) {
            if (part.isEmpty())
                continue;
            if (!name.isEmpty())
                name += QLatin1Char(' ');
            name += part;
        }
        return name;
    };
    // File systems take names of at most 255 bytes: long names are shortened, each to its share, so
    // that the subject and the date stay.
    const qsizetype over = (join() + extension).toUtf8().size() - kMaxFileNameBytes;
    if (over > 0) {
        const qsizetype namesBytes = surname.toUtf8().size() + firstName.toUtf8().size();
        const qsizetype budget = std::max<qsizetype>(0, namesBytes - over);
        const qsizetype firstNameShare =
            std::min<qsizetype>(firstName.toUtf8().size(), std::max<qsizetype>(budget / 2, budget - surname.toUtf8().size()));
        firstName = truncatedToBytes(firstName, firstNameShare).trimmed();
        surname = truncatedToBytes(surname, budget - firstName.toUtf8().size()).trimmed();
    }
    QString name = join();
    // Windows refuses names ending in a dot; the extension follows at once.
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name + extension;
}

QString truncatedToBytes(const QString &text, qsizetype maxBytes)
{
    // Whole characters as the reader sees them: a letter keeps its accents, an emoji its parts.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        bytes += QStringView(text).mid(kept, next - kept).toUtf8().size();
        if (bytes > maxBytes)
            break;
        kept = next;
    }
    return text.left(kept);
}

} // namespace Quilbran
