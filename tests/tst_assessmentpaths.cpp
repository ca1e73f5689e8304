#include "testsupport.h"

#include "app/globalwindows.h"
#include "report/assessmentreport.h"
#include "report/scorereports.h"
#include "scores/assessmentmodel.h"
#include "ui/main/bilanwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/main/scoresheet.h"
#include "widgets/flatedit.h"
#include "widgets/maskeddateedit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace Quilbran;

// What the bilan's facts give, through the real window: whatever way a measurement was typed (key by
// key, pasted at once, corrected, cleared), every sheet's answers, its printed page, and the bilan's
// page and note are those of the final facts entered at once. And the three leaks once seen: a value
// typed key by key deciding through its first digits, a corrected value leaving its answer behind,
// and the first screen's sample counted as the patient's.
class TestAssessmentPaths : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void finalFactsAlone_data();
    void finalFactsAlone();
    void firstDigitsDecideNothing();
    void correctedValueLeavesNothing();
    void sampleNeverCounted();
};

namespace {

const char *const kMeasures[] = {
    "factCreatinine",  "factHaemoglobin",   "factHaematocrit",          "factPlatelets",
    "factSystolicPressure", "factTimeInRange", "factKidneyFunction",     "factBilirubin",
    "factTransaminases", "factAlkalinePhosphatase", "factAlbumin",
};

using TestSupport::bilan;

QLineEdit *measure(const QString &name)
{
    return qobject_cast<QLineEdit *>(bilan()->editor(name));
}

// A new patient on a vitamin-K antagonist, a woman: most rules have what they need but the
// measurement.
void newPatient()
{
    TestSupport::newPatient();
    qobject_cast<QComboBox *>(bilan()->editor(QStringLiteral("factSex")))->setCurrentIndex(2);
    qobject_cast<QComboBox *>(bilan()->editor(QStringLiteral("factAnticoagulant")))->setCurrentIndex(2);
}

QString answerText(const std::vector<Answer> &answers)
{
    QString s;
    for (Answer a : answers)
        s += a == Answer::Yes ? u'o' : a == Answer::No ? u'n' : u'-';
    return s;
}

// Every view of the assessment as text: each sheet's answers on screen and in the model, its
// printed page (points, total, class line), and the bilan's page and note.
QString views()
{
    QStringList parts;
    const int inView = mainWindow->pageIndex();
    for (int page = 0; page < MainWindow::kPageCount; ++page) {
        TestSupport::showPage(page);
        const ScoreSheet &sheet = *mainWindow->sheet(page);
        parts << QStringLiteral("%1 sheet %2 model %3").arg(page).arg(answerText(sheet.answers()),
                                                                    answerText(mainWindow->model()->answers(page)));
        ScoreReport *report = mainWindow->filledReport();
        QStringList printed;
        for (int field = 1; field <= sheet.pointFieldCount(); ++field)
            printed << report->valueLabel(field)->caption();
        printed << report->totalLabel()->caption() << report->riskClassLabel()->caption();
        parts << printed.join(u'|');
    }
    TestSupport::showPage(inView);
    const AssessmentReport report = bilan()->assessment();
    parts << assessmentHtml(report) << assessmentNote(report, QString());
    return parts.join(u'\n');
}

} // namespace

void TestAssessmentPaths::initTestCase()
{
    TestSupport::quietenPlatform();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    createWindows();
    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
}

void TestAssessmentPaths::cleanupTestCase()
{
    destroyWindows();
    TestSupport::restoreMessages();
}

void TestAssessmentPaths::init()
{
    newPatient();
}

void TestAssessmentPaths::finalFactsAlone_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("final");
    // Values that pass through smaller ones on their way (45 through 4, 172 through 1 and 17), a
    // decimal one, and a value corrected after a far larger one.
    const struct
    {
        const char *way;
        const char *final;
    } ways[] = {
        {"keys", "45"}, {"keys", "172"}, {"keys", "1,5"}, {"pasted", "45"},
        {"corrected", "1,5"}, {"corrected", "98"}, {"cleared", ""},
    };
    for (const char *editor : kMeasures) {
        for (const auto &w : ways)
            QTest::addRow("%s %s %s", editor, w.way, w.final) << QString::fromLatin1(editor) << QString::fromLatin1(w.way)
                                                             << QString::fromUtf8(w.final);
    }
}

void TestAssessmentPaths::finalFactsAlone()
{
    QFETCH(QString, editor);
    QFETCH(QString, way);
    QFETCH(QString, final);
    QLineEdit *edit = measure(editor);
    QVERIFY(edit);
    edit->setFocus();
    if (way == QLatin1String("keys")) {
        QTest::keyClicks(edit, final);
    } else if (way == QLatin1String("pasted")) {
        edit->insert(final);
    } else if (way == QLatin1String("corrected")) {
        QTest::keyClicks(edit, QStringLiteral("5000"));
        edit->selectAll();
        QTest::keyClicks(edit, final);
    } else {
        QTest::keyClicks(edit, QStringLiteral("250"));
        while (!edit->text().isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
    }
    QCOMPARE(edit->text(), final);
    const QString travelled = views();

    // The same patient with the final value entered at once.
    newPatient();
    measure(editor)->setText(final);
    QCOMPARE(travelled, views());
}

// "45" typed key by key in the kidney function, dialysis unknown: on the way through "4" the severe
// kidney items were "oui"; at 45 the facts leave them open, and they are unanswered everywhere.
void TestAssessmentPaths::firstDigitsDecideNothing()
{
    QLineEdit *kidney = measure(QStringLiteral("factKidneyFunction"));
    kidney->setFocus();
    QTest::keyClicks(kidney, QStringLiteral("45"));
    const AssessmentModel &model = *mainWindow->model();
    for (int sheet : {1, 6}) { // HEMORR2HAGES, ATRIA: a renal item that a low eGFR answers
        const ScoreDefinition &def = model.definition(sheet);
        for (int row = 0; row < model.rowCount(sheet); ++row) {
            const QString caption = QString::fromUtf8(def.items[std::size_t(row)].caption);
            if (!caption.contains(QStringLiteral("rénal"), Qt::CaseInsensitive))
                continue;
            QVERIFY2(model.answer(sheet, row) != Answer::Yes, qPrintable(caption));
            QVERIFY2(mainWindow->sheet(sheet)->answer(row) != Answer::Yes, qPrintable(caption));
        }
    }
    const QString note = assessmentNote(bilan()->assessment(), QString());
    QVERIFY2(!note.contains(QStringLiteral("Items comptés\u00a0: Insuffisance rénale")), qPrintable(note));
}

// Creatinine 500 then corrected to 1,5 (in µmol/l: asked as mg/dl, deciding nothing): nothing of the
// 500 stays, on the sheet or its page.
void TestAssessmentPaths::correctedValueLeavesNothing()
{
    QLineEdit *creatinine = measure(QStringLiteral("factCreatinine"));
    creatinine->setFocus();
    QTest::keyClicks(creatinine, QStringLiteral("500"));
    constexpr int kRenal = 2; // HAS-BLED "Dysfonction rénale"
    QCOMPARE(mainWindow->sheet(0)->answer(kRenal), Answer::Yes);
    creatinine->selectAll();
    QTest::keyClicks(creatinine, QStringLiteral("1,5"));
    QVERIFY(mainWindow->sheet(0)->answer(kRenal) != Answer::Yes);
    TestSupport::showPage(0);
    const int field = mainWindow->sheet(0)->definition().items[kRenal].field;
    QVERIFY(mainWindow->filledReport()->valueLabel(field)->caption() != QStringLiteral("1"));
}

// A fresh first screen, the bilan opened with nothing typed, then one fact: no sample answer counts
// on the bilan, its page or its note, while the sheets without a fact still show the sample.
void TestAssessmentPaths::sampleNeverCounted()
{
    MainWindow fresh;
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QTimer::singleShot(0, [] {
        if (auto *open = qobject_cast<BilanWindow *>(QApplication::activeModalWidget()))
            open->accept();
    });
    fresh.action(Command::Bilan)->trigger();
    BilanWindow *window = fresh.bilan();
    QVERIFY(window);
    // The sheets keep the first screen's answers.
    QCOMPARE(answerText(fresh.sheet(0)->answers()), QStringLiteral("onnnnnnno"));
    for (bool oneFact : {false, true}) {
        if (oneFact)
            qobject_cast<QComboBox *>(window->editor(QStringLiteral("factSex")))->setCurrentIndex(1);
        const AssessmentReport report = window->assessment();
        for (const ScoreLine &line : report.scores) {
            for (std::size_t row = 0; row < line.answers.size(); ++row) {
                const RiskItem &item = line.definition->items[row];
                if (item.minimumAge > 0 || (item.rule && item.rule(fresh.model()->facts())))
                    continue; // the date of birth and the fact answer those
                QVERIFY2(line.answers[row] == Answer::Unanswered,
                         qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(line.definition->scoreName),
                                                                 QString::fromUtf8(item.caption))));
            }
        }
        const QString note = assessmentNote(report, QString());
        QVERIFY2(!note.contains(QStringLiteral("Consommation excessive d'alcool")), qPrintable(note));
        QVERIFY2(note.contains(QStringLiteral("HAS-BLED de ")), qPrintable(note));
    }
    // Once a fact is entered, the sample is gone from the sheets too.
    QCOMPARE(answerText(fresh.sheet(0)->answers()).count(u'o'), 0);
}

QTEST_MAIN(TestAssessmentPaths)
#include "tst_assessmentpaths.moc"
