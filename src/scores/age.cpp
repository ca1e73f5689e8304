#include "scores/age.h"

#include <algorithm>
#include <limits>

namespace Quilbran {

namespace Age {

namespace {

// The digits of `part`, blanks (spaces) ignored; empty when there is no digit.
std::optional<int> number(QStringView part)
{
    int value = 0;
    bool any = false;
    for (const QChar c : part) {
        if (c == u' ')
            continue;
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        any = true;
    }
    return any ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<BirthDate> parseBirthDate(const QString &fieldText)
{
    if (fieldText.size() != 10 || fieldText.at(2) != u'/' || fieldText.at(5) != u'/')
        return std::nullopt;
    const QStringView text(fieldText);
    const QStringView year = text.mid(6, 4);
    if (std::any_of(year.begin(), year.end(), [](QChar c) { return c < u'0' || c > u'9'; }))
        return std::nullopt;
    BirthDate birth;
    birth.year = *number(year);
    birth.day = number(text.mid(0, 2));
    birth.month = number(text.mid(3, 2));
    return birth;
}

bool isLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

int exactAge(int year, int month, int day, const QDate &on)
{
    // Comparing month and day puts the birthday of 29 February on 1 March of a common year: that
    // year has no day after 28 February and before 1 March.
    const bool beforeBirthday = on.month() < month || (on.month() == month && on.day() < day);
    return on.year() - year - (beforeBirthday ? 1 : 0);
}

AgeRange ageRange(const BirthDate &birth, const QDate &examination)
{
    AgeRange range;
    if (!examination.isValid())
        return range;

    const bool monthValid = birth.month && *birth.month >= 1 && *birth.month <= 12;
    range.monthImpossible = birth.month && !monthValid;
    range.monthUnknown = !monthValid;

    // A typed day stands if some month it may fall in has it.
    bool dayValid = false;
    if (birth.day && *birth.day >= 1) {
        for (int month = 1; month <= 12; ++month) {
            if ((!monthValid || month == *birth.month) && *birth.day <= daysInMonth(birth.year, month))
                dayValid = true;
        }
    }
    range.dayImpossible = birth.day && !dayValid;
    range.dayUnknown = !dayValid;

    int youngest = std::numeric_limits<int>::max();
    int oldest = std::numeric_limits<int>::min();
    for (int month = 1; month <= 12; ++month) {
        if (monthValid && month != *birth.month)
            continue;
        for (int day = 1; day <= daysInMonth(birth.year, month); ++day) {
            if (dayValid && day != *birth.day)
                continue;
            const int age = exactAge(birth.year, month, day, examination);
            if (age < 0)
                continue; // born after the examination: not a possible birth date
            youngest = std::min(youngest, age);
            oldest = std::max(oldest, age);
        }
    }
    if (oldest < 0) {
        range.status = AgeRange::Status::Future;
        return range;
    }
    range.minimum = youngest;
    range.maximum = oldest;
    range.status = youngest > kMaximumAge ? AgeRange::Status::TooOld : AgeRange::Status::Known;
    return range;
}

Decision decideAtLeast(const AgeRange &range, int minimumAge)
{
    if (range.status != AgeRange::Status::Known)
        return Decision::Refused;
    if (range.minimum >= minimumAge)
        return Decision::Yes;
    if (range.maximum < minimumAge)
        return Decision::No;
    return Decision::Undecided;
}

QString undecidedReason(const AgeRange &range, int minimumAge)
{
    if (decideAtLeast(range, minimumAge) != Decision::Undecided)
        return QString();
    QString why;
    if (range.dayImpossible || range.monthImpossible)
        why = QStringLiteral("le jour ou le mois de naissance n'existe pas au calendrier");
    else if (range.dayUnknown && range.monthUnknown)
        why = QStringLiteral("la date de naissance ne donne ni le jour ni le mois");
    else if (range.dayUnknown)
        why = QStringLiteral("la date de naissance ne donne pas le jour");
    else
        why = QStringLiteral("la date de naissance ne donne pas le mois");
    const QString ages = range.maximum == range.minimum + 1
        ? QStringLiteral("%1 ou %2 ans").arg(range.minimum).arg(range.maximum)
        : QStringLiteral("de %1 à %2 ans").arg(range.minimum).arg(range.maximum);
    return QStringLiteral("Réponse non déduite de l'âge : %1, et le jour de l'examen le patient peut avoir %2. "
                          "Répondez vous-même.")
        .arg(why, ages);
}

QString refusalText(const AgeRange &range)
{
    switch (range.status) {
    case AgeRange::Status::Future:
        return QStringLiteral("La date de naissance est postérieure à la date de l'examen. "
                              "Les items d'âge n'ont pas été répondus : corrigez la date de naissance.");
    case AgeRange::Status::TooOld:
        return QStringLiteral("La date de naissance donne un âge de plus de %1 ans. "
                              "Les items d'âge n'ont pas été répondus : corrigez la date de naissance.")
            .arg(kMaximumAge);
    case AgeRange::Status::NoDate:
        return QStringLiteral("La date de l'examen manque : les items d'âge n'ont pas été répondus.");
    case AgeRange::Status::Known:
        break;
    }
    return QString();
}

} // namespace Age

} // namespace Quilbran
