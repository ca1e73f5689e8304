#include "scores/age.h"

#include <QTest>

using namespace Quilbran;

Q_DECLARE_METATYPE(Age::Decision)
Q_DECLARE_METATYPE(std::optional<Age::BirthDate>)

// The age on the examination date and the answer to "oui from N years on", for full dates, dates
// without day or month, impossible days and months, dates after the examination and ages over 120.
class TestAge : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void decision_data();
    void decision();
    void leapYears_data();
    void leapYears();
};

namespace {

std::optional<Age::BirthDate> date(int year, std::optional<int> month, std::optional<int> day)
{
    return Age::BirthDate{year, month, day};
}

const char *name(Age::Decision d)
{
    switch (d) {
    case Age::Decision::Yes: return "yes";
    case Age::Decision::No: return "no";
    case Age::Decision::Undecided: return "undecided";
    case Age::Decision::Refused: return "refused";
    }
    return "?";
}

} // namespace

void TestAge::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<Age::BirthDate>>("expected");

    QTest::newRow("full date") << "18/05/1965" << date(1965, 5, 18);
    QTest::newRow("short parts padded on the left") << " 5/ 3/1940" << date(1940, 3, 5);
    QTest::newRow("short parts typed before a slash") << "5 /3 /1940" << date(1940, 3, 5);
    QTest::newRow("year only") << "  /  /1965" << date(1965, std::nullopt, std::nullopt);
    QTest::newRow("no day") << "  /05/1965" << date(1965, 5, std::nullopt);
    QTest::newRow("no month") << "18/  /1965" << date(1965, std::nullopt, 18);
    QTest::newRow("impossible parts kept as typed") << "99/99/1965" << date(1965, 99, 99);
    QTest::newRow("year zero") << "01/01/0000" << date(0, 1, 1);
    QTest::newRow("empty field") << "  /  /    " << std::optional<Age::BirthDate>();
    QTest::newRow("year digit missing") << "18/05/196 " << std::optional<Age::BirthDate>();
    QTest::newRow("year digit missing inside") << "18/05/1 65" << std::optional<Age::BirthDate>();
    QTest::newRow("not the field's shape") << "18.05.1965" << std::optional<Age::BirthDate>();
}

void TestAge::parse()
{
    QFETCH(QString, text);
    QFETCH(std::optional<Age::BirthDate>, expected);
    const std::optional<Age::BirthDate> got = Age::parseBirthDate(text);
    QCOMPARE(got.has_value(), expected.has_value());
    if (!got)
        return;
    QCOMPARE(got->year, expected->year);
    QCOMPARE(got->month, expected->month);
    QCOMPARE(got->day, expected->day);
}

void TestAge::decision_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QDate>("examination");
    QTest::addColumn<int>("minimumAge");
    QTest::addColumn<Age::Decision>("expected");
    QTest::addColumn<int>("youngest"); // -1 when refused
    QTest::addColumn<int>("oldest");

    using D = Age::Decision;
    const QDate exam(2026, 6, 15);

    // The day before, on and after the birthday, at each threshold the items use: 66 ("supérieur
    // à 65 ans"), 76 ("supérieur à 75 ans"), 70 ("égal ou supérieur à 70 ans") and 65 (">= 65").
    for (const int n : {66, 76, 70, 65}) {
        const int year = exam.year() - n;
        const auto text = [year](int day) { return QStringLiteral("%1/06/%2").arg(day, 2, 10, QChar(u'0')).arg(year); };
        QTest::addRow("%d: birthday the day before", n) << text(14) << exam << n << D::Yes << n << n;
        QTest::addRow("%d: birthday on the day", n) << text(15) << exam << n << D::Yes << n << n;
        QTest::addRow("%d: birthday the day after", n) << text(16) << exam << n << D::No << n - 1 << n - 1;
        QTest::addRow("%d: a year younger, birthday the day before", n)
            << QStringLiteral("14/06/%1").arg(year + 1) << exam << n << D::No << n - 1 << n - 1;
    }

    // A birthday in another month than the examination's.
    QTest::newRow("birthday months later") << "01/12/1960" << exam << 66 << D::No << 65 << 65;
    QTest::newRow("birthday months before") << "31/01/1960" << exam << 66 << D::Yes << 66 << 66;

    // Born 29 February: the birthday is 1 March in a year without 29 February.
    QTest::newRow("29 Feb, 28 Feb of a common year") << "29/02/1960" << QDate(2026, 2, 28) << 66 << D::No << 65 << 65;
    QTest::newRow("29 Feb, 1 Mar of a common year") << "29/02/1960" << QDate(2026, 3, 1) << 66 << D::Yes << 66 << 66;
    QTest::newRow("29 Feb, 28 Feb of a leap year") << "29/02/1952" << QDate(2028, 2, 28) << 76 << D::No << 75 << 75;
    QTest::newRow("29 Feb, 29 Feb of a leap year") << "29/02/1952" << QDate(2028, 2, 29) << 76 << D::Yes << 76 << 76;
    QTest::newRow("28 Feb, 28 Feb of a common year") << "28/02/1960" << QDate(2026, 2, 28) << 66 << D::Yes << 66 << 66;
    QTest::newRow("1 Mar, 29 Feb of a leap year") << "01/03/1952" << QDate(2028, 2, 29) << 76 << D::No << 75 << 75;

    // The year only: answered when the year decides either way, left when the birthday could.
    QTest::newRow("year only, either side of 66") << "  /  /1960" << exam << 66 << D::Undecided << 65 << 66;
    QTest::newRow("year only, older than 65 either way") << "  /  /1960" << exam << 65 << D::Yes << 65 << 66;
    QTest::newRow("year only, younger than 70 either way") << "  /  /1960" << exam << 70 << D::No << 65 << 66;
    QTest::newRow("year only, either side of 76") << "  /  /1950" << exam << 76 << D::Undecided << 75 << 76;
    QTest::newRow("year only, either side of 70") << "  /  /1956" << exam << 70 << D::Undecided << 69 << 70;
    QTest::newRow("year only, examined on 31 Dec") << "  /  /1960" << QDate(2026, 12, 31) << 66 << D::Yes << 66 << 66;
    QTest::newRow("year only, examined on 1 Jan") << "  /  /1960" << QDate(2026, 1, 1) << 66 << D::Undecided << 65 << 66;
    QTest::newRow("year only, a year under") << "  /  /1961" << QDate(2026, 12, 30) << 66 << D::No << 64 << 65;

    // A day or a month alone narrows the range.
    QTest::newRow("month only, earlier month") << "  /05/1960" << exam << 66 << D::Yes << 66 << 66;
    QTest::newRow("month only, the examination's month") << "  /06/1960" << exam << 66 << D::Undecided << 65 << 66;
    QTest::newRow("month only, later month") << "  /07/1960" << exam << 66 << D::No << 65 << 65;
    QTest::newRow("day only") << "31/  /1960" << exam << 66 << D::Undecided << 65 << 66;
    QTest::newRow("day only, the 1st on 1 Jan") << " 1/  /1960" << QDate(2026, 1, 1) << 66 << D::Undecided << 65 << 66;

    // Days and months the calendar has not are taken as not given.
    QTest::newRow("31 April: April") << "31/04/1960" << exam << 66 << D::Yes << 66 << 66;
    QTest::newRow("29 Feb of a common year: February") << "29/02/1961" << QDate(2027, 2, 14) << 66 << D::Undecided
                                                       << 65 << 66;
    QTest::newRow("month 13: year only") << "01/13/1960" << exam << 66 << D::Undecided << 65 << 66;
    QTest::newRow("day 99 and month 99: year only") << "99/99/1960" << exam << 66 << D::Undecided << 65 << 66;
    QTest::newRow("day 0: month only") << "00/05/1960" << exam << 66 << D::Yes << 66 << 66;

    // Born after the examination, or over 120: nothing is answered.
    QTest::newRow("born the day after the examination") << "16/06/2026" << exam << 66 << D::Refused << -1 << -1;
    QTest::newRow("born years after") << "01/01/2040" << exam << 66 << D::Refused << -1 << -1;
    QTest::newRow("year only, after the examination's year") << "  /  /2027" << exam << 66 << D::Refused << -1 << -1;
    QTest::newRow("born on the examination day") << "15/06/2026" << exam << 66 << D::No << 0 << 0;
    QTest::newRow("year only, the examination's year") << "  /  /2026" << exam << 66 << D::No << 0 << 0;
    QTest::newRow("month only, after the examination") << "  /07/2026" << exam << 66 << D::Refused << -1 << -1;
    QTest::newRow("exactly 120") << "15/06/1906" << exam << 66 << D::Yes << 120 << 120;
    QTest::newRow("121 from today") << "15/06/1905" << exam << 66 << D::Refused << -1 << -1;
    QTest::newRow("120 until tomorrow") << "16/06/1905" << exam << 66 << D::Yes << 120 << 120;
    QTest::newRow("year only, 120 or 121") << "  /  /1905" << exam << 66 << D::Yes << 120 << 121;
    QTest::newRow("year only, over 120 either way") << "  /  /1904" << exam << 66 << D::Refused << -1 << -1;
    QTest::newRow("year zero") << "01/01/0000" << exam << 66 << D::Refused << -1 << -1;
    QTest::newRow("no examination date") << "18/05/1965" << QDate() << 66 << D::Refused << -1 << -1;
}

void TestAge::decision()
{
    QFETCH(QString, birth);
    QFETCH(QDate, examination);
    QFETCH(int, minimumAge);
    QFETCH(Age::Decision, expected);
    QFETCH(int, youngest);
    QFETCH(int, oldest);

    const std::optional<Age::BirthDate> parsed = Age::parseBirthDate(birth);
    QVERIFY(parsed);
    const Age::AgeRange range = Age::ageRange(*parsed, examination);
    const Age::Decision got = Age::decideAtLeast(range, minimumAge);
    QCOMPARE(name(got), name(expected));
    if (expected == Age::Decision::Refused) {
        QVERIFY(range.status != Age::AgeRange::Status::Known);
        QVERIFY(!Age::refusalText(range).isEmpty());
    } else {
        QCOMPARE(range.minimum, youngest);
        QCOMPARE(range.maximum, oldest);
        QVERIFY(Age::refusalText(range).isEmpty());
    }
    // The reason shown on the item says which ages the birthday leaves open.
    const QString reason = Age::undecidedReason(range, minimumAge);
    QCOMPARE(reason.isEmpty(), expected != Age::Decision::Undecided);
    if (expected == Age::Decision::Undecided)
        QVERIFY2(reason.contains(QStringLiteral("%1 ou %2 ans").arg(youngest).arg(oldest)), qPrintable(reason));
}

void TestAge::leapYears_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("leap");
    QTest::newRow("2024") << 2024 << true;
    QTest::newRow("2026") << 2026 << false;
    QTest::newRow("1900") << 1900 << false;
    QTest::newRow("2000") << 2000 << true;
    QTest::newRow("0") << 0 << true;
}

void TestAge::leapYears()
{
    QFETCH(int, year);
    QFETCH(bool, leap);
    QCOMPARE(Age::isLeapYear(year), leap);
    QCOMPARE(Age::daysInMonth(year, 2), leap ? 29 : 28);
}

QTEST_GUILESS_MAIN(TestAge)
#include "tst_age.moc"
