#include "scores/scoredefinition.h"
#include "ui/main/currentassessment.h"

#include <QTest>

using namespace Quilbran;

// The main window's assessment without a window: what a date of birth answers on the age items,
// what "Nouveau" leaves of the answers, and the chart's bars.
class TestCurrentAssessment : public QObject
{
    Q_OBJECT
private slots:
    void ageAnswers_data();
    void ageAnswers();
    void sheetInViewComesLast();
    void birthDateProblem_data();
    void birthDateProblem();
    void newAnswersKeepTheUnanswered();
    void chartBars();
};

namespace {

const QDate kExamination(2026, 6, 15);

char letter(Answer answer)
{
    return answer == Answer::Yes ? 'o' : answer == Answer::No ? 'n' : '-';
}

} // namespace

void TestCurrentAssessment::ageAnswers_data()
{
    // One letter a sheet, in notebook order (the age item of HAS-BLED, HEMORR2HAGES, Shireman,
    // Ducrocq, Beyth, ORBIT, ATRIA): "o", "n", or "-" when the date leaves it as it is.
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<bool>("noted"); // every item left as it is says why
    QTest::addColumn<bool>("refused");
    QTest::newRow("65, birthday today") << "15/06/1961" << "nnnnonn" << false << false;
    QTest::newRow("66, birthday today") << "15/06/1960" << "onnoonn" << false << false;
    QTest::newRow("66, birthday tomorrow") << "16/06/1960" << "nnnnonn" << false << false;
    QTest::newRow("76, birthday yesterday") << "14/06/1950" << "ooooooo" << false << false;
    QTest::newRow("year alone: 65 or 66") << "  /  /1960" << "-nn-onn" << true << false;
    QTest::newRow("born after the examination") << "16/06/2026" << "-------" << false << true;
}

void TestCurrentAssessment::ageAnswers()
{
    QFETCH(QString, birth);
    QFETCH(QString, answers);
    QFETCH(bool, noted);
    QFETCH(bool, refused);
    const std::optional<CurrentAssessment::AgeAnswers> decided =
        CurrentAssessment::ageAnswers(birth, kExamination, kSheetCount - 1);
    QVERIFY(decided);
    QString seen(int(kSheetCount), u' ');
    for (const CurrentAssessment::AgeAnswer &item : decided->items) {
        QVERIFY(sheetDefinitions()[std::size_t(item.page)]->items[std::size_t(item.row)].minimumAge > 0);
        seen[item.page] = QLatin1Char(letter(item.answer));
        if (item.answer != Answer::Unanswered)
            QVERIFY2(item.note.isEmpty(), qPrintable(item.note));
        else if (noted)
            QVERIFY(!item.note.isEmpty());
    }
    QCOMPARE(seen, answers);
    QCOMPARE(!decided->refusal.isEmpty(), refused);
}

// Each sheet's evaluation redraws the chart: the sheet in view is answered last.
void TestCurrentAssessment::sheetInViewComesLast()
{
    QVERIFY(!CurrentAssessment::ageAnswers(QStringLiteral("  /  /    "), kExamination, 0)); // no year: nothing to count from
    const std::optional<CurrentAssessment::AgeAnswers> decided =
        CurrentAssessment::ageAnswers(QStringLiteral("18/05/1965"), kExamination, 4);
    QVERIFY(decided);
    QList<int> pages;
    for (const CurrentAssessment::AgeAnswer &item : decided->items)
        pages << item.page;
    QCOMPARE(pages, (QList<int>{5, 6, 0, 1, 2, 3, 4}));
}

void TestCurrentAssessment::birthDateProblem_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a day of the calendar") << "29/02/1960" << "";
    QTest::newRow("31 April") << "31/04/1960" << CurrentAssessment::kImpossibleBirthDate;
    QTest::newRow("29 February of a common year") << "29/02/1961" << CurrentAssessment::kImpossibleBirthDate;
    QTest::newRow("month 13") << "01/13/1960" << CurrentAssessment::kImpossibleBirthDate;
    QTest::newRow("the examination day") << "15/06/2026" << "";
    QTest::newRow("the day after the examination") << "16/06/2026" << CurrentAssessment::kBirthAfterExamination;
    QTest::newRow("year incomplete: left to the field") << "01/01/19  " << "";
}

void TestCurrentAssessment::birthDateProblem()
{
    QFETCH(QString, birth);
    QFETCH(QString, problem);
    QCOMPARE(CurrentAssessment::birthDateProblem(birth, kExamination), problem);
}

void TestCurrentAssessment::newAnswersKeepTheUnanswered()
{
    QCOMPARE(CurrentAssessment::newAnswers({Answer::Yes, Answer::Unanswered, Answer::No, Answer::Yes}),
             (std::vector<Answer>{Answer::No, Answer::Unanswered, Answer::No, Answer::No}));
}

void TestCurrentAssessment::chartBars()
{
    const ScoreDefinition &hasBled = *sheetDefinitions()[0];
    const Evaluation zero = zeroEvaluation(hasBled);
    const auto bars = CurrentAssessment::chartBars(hasBled, zero);
    QCOMPARE(bars[0].label, QStringLiteral("HAS BLED"));
    QCOMPARE(bars[0].value, 0.0);
    QCOMPARE(bars[1].label, QStringLiteral("RISQUE"));
    QCOMPARE(bars[1].value, zero.band.risk);
    // Both in the band's colour: a low risk is green.
    QCOMPARE(bars[0].color, kBandLow);
    QCOMPARE(bars[1].color, kBandLow);
}

QTEST_GUILESS_MAIN(TestCurrentAssessment)
#include "tst_currentassessment.moc"
