#include "scores/assessment.h"
#include "scores/assessmentmodel.h"
#include "scores/scorerange.h"
#include "scores/summary.h"

#include <QSignalSpy>
#include <QTest>

#include <vector>

using namespace Quilbran;

// The assessment model without a window: what wins when a fact and a click disagree, answers that
// follow the facts as they stand and never the path, the sample that never counts in the bilan,
// "Nouveau", and the range of an incomplete score.
class TestAssessmentModel : public QObject
{
    Q_OBJECT
private slots:
    void factAgainstClick_data();
    void factAgainstClick();
    void pathDoesNotMatter_data();
    void pathDoesNotMatter();
    void sampleNeverCounts();
    void newAssessment();
    void ranges_data();
    void ranges();
    void rangeText_data();
    void rangeText();
    void incompleteLine();
};

namespace {

constexpr int kHasBled = 0;
constexpr int kBeyth = 4;
constexpr int kHypertension = 0; // HAS-BLED: systolic pressure above 160 mmHg
constexpr int kAgeOver65 = 6;    // HAS-BLED

Answer parse(QChar c)
{
    return c == u'o' ? Answer::Yes : c == u'n' ? Answer::No : Answer::Unanswered;
}

std::vector<Answer> parse(const QString &text)
{
    std::vector<Answer> answers;
    for (QChar c : text)
        answers.push_back(parse(c));
    return answers;
}

QString text(const std::vector<Answer> &answers)
{
    QString s;
    for (Answer a : answers)
        s += a == Answer::Yes ? u'o' : a == Answer::No ? u'n' : u'-';
    return s;
}

PatientFacts withPressure(std::optional<double> systolic)
{
    PatientFacts f;
    f.systolicPressure = systolic;
    return f;
}

// A model whose examination date and date of birth are fixed: 61 years old.
void identify(AssessmentModel &model)
{
    model.takeExaminationDate(QDate(2026, 12, 21));
    model.setIdentity({QStringLiteral("HEMORRAGIE"), QStringLiteral("Jean Pierre"), QStringLiteral("18/05/1965"),
                       QStringLiteral("21/12/2026")});
}

} // namespace

void TestAssessmentModel::factAgainstClick_data()
{
    // The steps, in order: "p170" the bilan's systolic pressure (empty "p" unknown), "o"/"n" a click
    // on the HAS-BLED hypertension item, "x" another fact entered (the sex), "c" every fact cleared.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("origin");
    auto row = [](const char *name, const char *steps, Answer answer, AnswerOrigin origin) {
        QTest::newRow(name) << QString::fromLatin1(steps) << int(answer) << int(origin);
    };
    row("the fact decides", "p170", Answer::Yes, AnswerOrigin::Facts);
    row("a click after the fact stays", "p170 n", Answer::No, AnswerOrigin::Click);
    row("the click stays while the fact decides the same", "p170 n p180", Answer::No, AnswerOrigin::Click);
    row("the click stays when another fact changes", "p170 n x", Answer::No, AnswerOrigin::Click);
    row("a changed fact takes the item back", "p170 n p150", Answer::No, AnswerOrigin::Facts);
    row("a fact that decides otherwise wins over the click", "p150 o p170", Answer::Yes, AnswerOrigin::Facts);
    row("a click on an open item holds while it stays open", "x o", Answer::Yes, AnswerOrigin::Click);
    row("a click before the bilan counts once it holds facts", "o x", Answer::Yes, AnswerOrigin::Click);
    row("an open item nobody clicked is unanswered", "x", Answer::Unanswered, AnswerOrigin::Undecided);
    row("a measure taken back leaves the item open", "p170 p", Answer::Unanswered, AnswerOrigin::Undecided);
    row("the click holds again when the facts are as at the click", "x o p170 p", Answer::Yes, AnswerOrigin::Click);
    row("without facts the sample shows", "p170 c", Answer::Yes, AnswerOrigin::Sample);
    row("without facts the last click shows", "p170 n c", Answer::No, AnswerOrigin::Click);
}

// Decided once, in the model: a click holds as long as the facts decide its item as they did when it
// was clicked; otherwise the facts answer, and an item they leave open is unanswered.
void TestAssessmentModel::factAgainstClick()
{
    QFETCH(QString, steps);
    QFETCH(int, answer);
    QFETCH(int, origin);
    AssessmentModel model;
    identify(model);
    PatientFacts facts;
    bool entered = false;
    for (const QString &step : steps.split(u' ')) {
        if (step.startsWith(u'p')) {
            bool ok = false;
            const double value = step.mid(1).toDouble(&ok);
            facts.systolicPressure = ok ? std::optional<double>(value) : std::nullopt;
            entered = true;
            model.setFacts(facts, entered);
        } else if (step == QLatin1String("x")) {
            facts.sex = Sex::Male;
            entered = true;
            model.setFacts(facts, entered);
        } else if (step == QLatin1String("c")) {
            facts = PatientFacts();
            model.clearFacts();
        } else {
            model.click(kHasBled, kHypertension, parse(step.at(0)));
        }
    }
    QCOMPARE(int(model.answer(kHasBled, kHypertension)), answer);
    QCOMPARE(int(model.origin(kHasBled, kHypertension)), origin);
    // The sheet's evaluation is that of its answers, an unanswered item scoring nothing.
    QCOMPARE(model.evaluation(kHasBled).sum, evaluate(model.definition(kHasBled), model.answers(kHasBled)).sum);
}

void TestAssessmentModel::pathDoesNotMatter_data()
{
    QTest::addColumn<QList<double>>("path");
    QTest::addColumn<double>("final");
    QTest::newRow("typed 1, 17, 172") << QList<double>{1, 17, 172} << 172.0;
    QTest::newRow("typed 1, 16, 165 then corrected to 150") << QList<double>{1, 16, 165, 16, 1, 15, 150} << 150.0;
    QTest::newRow("typed 9, 98") << QList<double>{9, 98} << 98.0;
    QTest::newRow("200 cleared to 2 then 20") << QList<double>{200, 20, 2, 20} << 20.0;
}

// Each sheet holds what the final facts alone give, whatever values the measure passed through.
void TestAssessmentModel::pathDoesNotMatter()
{
    QFETCH(QList<double>, path);
    QFETCH(double, final);
    AssessmentModel typed;
    AssessmentModel pasted;
    identify(typed);
    identify(pasted);
    for (double value : path)
        typed.setFacts(withPressure(value));
    pasted.setFacts(withPressure(final));
    for (int sheet = 0; sheet < typed.sheetCount(); ++sheet) {
        QCOMPARE(text(typed.answers(sheet)), text(pasted.answers(sheet)));
        QCOMPARE(typed.evaluation(sheet).sum, pasted.evaluation(sheet).sum);
    }
    QCOMPARE(assessmentNote(assessmentReport(typed), QString()), assessmentNote(assessmentReport(pasted), QString()));
}

// The first screen's answers stay on the sheets while the bilan holds nothing, and never count in the
// bilan; the date of birth's do.
void TestAssessmentModel::sampleNeverCounts()
{
    AssessmentModel model;
    identify(model);
    const ScoreDefinition &hasBled = model.definition(kHasBled);
    model.answerFromBirthDate(kHasBled, kAgeOver65, Answer::No);
    for (std::size_t row = 0; row < hasBled.items.size(); ++row) {
        const Answer expected = int(row) == kAgeOver65 ? Answer::No : hasBled.items[row].start;
        QCOMPARE(model.answers(kHasBled)[row], expected);
    }
    const std::vector<Answer> counted = model.countedAnswers(kHasBled);
    for (std::size_t row = 0; row < counted.size(); ++row)
        QCOMPARE(counted[row], int(row) == kAgeOver65 ? Answer::No : Answer::Unanswered);
    const AssessmentReport empty = assessmentReport(model);
    QVERIFY(empty.scores.front().scored.isEmpty());
    QVERIFY(empty.scores.front().incomplete());

    // One fact: every item it leaves open is unanswered on the sheet too.
    QSignalSpy changed(&model, &AssessmentModel::answersChanged);
    model.setFacts(withPressure(120));
    QVERIFY(!changed.isEmpty());
    QCOMPARE(text(model.answers(kHasBled)), QStringLiteral("n-----n--"));
    QCOMPARE(model.evaluation(kHasBled).sum, 0);
    QVERIFY(model.hasUndecided(kHasBled));
}

// "Nouveau": every answered item "non" from it, the sample's unanswered item stays so, no fact and no
// click left; without a date of birth the bilan counts none of those "non".
void TestAssessmentModel::newAssessment()
{
    AssessmentModel model;
    identify(model);
    model.setFacts(withPressure(170));
    model.click(kHasBled, 1, Answer::Yes);
    model.newAssessment();
    // The window empties the identity with it.
    model.setIdentity({QString(), QString(), QStringLiteral("  /  /    "), QStringLiteral("21/12/2026")});
    QVERIFY(!model.holdsFacts());
    QVERIFY(!model.facts().systolicPressure);
    for (int sheet = 0; sheet < model.sheetCount(); ++sheet) {
        const ScoreDefinition &def = model.definition(sheet);
        for (int row = 0; row < model.rowCount(sheet); ++row) {
            const bool neverAnswered = def.items[std::size_t(row)].start == Answer::Unanswered;
            QCOMPARE(model.answer(sheet, row), neverAnswered ? Answer::Unanswered : Answer::No);
        }
        QCOMPARE(model.evaluation(sheet).sum, 0);
        for (Answer counted : model.countedAnswers(sheet))
            QCOMPARE(counted, Answer::Unanswered);
    }
}

void TestAssessmentModel::ranges_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("HAS-BLED all open") << 0 << "---------" << 0 << 9;
    QTest::newRow("HAS-BLED two yes, one open") << 0 << "oo-nnnnnn" << 2 << 3;
    QTest::newRow("HAS-BLED answered") << 0 << "onnnnnnno" << 2 << 2;
    QTest::newRow("HEMORR2HAGES all open, bleeding counts 2") << 1 << "-----------" << 0 << 12;
    QTest::newRow("Shireman all open, in hundredths") << 2 << "--------" << 0 << 417;
    // Beyth: the last four are linked, at most one counts.
    QTest::newRow("Beyth all open") << 4 << "-------" << 0 << 4;
    QTest::newRow("Beyth a linked yes, the others open") << 4 << "nnn-o--" << 1 << 1;
    QTest::newRow("Beyth linked all no") << 4 << "---nnnn" << 0 << 3;
    QTest::newRow("ORBIT all open") << 5 << "-----" << 0 << 7;
}

// The lowest and highest sums the open items allow, linked items counting once.
void TestAssessmentModel::ranges()
{
    QFETCH(int, sheet);
    QFETCH(QString, answers);
    QFETCH(int, low);
    QFETCH(int, high);
    const ScoreDefinition &def = *sheetDefinitions()[std::size_t(sheet)];
    QCOMPARE(qsizetype(def.items.size()), answers.size());
    const SumRange range = sumRange(def, parse(answers));
    QCOMPARE(range.low, low);
    QCOMPARE(range.high, high);
}

void TestAssessmentModel::rangeText_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("text");
    QTest::newRow("ORBIT low to high") << 5 << "o----" << QStringLiteral("de 1 à 7 / 7 — faible à élevé (incomplet)");
    QTest::newRow("HAS-BLED one class") << 0 << "nnnnnnnn-" << QStringLiteral("de 0 à 1 / 9 — faible (incomplet)");
    QTest::newRow("Shireman divided by 100") << 2 << "--nnnnnn" << QStringLiteral("de 0 à 1,57 / 4,17 — faible à intermédiaire (incomplet)");
}

void TestAssessmentModel::rangeText()
{
    QFETCH(int, sheet);
    QFETCH(QString, answers);
    QFETCH(QString, text);
    const ScoreDefinition &def = *sheetDefinitions()[std::size_t(sheet)];
    QCOMPARE(Quilbran::rangeText(def, sumRange(def, parse(answers)), QLocale(QLocale::French)), text);
}

// An incomplete line on the bilan gives its range and classes, never one firm class.
void TestAssessmentModel::incompleteLine()
{
    AssessmentModel model;
    identify(model);
    model.setFacts(withPressure(120));
    const AssessmentReport report = assessmentReport(model);
    for (const ScoreLine &line : report.scores) {
        const QString shown = scoreLineText(line, QLocale(QLocale::French));
        if (!line.incomplete())
            continue;
        if (!sumRange(*line.definition, line.answers).exact())
            QVERIFY2(shown.contains(QStringLiteral(" de ")) && shown.endsWith(QStringLiteral("(incomplet)")), qPrintable(shown));
    }
    QVERIFY(scoreLineText(report.scores.front(), QLocale(QLocale::French)).startsWith(QStringLiteral("HAS-BLED de 0 à 7 / 9 — faible à élevé (incomplet)")));
}

QTEST_GUILESS_MAIN(TestAssessmentModel)
#include "tst_assessmentmodel.moc"
