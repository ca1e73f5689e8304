#include "scores/evaluation.h"

#include <QTest>

#include <vector>

using namespace Quilbran;

// The evaluation in plain C++: answers in reading order, unanswered items, weighted totals, the
// linked items of Beyth and the zero evaluation of a new assessment.
class TestEvaluation : public QObject
{
    Q_OBJECT
private slots:
    void highestSums_data();
    void highestSums();
    void readingOrder();
    void unansweredKeepsItsField();
    void weightedTotalIsExact();
    void linkedRows_data();
    void linkedRows();
    void zeroEvaluation();
};

namespace {

std::vector<Answer> all(const ScoreDefinition &definition, Answer answer)
{
    return std::vector<Answer>(definition.items.size(), answer);
}

Answer parse(char c)
{
    return c == 'o' ? Answer::Yes : c == 'n' ? Answer::No : Answer::Unanswered;
}

} // namespace

void TestEvaluation::highestSums_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("sum");
    QTest::newRow("HAS-BLED") << 0 << 9;
    QTest::newRow("HEMORR2HAGES") << 1 << 12;
    QTest::newRow("Shireman") << 2 << 417;
    QTest::newRow("Ducrocq") << 3 << 17;
    QTest::newRow("Beyth") << 4 << 7;  // every answer "oui", before the linked rule is applied
    QTest::newRow("ORBIT") << 5 << 7;
    QTest::newRow("ATRIA") << 6 << 10;
}

// Every item at "oui" adds up to the sheet's highest sum; every item at "non" to 0.
void TestEvaluation::highestSums()
{
    QFETCH(int, page);
    QFETCH(int, sum);
    const ScoreDefinition &def = *sheetDefinitions()[std::size_t(page)];
    QCOMPARE(evaluate(def, all(def, Answer::Yes)).sum, sum);
    const Evaluation none = evaluate(def, all(def, Answer::No));
    QCOMPARE(none.sum, 0);
    QCOMPARE(none.band.band, Band::Low);
}

// HAS-BLED's drugs row stands before the alcohol row but fills the ninth point field.
void TestEvaluation::readingOrder()
{
    const ScoreDefinition &def = hasBledDefinition();
    std::vector<Answer> answers = all(def, Answer::No);
    answers[7] = Answer::Yes;  // "Prise d' antiagrégants ou d' antiinflammatoires"
    const Evaluation result = evaluate(def, answers);
    QCOMPARE(result.pointField(9), 1);
    QCOMPARE(result.pointField(8), 0);
    QCOMPARE(result.sum, 1);
    QCOMPARE(result.band.risk, 1.02);
}

// An unanswered item keeps the value its field had; with nothing before, that is 0.
void TestEvaluation::unansweredKeepsItsField()
{
    const ScoreDefinition &def = hemorrhagesDefinition();
    std::vector<Answer> answers = all(def, Answer::No);
    answers[8] = Answer::Unanswered;  // "Facteurs génétiques "
    QCOMPARE(evaluate(def, answers).pointField(9), 0);

    std::vector<std::int32_t> previous(def.items.size(), 0);
    previous[8] = 1;
    previous[0] = 1;  // an answered item does not keep its old value
    const Evaluation result = evaluate(def, answers, previous);
    QCOMPARE(result.pointField(9), 1);
    QCOMPARE(result.pointField(1), 0);
    QCOMPARE(result.sum, 1);
    QCOMPARE(result.band.band, Band::Mid);
}

void TestEvaluation::weightedTotalIsExact()
{
    const ScoreDefinition &def = shiremanDefinition();
    std::vector<Answer> answers = all(def, Answer::No);
    answers[1] = Answer::Yes;  // 0.71
    answers[3] = Answer::Yes;  // 0.58
    const Evaluation result = evaluate(def, answers);
    QCOMPARE(result.sum, 129);
    QCOMPARE(result.total(), 129 / 100.0);
    QCOMPARE(result.band.band, Band::Mid);
}

void TestEvaluation::linkedRows_data()
{
    // Beyth's answers in row order (o = oui, n = non, - = unanswered); rows 3 to 6 are linked.
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QList<int>>("cleared");
    QTest::newRow("none linked at oui") << "ooonnnn" << QList<int>{};
    QTest::newRow("one linked at oui") << "nnnnnon" << QList<int>{};
    QTest::newRow("first of two wins") << "nnnnono" << QList<int>{6};
    QTest::newRow("all four at oui") << "nnnoooo" << QList<int>{4, 5, 6};
    QTest::newRow("unanswered linked item goes to non") << "nnnno--" << QList<int>{5, 6};
    QTest::newRow("unlinked rows untouched") << "ooooooo" << QList<int>{4, 5, 6};
}

void TestEvaluation::linkedRows()
{
    QFETCH(QString, answers);
    QFETCH(QList<int>, cleared);
    std::vector<Answer> parsed;
    for (QChar c : answers)
        parsed.push_back(parse(char(c.unicode())));
    const std::vector<int> rows = linkedRowsToClear(beythDefinition(), parsed);
    QCOMPARE(QList<int>(rows.begin(), rows.end()), cleared);
    // No rule on a sheet without linked items.
    QVERIFY(linkedRowsToClear(hasBledDefinition(), all(hasBledDefinition(), Answer::Yes)).empty());
}

void TestEvaluation::zeroEvaluation()
{
    for (const ScoreDefinition *def : sheetDefinitions()) {
        const Evaluation zero = ::zeroEvaluation(*def);
        QCOMPARE(zero.sum, 0);
        QCOMPARE(zero.total(), 0.0);
        QCOMPARE(zero.points.size(), def->items.size());
        QCOMPARE(zero.band.band, Band::Low);
        QCOMPARE(zero.band.risk, def->bands.front().risk);
    }
}

QTEST_GUILESS_MAIN(TestEvaluation)
#include "tst_evaluation.moc"
