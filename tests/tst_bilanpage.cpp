/*
 * Builds patients in code, turns them into assessment reports through a model, and compares what
 * the figure, the note, the HTML, the printed page and the window say about them. A patient starts
 * as a set of facts from one of the builder functions, is entered in an AssessmentModel under a
 * fixed examination date, and becomes a report that the tests read directly or hand to a form. The
 * colour checks count exact pixels in a rendered image, while the text checks read a PDF back with
 * poppler's tools or take plain text from a document. Ages depend on the birth date given beside
 * the facts, so a builder's scores and dose verdict hold only with the matching birth date.
 */
#include "printing/reportform.h"
#include "testsupport.h"
#include "report/assessmentfigure.h"
#include "report/assessmentreport.h"
#include "scores/assessmentmodel.h"
#include "scores/factagreement.h"
#include "ui/main/bilanwindow.h"
#include "widgets/scorefigurewidget.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QTextBrowser>

#include <cmath>

using namespace Quilbran;

// Lets a patient travel in a QVariant, which the addColumn and QFETCH calls on PatientFacts need.
// The macro must stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(Quilbran::PatientFacts)

// The bilan's results wired to the figure, the window and the one-page "Bilan hémorragique": the
// bleeding scores, the stroke score and the dose check together, the figure's classes and ranges in
// their colours, and a worst-case patient still on one page.

namespace {

const QLocale kFrench(QLocale::French, QLocale::France);
// The ages in the tests are counted to this day: a birth on 05/01/1962 gives 65 exactly, one on
// 06/01/1962 still 64, and 07/02/1944 gives 82 because the birthday has not yet come. Moving the
// date shifts scores and dose criteria across their limits.
const QDate kExamination(2027, 1, 5);

// The class colours and the tint of an incomplete range, as the figure draws them.
QColor colorOf(Band band)
{
    const Rgb rgb = bandColor(band);
    return QColor(rgb.r, rgb.g, rgb.b);
}

QColor tintOf(Band band)
{
    const QColor c = colorOf(band);
    // Lays the colour at 35 % over white, rounded to the nearest whole channel value: 0 becomes
    // 166, 200 becomes 236, and 255 stays 255. The pixels are compared exactly, so a different
    // share or rounding here would find no tint at all.
    const auto mix = [](int v) { return int(std::lround(v * 0.35 + 255 * 0.65)); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

// Everything "non" but what a description's patient has.
PatientFacts allNo()
{
    PatientFacts f;
    // Walks pointers to members, so a yes/no fact added to that list is answered here too. Answers
    // with more than two choices are outside the loop's reach and are set one by one below;
    // measurements such as weight keep their default.
    for (Fact PatientFacts::*fact : Facts::yesNoFacts())
        f.*fact = false;
    f.stroke = StrokeHistory::None;
    f.smoking = Smoking::Never;
    f.liver = LiverDisease::None;
    f.kidneyReplacement = KidneyReplacement::None;
    f.anticoagulant = Anticoagulant::None;
    f.indication = Indication::AtrialFibrillation;
    f.transientAttackOrEmbolism = false;
    f.coronaryOrAorticDisease = false;
    f.sex = Sex::Male;
    return f;
}

// An 82-year-old woman with atrial fibrillation on apixaban 5 mg twice a day, 58 kg, creatinine
// 140 µmol/l: three reduction criteria, so the full dose is given despite them. Her liver, diabetes
// and heart failure are not known: several scores are ranges.
PatientFacts womanOnApixaban()
{
    PatientFacts f;
    f.sex = Sex::Female;
    f.indication = Indication::AtrialFibrillation;
    f.anticoagulant = Anticoagulant::Direct;
    f.directAnticoagulant = Doac::Apixaban;
    f.doseMg = 5.0;
    f.intakesPerDay = 2;
    f.weight = 58.0;
    f.creatinine = 140.0;
    f.haemoglobin = 105.0;
    f.platelets = 210.0;
    f.systolicPressure = 150.0;
    f.knownHypertension = true;
    f.previousBleeding = true;
    f.gastrointestinalBleeding = true;
    f.aspirin = true;
    f.otherAntiplatelet = false;
    f.nsaid = false;
    f.stroke = StrokeHistory::None;
    f.smoking = Smoking::Never;
    f.kidneyReplacement = KidneyReplacement::None;
    f.namedInteractingDrugs = std::vector<InteractingDrug>();
    f.transientAttackOrEmbolism = false;
    f.coronaryOrAorticDisease = false;
    f.digestiveDisease = false;
    f.highBleedingRisk = false;
    return f;
}

// A 72-year-old woman whose scores fall in each class, some of them ranges: her liver and her
// alcohol are not known.
PatientFacts womanOfEachClass()
{
    // Starts from the apixaban patient and takes away what made her dose questionable. With a
    // birth date that makes her 72, a weight of 70 kg and a creatinine of 85 µmol/l, no reduction
    // criterion is left and 5 mg twice a day is the right dose.
    PatientFacts f = womanOnApixaban();
    f.weight = 70.0;
    f.creatinine = 85.0;
    f.haemoglobin = 128.0;
    f.systolicPressure = 135.0;
    f.previousBleeding = false;
    f.gastrointestinalBleeding = false;
    f.aspirin = false;
    return f;
}

// The longest page: long names, every fact present, the questions the contradictions raise, a
// direct anticoagulant with every interacting drug, dialysis.
PatientFacts worstCase()
{
    PatientFacts f;
    // This must run before the assignments below: the facts later set to false are exceptions to
    // it, and a loop placed after them would turn them back to true and remove the contradictions.
    for (Fact PatientFacts::*fact : Facts::yesNoFacts())
        f.*fact = true;
    f.sex = Sex::Female;
    f.indication = Indication::Unknown;
    f.anticoagulant = Anticoagulant::Direct;
    f.directAnticoagulant = Doac::Dabigatran;
    f.doseMg = 110.0;
    f.intakesPerDay = 2;
    f.weight = 48.0;
    f.creatinine = 250.0;
    f.egfr = 18.0;
    f.haemoglobin = 85.0;
    f.haematocrit = 26.0;
    f.platelets = 40.0;
    f.systolicPressure = 185.0;
    f.timeInRange = 40.0;
    f.unstableInr = false;
    f.bilirubin = 2.5;
    f.transaminases = 4.0;
    f.alkalinePhosphatase = 3.0;
    f.albumin = 28.0;
    // Against the haemorrhagic stroke and the alcohol use disorder: questions.
    f.previousBleeding = false;
    f.bleedingThisStay = false;
    f.intracranialBleeding = false;
    f.majorBleeding = false;
    f.alcoholExcess = false;
    f.stroke = StrokeHistory::Both;
    f.liver = LiverDisease::Cirrhosis;
    f.kidneyReplacement = KidneyReplacement::Dialysis;
    f.smoking = Smoking::Current;
    std::vector<InteractingDrug> drugs(interactingDrugs().begin(), interactingDrugs().end());
    f.namedInteractingDrugs = drugs;
    return f;
}

Identity identityOf(const QString &surname, const QString &firstName, const QString &birth)
{
    // The last field is the examination date as text, in the same day/month/year form as the birth
    // dates the tests pass.
    return {surname, firstName, birth, kExamination.toString(QStringLiteral("dd/MM/yyyy"))};
}

// Brings a model to a complete state: date, identity, then facts. The window test calls it on a
// model that a window already shows, so the same steps also serve to check that the display
// follows.
void enter(AssessmentModel &model, const PatientFacts &facts, const Identity &identity)
{
    model.takeExaminationDate(kExamination);
    model.setIdentity(identity);
    model.setFacts(facts);
}

// The model ends with this call, so the callers rely on the report standing on its own. The
// default birth date makes the patient 82, which is what gives womanOnApixaban her age criterion;
// a test of a younger patient must pass its own date.
AssessmentReport reportOf(const PatientFacts &facts, const QString &birth = QStringLiteral("07/02/1944"))
{
    AssessmentModel model;
    enter(model, facts, identityOf(QStringLiteral("DURAND"), QStringLiteral("Paule"), birth));
    return assessmentReport(model);
}


// How many pixels of each colour `image` holds within `area`.
QHash<QRgb, int> colours(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> count;
    // Clipping keeps pixel() within the image. An area wholly outside leaves an empty rectangle,
    // the loops do not run and the count is empty.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++count[image.pixel(x, y) | 0xff000000u];
    }
    return count;
}

// Each class colour of the rows, and the tint of every incomplete range across classes, in `area`.
void checkFigureColours(const QImage &image, const QRect &area, const QList<ScoreFigureRow> &rows)
{
    const QHash<QRgb, int> found = colours(image, area);
    for (const ScoreFigureRow &row : rows) {
        if (row.classless)
            continue;
        // A colour that does not occur counts as 0. The minimum of 20 pixels asks for a filled
        // area rather than a few stray matches, and blended edge pixels are not counted since they
        // are another colour.
        QVERIFY2(found.value(colorOf(row.band).rgb()) > 20, qPrintable(row.label + QStringLiteral(" class colour")));
        // A range whose two ends are equal has no width to tint, so it is left out even when facts
        // are missing. The lower threshold of 5 allows for a narrow stretch.
        if (row.incomplete && row.maximum > row.minimum)
            QVERIFY2(found.value(tintOf(row.highestBand).rgb()) > 5, qPrintable(row.label + QStringLiteral(" range")));
    }
}

void keepForALook(const QImage &image, const QString &name)
{
    // Writes a picture only when the environment variable names a folder, so ordinary runs leave
    // no files. The folder has to exist already, as saving an image does not create it.
    if (const QString folder = qEnvironmentVariable("QUILBRAN_FIGURE_PNG"); !folder.isEmpty())
        image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

QString pdfText(const QString &path)
{
    // The "-" sends the text to standard output. simplified() turns line breaks and runs of spaces
    // into one space, so a phrase that the page wraps over two lines is still found by contains().
    QString text = TestSupport::toolOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).simplified();
    return text;
}

// French typography puts no-break spaces before signs such as the colon, and a search text typed
// with ordinary spaces would miss them. The argument is a copy because replace() changes the
// string in place.
QString plain(QString text)
{
    return text.replace(QChar(0x00a0), u' ');
}

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase first. A slot ending
// in _data is not a test: it fills the table for the slot of the same name, which then runs once
// for each row.
class TestBilanPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void figureRows_data();
    void figureRows();
    void strokeAndDoseLines_data();
    void strokeAndDoseLines();
    void pageHoldsBothRisksAndTheDose();
    void worstCaseStaysOnOnePage_data();
    void worstCaseStaysOnOnePage();
    void windowShowsTheFigure();
};

void TestBilanPage::initTestCase()
{
    // Locales constructed by default from here on are French, whatever the machine's settings. The
    // window test depends on this, since it asks for the figure's rows without naming a locale.
    QLocale::setDefault(kFrench);
}

void TestBilanPage::figureRows_data()
{
    QTest::addColumn<PatientFacts>("facts");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("strokeWords"); // empty: no stroke bar
    QTest::addColumn<int>("strokeBand");
    QTest::addColumn<bool>("strokeIncomplete");

    // Born on 01/01/1950 the patient is 77: two points for 75 or more, one for hypertension, so 3
    // and the high class. The rows below that copy this patient change only the indication, so a
    // different result comes from that alone.
    PatientFacts old = allNo();
    old.knownHypertension = true;
    QTest::newRow("75 and hypertension: 3") << old << QStringLiteral("01/01/1950") << QStringLiteral("anticoagulation recommandée")
                                            << int(Band::High) << false;
    QTest::newRow("65: 1") << allNo() << QStringLiteral("05/01/1962") << QStringLiteral("anticoagulation à envisager")
                           << int(Band::Mid) << false;
    QTest::newRow("64: 0") << allNo() << QStringLiteral("06/01/1962") << QStringLiteral("pas d'anticoagulation")
                           << int(Band::Low) << false;
    // At 57 neither age nor any known fact gives a point, while unknown diabetes and heart failure
    // could add one each: the total runs from 0 to 2. The words therefore name both the lowest and
    // the highest class, and the band expected is the lowest.
    PatientFacts open = allNo();
    open.diabetes.reset();
    open.heartFailure.reset();
    QTest::newRow("open facts: a range") << open << QStringLiteral("01/01/1970")
                                         << QStringLiteral("pas d'anticoagulation ou anticoagulation recommandée")
                                         << int(Band::Low) << true;
    // With no stroke bar expected, the test returns before it reads the band and the incomplete
    // flag, so their values in this row and the next do not matter.
    PatientFacts vte = old;
    vte.indication = Indication::VenousThromboembolism;
    QTest::newRow("venous thromboembolism: no bar") << vte << QStringLiteral("01/01/1950") << QString() << 0 << false;
    PatientFacts valve = old;
    valve.indication = Indication::Valve;
    QTest::newRow("valve: no bar") << valve << QStringLiteral("01/01/1950") << QString() << 0 << false;
    PatientFacts unknown = old;
    unknown.indication = Indication::Unknown;
    QTest::newRow("indication unknown: a bar that says so")
        << unknown << QStringLiteral("01/01/1950") << QStringLiteral("anticoagulation recommandée") << int(Band::High) << false;
}

void TestBilanPage::figureRows()
{
    QFETCH(PatientFacts, facts);
    QFETCH(QString, birth);
    QFETCH(QString, strokeWords);
    QFETCH(int, strokeBand);
    QFETCH(bool, strokeIncomplete);

    const AssessmentReport report = reportOf(facts, birth);
    const QList<ScoreFigureRow> rows = assessmentFigureRows(report, kFrench);
    QStringList labels;
    for (const ScoreFigureRow &row : rows)
        labels << row.label;
    // The sheets in page order, the REACH pair in the Ducrocq sheet's place, the stroke bar last.
    QStringList expected;
    for (const ScoreLine &line : report.scores) {
        expected << QString::fromUtf8(line.definition->scoreName);
        // Compared by address, not by name: the report's lines must point at the one definition
        // object that this function returns.
        if (line.definition == &ducrocqDefinition())
            expected << QStringLiteral("grille de la fiche");
    }
    if (!strokeWords.isEmpty())
        expected << QStringLiteral("CHA2DS2-VA");
    // A mismatch leaves the test here, so the lookups by position below can rely on the order just
    // checked, the sheet's own grid directly after the published one.
    QCOMPARE(labels, expected);

    // The published grid, with its class and risk; the sheet's own beneath it, without.
    const qsizetype reach = labels.indexOf(QStringLiteral("Ducrocq (REACH)"));
    const ScoreFigureRow &published = rows.at(reach);
    QCOMPARE(published.scaleMaximum, double(kReachMaximum));
    QCOMPARE(published.minimum, double(report.reach.minimum));
    QCOMPARE(published.maximum, double(report.reach.maximum));
    // For a range of totals the row takes the class of its lowest total, so the figure's solid
    // colour stands for what is already certain.
    QCOMPARE(published.band, reachBand(report.reach.minimum).band);
    QVERIFY(!published.classless && !published.risk.isEmpty());
    const ScoreFigureRow &sheetGrid = rows.at(reach + 1);
    QVERIFY(sheetGrid.grid && sheetGrid.classless);
    // Drops the part before the first dash, which is the total, and keeps the rest: "7 — grille de
    // la fiche…" is compared from "grille" on.
    QVERIFY(ScoreFigure::totalText(sheetGrid, kFrench).section(QStringLiteral(" — "), 1).startsWith(
        QStringLiteral("grille de la fiche, non publiée")));
    // A digit here would mean that a risk figure is shown for a grid that has no published one.
    QVERIFY(!sheetGrid.risk.contains(QRegularExpression(QStringLiteral("\\d"))));

    if (strokeWords.isEmpty())
        return;
    const ScoreFigureRow &stroke = rows.last();
    // CHA2DS2-VA leaves out the point for sex, so its scale ends at 8 where that of CHA2DS2-VASc
    // ends at 9.
    QCOMPARE(stroke.scaleMaximum, 8.0);
    QCOMPARE(stroke.classWords, strokeWords);
    QCOMPARE(int(stroke.lowestBand), strokeBand);
    QCOMPARE(stroke.incomplete, strokeIncomplete);
    QCOMPARE(stroke.minimum, double(report.stroke.minimum));
    QCOMPARE(stroke.maximum, double(report.stroke.maximum));
    // The published annual rate with its cohort.
    QVERIFY2(stroke.risk.contains(QStringLiteral("d'AVC ischémiques par an")), qPrintable(stroke.risk));
    QVERIFY2(stroke.horizon.contains(QStringLiteral("FinACAF")), qPrintable(stroke.horizon));
    // Checks both directions at once: the remark must be there when the indication is unknown and
    // must be missing when it is known.
    QCOMPARE(stroke.horizon.contains(QStringLiteral("indication non renseignée")),
             facts.indication == Indication::Unknown);
}

void TestBilanPage::strokeAndDoseLines_data()
{
    QTest::addColumn<PatientFacts>("facts");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // The space after "CHA2DS2-VA " matters: without it the text would also be found inside
    // "CHA2DS2-VASc", and the test would pass with the first score missing.
    QTest::newRow("full dose despite the criteria")
        << womanOnApixaban()
        << QStringList{QStringLiteral("Dose de l'anticoagulant oral direct (apixaban 5 mg deux fois par jour) : dose pleine "
                                      "malgré les critères"),
                       QStringLiteral("âge ≥ 80 ans"), QStringLiteral("CHA2DS2-VA "), QStringLiteral("CHA2DS2-VASc "),
                       QStringLiteral("FinACAF"), QStringLiteral("Friberg 2012"), QStringLiteral("rien n'est prescrit")}
        << QStringList{QStringLiteral("ne s'applique pas")};
    // At 70 kg and 80 µmol/l only the age of 82 remains, and apixaban's reduction asks for two of
    // its three criteria, so 2.5 mg is a reduction without grounds.
    PatientFacts reduced = womanOnApixaban();
    reduced.doseMg = 2.5;
    reduced.weight = 70.0;
    reduced.creatinine = 80.0;
    QTest::newRow("reduced dose, one criterion only")
        << reduced << QStringList{QStringLiteral(": dose réduite sans critère de réduction")} << QStringList();
    // The facts still hold apixaban and its dose from the copied patient. The kind of
    // anticoagulant alone must decide that no dose check appears.
    PatientFacts avk = womanOnApixaban();
    avk.anticoagulant = Anticoagulant::VitaminKAntagonist;
    QTest::newRow("vitamin-K antagonist: no dose check")
        << avk << QStringList{QStringLiteral("CHA2DS2-VA ")} << QStringList{QStringLiteral("Dose de l'anticoagulant")};
    // The indication takes away both the annual stroke rate and the verdict on the dose: 2.5 mg
    // must be reported as not checked, not as wrongly reduced.
    PatientFacts vte = womanOnApixaban();
    vte.indication = Indication::VenousThromboembolism;
    vte.doseMg = 2.5;
    QTest::newRow("venous thromboembolism: neither applies")
        << vte
        << QStringList{QStringLiteral("Le score CHA2DS2-VA ne s'applique pas"),
                       QStringLiteral("non vérifiée, les critères de réduction du programme sont ceux de la fibrillation atriale")}
        << QStringList{QStringLiteral("dose réduite sans critère"), QStringLiteral("Taux annuel publié")};
    PatientFacts dialysis = womanOnApixaban();
    dialysis.kidneyReplacement = KidneyReplacement::Dialysis;
    QTest::newRow("dialysis: listed as not modifiable")
        << dialysis << QStringList{QStringLiteral("Facteurs non modifiables"), QStringLiteral("- Dialyse chronique")}
        << QStringList();
}

// The note carries the stroke score and the dose check as the page does.
void TestBilanPage::strokeAndDoseLines()
{
    QFETCH(PatientFacts, facts);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const AssessmentReport report = reportOf(facts);
    const QString note = plain(assessmentNote(report, QString(), kFrench));
    // Loading the HTML in a document and taking its plain text compares what a reader sees, free
    // of tags and entities.
    QTextDocument page;
    page.setHtml(assessmentHtml(report, kFrench));
    const QString shown = plain(page.toPlainText());
    for (const QString &text : present) {
        QVERIFY2(note.contains(text), qPrintable(text + QStringLiteral("\n---\n") + note));
        // The note writes list items with a leading "- ", whereas the HTML's list markers do not
        // appear in plain text, so those two characters are cut before searching the page.
        QVERIFY2(shown.contains(text.startsWith(u'-') ? text.mid(2) : text), qPrintable(text + QStringLiteral("\n---\n") + shown));
    }
    for (const QString &text : absent) {
        QVERIFY2(!note.contains(text), qPrintable(text));
        QVERIFY2(!shown.contains(text), qPrintable(text));
    }
}

void TestBilanPage::pageHoldsBothRisksAndTheDose()
{
#ifdef Q_OS_WIN
    QSKIP("the page is read back with poppler's Linux tools (pdfinfo, pdftotext): Linux's run checks it");
#endif
    const AssessmentReport report = reportOf(womanOfEachClass(), QStringLiteral("20/03/1954"));
    AssessmentReportForm form;
    form.fill(report, QStringLiteral("bilan"));
    // A reference into the form, so the form has to outlive its use in the checks below.
    const QList<ScoreFigureRow> &rows = form.figureRows();
    // The fixture shows what it must: every class, a range, the stroke bar.
    QSet<Band> bands;
    bool range = false;
    for (const ScoreFigureRow &row : rows) {
        if (!row.classless)
            bands << row.band;
        range = range || (row.incomplete && row.maximum > row.minimum);
    }
    // Guards the fixture: if a change in scoring left a class without a row, the colour check
    // further down would still pass while testing less.
    QCOMPARE(bands.size(), 3);
    QVERIFY(range);
    QCOMPARE(rows.last().label, QStringLiteral("CHA2DS2-VA"));

    constexpr int kPixelsPerMm = 6;
    const QImage page = TestSupport::renderedPage(form, kPixelsPerMm, Qt::white);
    keepForALook(page, QStringLiteral("bilan-page"));
    // Millimetres as the page drew them: from the image's whole dots per inch, as every paint device gives.
    const double mm = page.logicalDpiX() / 25.4;
    const AssessmentPageLayout layout = form.layoutOn(&page, QSizeF(190.0 * mm, AssessmentReportForm::kTextHeightMm * mm));
    QVERIFY(layout.fits);
    QVERIFY(layout.figureScale >= AssessmentReportForm::kSmallestFigureScale);
    // The layout counts from the corner of the text box, which lies 10 mm in from the page's
    // edges, hence the shift. toAlignedRect() rounds outwards, so no edge pixel of the figure is
    // lost.
    const QRect figure = layout.figure.translated(10.0 * mm, 10.0 * mm).toAlignedRect();
    checkFigureColours(page, figure, rows);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bilan.pdf"));
    QVERIFY(form.savePdf(pdf).saved);
    const QString info = TestSupport::toolOutput(QStringLiteral("pdfinfo"), {pdf});
    // The multiline option makes ^ and $ match at each line of the tool's output, and the $ keeps
    // a count such as 12 from passing as 1.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+1$"), QRegularExpression::MultilineOption)),
             qPrintable(info));
    const QString text = pdfText(pdf);
    for (const QString &expected :
         {QStringLiteral("Bilan hémorragique"), QStringLiteral("DURAND Paule"),
          QStringLiteral("grille de la fiche, non publiée"),
          // the bleeding scores in words, the published grid, the stroke score, the dose check
          QStringLiteral("HAS-BLED"), QStringLiteral("Grille publiée REACH"), QStringLiteral("Fiche Ducrocq"),
          QStringLiteral("CHA2DS2-VA"), QStringLiteral("CHA2DS2-VASc"), QStringLiteral("Taux annuel publié"),
          QStringLiteral("Dose de l'anticoagulant oral direct (apixaban 5 mg deux fois par jour) : dose conforme"),
          QStringLiteral("Facteurs modifiables"), kScoreCaution,
          AssessmentReportForm::kSignature}) {
        // Brought to the same form as the PDF's text, with single ordinary spaces; otherwise an
        // expected phrase with a no-break space would not be found.
        const QString wanted = plain(expected).simplified();
        QVERIFY2(text.contains(wanted), qPrintable(expected + QStringLiteral("\n---\n") + text));
    }
    // Each row of the figure, its total and class in words.
    for (const ScoreFigureRow &row : rows) {
        const QString head = plain(ScoreFigure::totalText(row, kFrench));
        QVERIFY2(text.contains(head), qPrintable(head + QStringLiteral("\n---\n") + text));
    }
}

void TestBilanPage::worstCaseStaysOnOnePage_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("firstName");
    QTest::newRow("long names") << QStringLiteral("DE LA ROCHEFOUCAULD-MONTMORENCY-VILLENEUVE-SAINT-GEORGES")
                                << QStringLiteral("Marie-Bernadette Françoise Geneviève Antoinette");
    QTest::newRow("short names") << QStringLiteral("LI") << QStringLiteral("Yu");
}

void TestBilanPage::worstCaseStaysOnOnePage()
{
#ifdef Q_OS_WIN
    QSKIP("the page is read back with poppler's Linux tools (pdfinfo, pdftotext): Linux's run checks it");
#endif
    QFETCH(QString, surname);
    QFETCH(QString, firstName);
    AssessmentModel model;
    enter(model, worstCase(), identityOf(surname, firstName, QStringLiteral("29/02/1936")));
    const AssessmentReport report = assessmentReport(model);
    // Makes sure the patient is still the hard case: without contradictions, a dose check and
    // fixed factors, the page would lose whole sections and fitting would prove little.
    QVERIFY(!Facts::contradictions(worstCase()).empty());
    QVERIFY(report.dose && !report.fixedFactors.empty());
    AssessmentReportForm form;
    form.fill(report, QStringLiteral("bilan"));

    // The same page is laid out at about 102 and 305 dots per inch, since rounding of text sizes
    // differs with resolution and a page that fits at one could overflow at the other.
    for (const int pixelsPerMm : {4, 12}) {
        const QImage page = TestSupport::renderedPage(form, pixelsPerMm, Qt::white);
        const AssessmentPageLayout layout =
            form.layoutOn(&page, QSizeF(190.0 * pixelsPerMm, AssessmentReportForm::kTextHeightMm * pixelsPerMm));
        // Kept at the coarse resolution only. The row's name goes into the file name with its
        // spaces replaced, as in "bilan-worst-long-names.png", so the two rows do not overwrite
        // each other.
        if (pixelsPerMm == 4)
            keepForALook(page, QStringLiteral("bilan-worst-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        QVERIFY2(layout.fits, qPrintable(QStringLiteral("%1 pt, figure × %2").arg(layout.pointSize).arg(layout.figureScale)));
        QVERIFY(layout.pointSize >= AssessmentReportForm::kSmallestPoints);
        QVERIFY(layout.figureScale >= AssessmentReportForm::kSmallestFigureScale);
        // Every fact "oui" is past what the smallest text holds: the detail is drawn a little smaller.
        QVERIFY2(layout.detailScale >= 0.8, qPrintable(QString::number(layout.detailScale)));
        // Nothing drawn between the text box and the signature box's caption but white.
        const QRect gap(10 * pixelsPerMm, int((10.0 + AssessmentReportForm::kTextHeightMm) * pixelsPerMm) + 1,
                        100 * pixelsPerMm, 3 * pixelsPerMm);
        QCOMPARE(colours(page, gap).size(), 1);
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("worst.pdf"));
    QVERIFY(form.savePdf(pdf).saved);
    QVERIFY(TestSupport::toolOutput(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("^Pages:\\s+1$"),
                                                                               QRegularExpression::MultilineOption)));
    const QString text = pdfText(pdf);
    for (const QString &expected : {QStringLiteral("À vérifier"), QStringLiteral("Dose de l'anticoagulant oral direct"),
                                    QStringLiteral("Facteurs non modifiables"), kScoreCaution}) {
        QVERIFY2(text.contains(plain(expected).simplified()), qPrintable(expected + QStringLiteral("\n---\n") + text));
    }
}

// The window paints the figure of the assessment above the text, follows the facts, and shows the
// stroke score, the dose check and the questions in its text.
void TestBilanPage::windowShowsTheFigure()
{
    // Declared before the window, which holds a pointer to it, so that it is destroyed after the
    // window.
    AssessmentModel model;
    BilanWindow window(&model, nullptr);
    window.resize(1040, 800);
    window.show();
    // The window is shown while the model is still empty. The facts come afterwards, so what is
    // checked below reached the window through the model's changes and not at construction.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PatientFacts facts = womanOnApixaban();
    facts.timeInRange = 52.0;
    facts.unstableInr = false;
    facts.anticoagulant = Anticoagulant::Direct;
    // A haemorrhagic stroke beside "no previous bleeding" is a contradiction, which brings the "À
    // vérifier" section into the text.
    facts.stroke = StrokeHistory::Haemorrhagic;
    facts.previousBleeding = false;
    facts.bleedingThisStay = false;
    enter(model, facts, identityOf(QStringLiteral("DURAND"), QStringLiteral("Paule"), QStringLiteral("07/02/1944")));
    // Lets posted layout and paint events run before sizes, visibility and pixels are read; the
    // same is done after each later change of the facts.
    QCoreApplication::processEvents();

    const AssessmentReport report = assessmentReport(model);
    ScoreFigureWidget *figure = window.figure();
    QVERIFY(figure->isVisible());
    QCOMPARE(figure->rows().size(), assessmentFigureRows(report).size());
    QCOMPARE(figure->rows().last().label, QStringLiteral("CHA2DS2-VA"));
    QVERIFY(figure->height() >= int(ScoreFigure::naturalHeight(int(figure->rows().size()), figure)));
    // geometry() is relative to the parent widget, so this compares two widgets under the same
    // parent. The 2 pixels allow them to touch.
    QVERIFY(figure->geometry().bottom() < window.results()->geometry().top() + 2);
    const QImage shown = figure->grab().toImage();
    keepForALook(window.grab().toImage(), QStringLiteral("bilan-window"));
    checkFigureColours(shown, shown.rect(), figure->rows());
    QVERIFY(figure->accessibleDescription().contains(QStringLiteral("CHA2DS2-VA")));
    // The dose check's verdict under the figure, with the criteria that decided it.
    auto *verdict = window.findChild<QLabel *>(QStringLiteral("BilanDoseVerdict"));
    QVERIFY(verdict && verdict->isVisible());
    QVERIFY2(plain(verdict->text()).contains(QStringLiteral("dose pleine malgré les critères — ")), qPrintable(verdict->text()));
    QVERIFY2(verdict->text().contains(QStringLiteral("âge ≥ 80 ans")), qPrintable(verdict->text()));

    const QString text = plain(window.results()->toPlainText());
    for (const QString &expected :
         {QStringLiteral("À vérifier"), QStringLiteral("CHA2DS2-VA "), QStringLiteral("dose pleine malgré les critères"),
          QStringLiteral("Grille publiée REACH"), QStringLiteral("Fiche Ducrocq")})
        QVERIFY2(text.contains(plain(expected)), qPrintable(expected + QStringLiteral("\n---\n") + text));

    // The facts change, the figure follows: under another indication the stroke bar goes.
    facts.indication = Indication::VenousThromboembolism;
    model.setFacts(facts);
    QCoreApplication::processEvents();
    QVERIFY(figure->rows().last().label != QStringLiteral("CHA2DS2-VA"));
    QVERIFY(plain(verdict->text()).contains(QStringLiteral("non vérifiée")));
    // The indication stays venous thromboembolism, so the verdict disappears because of the drug
    // alone while the text goes on saying that the stroke score does not apply.
    facts.anticoagulant = Anticoagulant::VitaminKAntagonist;
    model.setFacts(facts);
    QCoreApplication::processEvents();
    QVERIFY(!verdict->isVisible());
    QVERIFY(plain(window.results()->toPlainText()).contains(QStringLiteral("ne s'applique pas")));
}

// Supplies main() with the application object that widgets and painting need. The moc output is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBilanPage)
#include "tst_bilanpage.moc"
