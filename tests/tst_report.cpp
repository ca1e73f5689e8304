#include "testsupport.h"

#include "app/globalwindows.h"
#include "widgets/chartwidget.h"
#include "widgets/flatedit.h"
#include "widgets/maskeddateedit.h"
#include "printing/reportform.h"
#include "report/printcommand.h"
#include "report/scorereports.h"
#include "scores/summary.h"
#include "ui/main/riskchart.h"
#include "ui/main/scoresheet.h"
#include "ui/main/mainwindow.h"
#include "base/colors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Quilbran;

// The print command with the real main window and report forms, printing to PDF files.
using TestSupport::showPage;

class TestReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void values_data();
    void values();
    void identification_data();
    void identification();
    void numberText_data();
    void numberText();
    void declinedPrintChangesNothing();
    void clipboardIsLeftAlone();
    void noPrinterSaysSo();
    void failedJobSaysWhy();
    void reportChartHoldsOneSeries();
    void mainChartUnchangedByPrint();
    void restoredWindowPrintsSheetInView_data();
    void restoredWindowPrintsSheetInView();
    void pageLayout();
    void captionsFitTheirBoxes_data();
    void captionsFitTheirBoxes();
    void riskClassLine_data();
    void riskClassLine();

private:
    QStringList printAnswering(bool yes);

    QTemporaryDir m_dir;
    int m_printers = 0;
};

namespace {

// Answers the program's modal boxes as they come up: the confirmation with "Oui" or "Non", any
// other box with its button; keeps the texts shown.
class ModalDriver : public QObject
{
public:
    explicit ModalDriver(bool yes)
        : m_yes(yes)
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
        m_timer.start(0);
    }

    QStringList questions;
    QStringList messages;

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (box->objectName() == QLatin1String("ConfirmationBox")) {
            questions << box->text();
            box->findChild<QAbstractButton *>(m_yes ? QStringLiteral("ButtonOui") : QStringLiteral("ButtonNon"))->click();
        } else {
            messages << box->text();
            box->buttons().first()->click();
        }
    }

    bool m_yes;
    QTimer m_timer;
};

ScoreReport *reportNamed(const QString &name)
{
    for (ScoreReport *r : reportWindows()) {
        if (r->objectName() == name)
            return r;
    }
    return nullptr;
}

using Captions = QMap<QString, QString>;

// "QRLabel10=1 QRLabel8=2" as a map.
Captions captions(const char *text)
{
    Captions map;
    for (const QString &pair : QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype at = pair.indexOf(QLatin1Char('='));
        map.insert(pair.left(at), pair.mid(at + 1));
    }
    return map;
}

struct LookSnapshot
{
    QColor panel, bottomLabels;
    QImage background;
    QList<ChartPoint> points;
    bool operator==(const LookSnapshot &o) const
    {
        auto same = [](const QList<ChartPoint> &a, const QList<ChartPoint> &b) {
            if (a.size() != b.size())
                return false;
            for (qsizetype i = 0; i < a.size(); ++i)
                if (a[i].value != b[i].value || a[i].label != b[i].label || a[i].color != b[i].color)
                    return false;
            return true;
        };
        return panel == o.panel && bottomLabels == o.bottomLabels && background == o.background && same(points, o.points);
    }
};

LookSnapshot snapshot(const ChartModel &chart)
{
    const ChartSettings &s = chart.settings();
    return {s.panelColor, s.bottomAxis.labelColor, s.backgroundImage,
            chart.seriesCount() ? chart.series(0)->points() : QList<ChartPoint>()};
}

} // namespace

void TestReport::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QVERIFY(m_dir.isValid());
}

void TestReport::init()
{
    createWindows();
    mainWindow->show();
    TestSupport::printToNumberedPdfs(m_dir.path(), m_printers);
}

void TestReport::cleanup()
{
    ReportForm::setPrinterSource({});
    destroyWindows();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

QStringList TestReport::printAnswering(bool yes)
{
    ModalDriver driver(yes);
    mainWindow->action(Command::Print)->trigger();
    if (driver.questions != QStringList{PrintCommand::kQuestion})
        qWarning("confirmation not asked as expected: %s", qPrintable(driver.questions.join(QLatin1Char('|'))));
    return driver.messages;
}

void TestReport::values_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("answer");       // false: the answers the sheet starts with
    QTest::addColumn<QList<int>>("yesRows"); // on-screen rows answered "oui"; every other row "non"
    QTest::addColumn<Captions>("expected");  // value labels not listed print 0

    const QList<int> none;
    QTest::newRow("HAS-BLED at start") << 0 << "QuickReportImage" << false << none
                                       << captions("QRLabel10=1 QRLabel49=1 QRLabel8=2");
    // Row 8 (drugs) prints the ninth point field, row 9 (alcohol) the eighth.
    QTest::newRow("HAS-BLED drugs row") << 0 << "QuickReportImage" << true << QList<int>{7}
                                        << captions("QRLabel50=1 QRLabel8=1");
    QTest::newRow("HAS-BLED alcohol row") << 0 << "QuickReportImage" << true << QList<int>{8}
                                          << captions("QRLabel49=1 QRLabel8=1");
    QTest::newRow("HAS-BLED all") << 0 << "QuickReportImage" << true << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}
                                  << captions("QRLabel10=1 QRLabel12=1 QRLabel18=1 QRLabel45=1 QRLabel46=1 "
                                              "QRLabel47=1 QRLabel48=1 QRLabel49=1 QRLabel50=1 QRLabel8=9");
    QTest::newRow("HEMORR2HAGES first visit") << 1 << "QuickReportImage1" << false << none
                                              << captions("QRLabel29=1 QRLabel38=1 QRLabel33=2");
    QTest::newRow("HEMORR2HAGES all") << 1 << "QuickReportImage1" << true
                                      << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
                                      << captions("QRLabel35=1 QRLabel29=1 QRLabel30=1 QRLabel31=1 QRLabel28=1 "
                                                  "QRLabel36=2 QRLabel37=1 QRLabel38=1 QRLabel10=1 QRLabel12=1 "
                                                  "QRLabel18=1 QRLabel33=12");
    QTest::newRow("Shireman first visit") << 2 << "QuickReportImage4" << false << none
                                          << captions("QRLabel12=0,71 QRLabel45=0,58 QRLabel8=1,29");
    QTest::newRow("Shireman all") << 2 << "QuickReportImage4" << true << QList<int>{0, 1, 2, 3, 4, 5, 6, 7}
                                  << captions("QRLabel10=0,86 QRLabel12=0,71 QRLabel18=0,62 QRLabel45=0,58 "
                                              "QRLabel46=0,49 QRLabel47=0,32 QRLabel48=0,32 QRLabel50=0,27 "
                                              "QRLabel8=4,17");
    QTest::newRow("Shireman 90 points") << 2 << "QuickReportImage4" << true << QList<int>{3, 5}
                                        << captions("QRLabel45=0,58 QRLabel47=0,32 QRLabel8=0,9");
    QTest::newRow("Shireman 218 points") << 2 << "QuickReportImage4" << true << QList<int>{1, 2, 3, 7}
                                         << captions("QRLabel12=0,71 QRLabel18=0,62 QRLabel45=0,58 "
                                                     "QRLabel50=0,27 QRLabel8=2,18");
    QTest::newRow("Shireman none") << 2 << "QuickReportImage4" << true << none << captions("QRLabel8=0");
    QTest::newRow("Ducrocq first visit") << 3 << "QuickReportImage2" << false << none
                                         << captions("QRLabel29=1 QRLabel36=2 QRLabel38=1 QRLabel33=4");
    QTest::newRow("Ducrocq all") << 3 << "QuickReportImage2" << true << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}
                                 << captions("QRLabel35=2 QRLabel29=1 QRLabel30=2 QRLabel31=1 QRLabel28=1 "
                                             "QRLabel36=2 QRLabel37=2 QRLabel38=1 QRLabel10=1 QRLabel12=4 "
                                             "QRLabel33=17");
    QTest::newRow("Beyth first visit") << 4 << "QuickReportImage3" << false << none
                                       << captions("QRLabel30=1 QRLabel36=1 QRLabel33=2");
    QTest::newRow("Beyth four") << 4 << "QuickReportImage3" << true << QList<int>{0, 1, 2, 3}
                                << captions("QRLabel35=1 QRLabel29=1 QRLabel30=1 QRLabel31=1 QRLabel33=4");
    QTest::newRow("ORBIT first visit") << 5 << "QuickReportImage5" << false << none << captions("QRLabel8=0");
    QTest::newRow("ORBIT bleeding and antiplatelet") << 5 << "QuickReportImage5" << true << QList<int>{2, 4}
                                                     << captions("QRLabel18=2 QRLabel46=1 QRLabel8=3");
    QTest::newRow("ORBIT all") << 5 << "QuickReportImage5" << true << QList<int>{0, 1, 2, 3, 4}
                               << captions("QRLabel10=1 QRLabel12=2 QRLabel18=2 QRLabel45=1 QRLabel46=1 QRLabel8=7");
    QTest::newRow("ATRIA first visit") << 6 << "QuickReportImage6" << false << none << captions("QRLabel8=0");
    QTest::newRow("ATRIA renal disease and age") << 6 << "QuickReportImage6" << true << QList<int>{1, 2}
                                                 << captions("QRLabel12=3 QRLabel18=2 QRLabel8=5");
    QTest::newRow("ATRIA all") << 6 << "QuickReportImage6" << true << QList<int>{0, 1, 2, 3, 4}
                               << captions("QRLabel10=3 QRLabel12=3 QRLabel18=2 QRLabel45=1 QRLabel46=1 QRLabel8=10");
}

void TestReport::values()
{
    QFETCH(int, page);
    QFETCH(QString, report);
    QFETCH(bool, answer);
    QFETCH(QList<int>, yesRows);
    QFETCH(Captions, expected);

    showPage(page);
    ScoreSheet *sheet = mainWindow->sheet(page);
    if (answer) {
        for (int row = 0; row < sheet->rowCount(); ++row)
            if (!yesRows.contains(row))
                sheet->noButton(row)->setChecked(true);
        for (int row : yesRows)
            sheet->yesButton(row)->setChecked(true);
    }
    QCOMPARE(printAnswering(true), QStringList());
    QCOMPARE(m_printers, 1);
    QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("print-1.pdf"))).size() > 0);

    ScoreReport *form = reportNamed(report);
    QVERIFY(form);
    const ReportDefinition &def = form->definition();
    QStringList valueNames{QString::fromLatin1(def.totalName)};
    for (std::size_t i = 0; i < def.rows.size(); ++i)
        valueNames << QString::fromLatin1(def.places[i].valueName);
    QCOMPARE(valueNames.size(), sheet->pointFieldCount() + 1);
    for (const QString &name : std::as_const(valueNames)) {
        ReportLabel *label = form->label(name);
        QVERIFY2(label, qPrintable(name));
        QCOMPARE(name + QLatin1Char('=') + label->caption(), name + QLatin1Char('=') + expected.value(name, QStringLiteral("0")));
    }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(valueNames.contains(it.key()), qPrintable(it.key()));
    // Only the HAS-BLED form has a QRLabel49.
    QCOMPARE(form->label(QStringLiteral("QRLabel49")) != nullptr, report == QLatin1String("QuickReportImage"));
}

void TestReport::identification_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("birth");   // as typed into the masked field, "" for none
    QTest::addColumn<QString>("printedBirth");

    QTest::newRow("filled") << "DUPONT" << "Marie Claire" << "03/11/1942" << "03/11/1942";
    QTest::newRow("empty names, unfilled date") << "" << "" << "" << "  /  /    ";
    QTest::newRow("part of a date") << "MARTIN" << "" << "/ /1950" << "  /  /1950";
}

void TestReport::identification()
{
    QFETCH(QString, surname);
    QFETCH(QString, firstName);
    QFETCH(QString, birth);
    QFETCH(QString, printedBirth);

    for (int page = 0; page < MainWindow::kPageCount; ++page) {
        showPage(page);
        mainWindow->surnameEdit()->setText(surname);
        mainWindow->firstNameEdit()->setText(firstName);
        if (birth.isEmpty())
            mainWindow->birthDateEdit()->clearMask();
        else
            mainWindow->birthDateEdit()->setMaskedText(birth);
        QCOMPARE(printAnswering(true), QStringList());
        ScoreReport *form = mainWindow->reportOfPage(page);
        QCOMPARE(form->label(QStringLiteral("QRLabel2"))->caption(), surname);
        QCOMPARE(form->label(QStringLiteral("QRLabel3"))->caption(), firstName);
        QCOMPARE(form->label(QStringLiteral("QRLabel4"))->caption(), printedBirth);
        QCOMPARE(form->label(QStringLiteral("QRLabel5"))->caption(), mainWindow->examinationDateEdit()->maskedText());
        QCOMPARE(form->label(QStringLiteral("QRLabel5"))->caption().size(), 10);
    }
}

void TestReport::numberText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    const QLocale fr(QLocale::French, QLocale::France);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("fr 0.86") << fr << 86 / 100.0 << "0,86";
    QTest::newRow("fr 0") << fr << 0 / 100.0 << "0";
    QTest::newRow("fr 0.9") << fr << 90 / 100.0 << "0,9";
    QTest::newRow("fr 2.18") << fr << 218 / 100.0 << "2,18";
    QTest::newRow("fr 4.17") << fr << 417 / 100.0 << "4,17";
    QTest::newRow("fr 1") << fr << 100 / 100.0 << "1";
    QTest::newRow("fr 0.01") << fr << 1 / 100.0 << "0,01";
    QTest::newRow("fr 1234.5 not grouped") << fr << 1234.5 << "1234,5";
    QTest::newRow("en 0.86") << en << 86 / 100.0 << "0.86";
    QTest::newRow("en 0.9") << en << 90 / 100.0 << "0.9";
    QTest::newRow("en 4.17") << en << 417 / 100.0 << "4.17";
    QTest::newRow("en 1234.5 not grouped") << en << 1234.5 << "1234.5";
}

void TestReport::numberText()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    QLocale::setDefault(locale);
    QCOMPARE(PrintCommand::realText(value), text);
    QCOMPARE(PrintCommand::integerText(12), QStringLiteral("12"));
    QCOMPARE(PrintCommand::integerText(0), QStringLiteral("0"));
}

void TestReport::declinedPrintChangesNothing()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("texte de l'utilisateur"));
    QCOMPARE(printAnswering(false), QStringList());
    QCOMPARE(m_printers, 0);
    QCOMPARE(reportWindow(0)->label(QStringLiteral("QRLabel8"))->caption(), QStringLiteral("QRLabel8"));
    QCOMPARE(reportWindow(0)->label(QStringLiteral("QRLabel2"))->caption(), QStringLiteral("Nom"));
    QCOMPARE(reportWindow(0)->riskChart()->chart()->series(0)->objectName(), QStringLiteral("Series1"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("texte de l'utilisateur"));
}

void TestReport::clipboardIsLeftAlone()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    auto *data = new QMimeData;
    data->setText(QStringLiteral("Ordonnance : 5 mg le soir"));
    data->setHtml(QStringLiteral("<b>Ordonnance</b>"));
    clipboard->setMimeData(data);
    const QStringList formats = clipboard->mimeData()->formats();

    QCOMPARE(printAnswering(true), QStringList());
    QCOMPARE(m_printers, 1);
    QCOMPARE(clipboard->mimeData()->formats(), formats);
    QCOMPARE(clipboard->text(), QStringLiteral("Ordonnance : 5 mg le soir"));
    QVERIFY(clipboard->image().isNull());
    QCOMPARE(mainWindow->chart()->model()->settings().panelColor, kWindowColor);
    QVERIFY(!mainWindow->chart()->model()->settings().backgroundImage.isNull());
}

void TestReport::noPrinterSaysSo()
{
    ReportForm::setPrinterSource([] { return std::unique_ptr<QPrinter>(); });
    showPage(2);
    const LookSnapshot before = snapshot(*mainWindow->chart()->model());
    const QStringList messages = printAnswering(true);
    QCOMPARE(messages, QStringList{QStringLiteral("Aucune imprimante n'est installée : la fiche n'a pas été imprimée.")});
    // The labels are written all the same; the chart transfer never ran.
    QCOMPARE(reportWindow(2)->label(QStringLiteral("QRLabel8"))->caption(), QStringLiteral("1,29"));
    QCOMPARE(reportWindow(2)->label(QStringLiteral("QRLabel2"))->caption(), QStringLiteral("HEMORRAGIE"));
    QCOMPARE(reportWindow(2)->riskChart()->chart()->seriesCount(), 1);
    QCOMPARE(reportWindow(2)->riskChart()->chart()->series(0)->objectName(), QStringLiteral("Series1"));
    QCOMPARE(reportWindow(0)->label(QStringLiteral("QRLabel8"))->caption(), QStringLiteral("QRLabel8"));
    QVERIFY(snapshot(*mainWindow->chart()->model()) == before);
}

void TestReport::failedJobSaysWhy()
{
    ReportForm::setPrinterSource([] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QStringLiteral("/nonexistent-folder/page.pdf"));
        return printer;
    });
    const LookSnapshot before = snapshot(*mainWindow->chart()->model());
    const QStringList messages = printAnswering(true);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(QStringLiteral("La fiche n'a pas été imprimée")), qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(QStringLiteral("travail d'impression")), qPrintable(messages.first()));
    QVERIFY(snapshot(*mainWindow->chart()->model()) == before);

    // The next print works as usual.
    TestSupport::printToNumberedPdfs(m_dir.path(), m_printers);
    QCOMPARE(printAnswering(true), QStringList());
    QCOMPARE(m_printers, 1);
}

void TestReport::reportChartHoldsOneSeries()
{
    showPage(3);
    QCOMPARE(printAnswering(true), QStringList());
    QCOMPARE(printAnswering(true), QStringList());
    ChartModel *copy = reportWindow(3)->riskChart()->chart();
    QCOMPARE(copy->seriesCount(), 1);
    BarSeries *clone = copy->series(0);
    QVERIFY(clone != mainWindow->chartSeries());
    QCOMPARE(clone->parent(), mainWindow);
    // The earlier clones are gone: the main window holds its own series and the one copy.
    QCOMPARE(mainWindow->findChildren<BarSeries *>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
    QCOMPARE(clone->count(), 2);
    QCOMPARE(clone->point(0).label, QStringLiteral("DUCROCQ"));
    QCOMPARE(clone->point(0).value, 4.0);
    QCOMPARE(clone->point(1).label, QStringLiteral("RISQUE"));
    QCOMPARE(clone->point(1).value, 0.46);
    QCOMPARE(clone->point(0).color, QColor(0, 145, 0));
    // The copy is in print colours.
    const ChartSettings &s = copy->settings();
    QCOMPARE(s.panelColor, QColor(Qt::white));
    QVERIFY(s.backgroundImage.isNull());
    QCOMPARE(s.bottomAxis.labelColor, QColor(Qt::black));
    QCOMPARE(s.depthPercent, mainWindow->chart()->model()->settings().depthPercent);
    // The other reports were not touched.
    QCOMPARE(reportWindow(0)->riskChart()->chart()->series(0)->objectName(), QStringLiteral("Series1"));
}

void TestReport::mainChartUnchangedByPrint()
{
    Chart *chart = mainWindow->chart();
    const LookSnapshot before = snapshot(*chart->model());
    const QImage picture = chart->grab().toImage();

    // Any paint of the main chart must be in its screen look.
    int paintedInPrintLook = 0;
    struct Watch : QObject
    {
        Chart *chart;
        int *bad;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && chart->model()->settings().panelColor != kWindowColor)
                ++*bad;
            return false;
        }
    } watch;
    watch.chart = chart;
    watch.bad = &paintedInPrintLook;
    chart->installEventFilter(&watch);

    QCOMPARE(printAnswering(true), QStringList());
    QCoreApplication::processEvents();
    chart->removeEventFilter(&watch);

    QCOMPARE(paintedInPrintLook, 0);
    QVERIFY(snapshot(*chart->model()) == before);
    QCOMPARE(chart->model()->seriesCount(), 1);
    QCOMPARE(chart->model()->series(0), mainWindow->chartSeries());
    QCOMPARE(chart->grab().toImage(), picture);
}

void TestReport::restoredWindowPrintsSheetInView_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QList<int>>("yesRows"); // on-screen rows answered "oui" beside the start answers
    QTest::newRow("HAS-BLED") << 0 << "QuickReportImage" << QList<int>{2};
    QTest::newRow("HEMORR2HAGES") << 1 << "QuickReportImage1" << QList<int>{};
    QTest::newRow("Shireman") << 2 << "QuickReportImage4" << QList<int>{};
    QTest::newRow("Ducrocq") << 3 << "QuickReportImage2" << QList<int>{0};
    QTest::newRow("Beyth") << 4 << "QuickReportImage3" << QList<int>{0, 1};
    QTest::newRow("ORBIT") << 5 << "QuickReportImage5" << QList<int>{0, 3};
    QTest::newRow("ATRIA") << 6 << "QuickReportImage6" << QList<int>{0, 2};
}

// Minimising the main window and restoring it, as a window manager does, leaves the chart on the
// sheet in view, and the report printed afterwards is the one printed before.
void TestReport::restoredWindowPrintsSheetInView()
{
    QFETCH(int, page);
    QFETCH(QString, report);
    QFETCH(QList<int>, yesRows);

    showPage(page);
    ScoreSheet *sheet = mainWindow->sheet(page);
    for (int row : yesRows)
        sheet->yesButton(row)->setChecked(true);
    ScoreReport *form = reportNamed(report);
    QVERIFY(form);
    QCOMPARE(printAnswering(true), QStringList());
    // Four pixels a millimetre: enough to tell one pair of bars from another.
    const QImage before = TestSupport::renderedPage(*form, 4);

    for (int round = 0; round < 2; ++round) {
        mainWindow->setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        QVERIFY(mainWindow->isMinimized());
        mainWindow->setWindowState(Qt::WindowNoState);
        QCoreApplication::processEvents();
        QVERIFY(!mainWindow->isMinimized());
        QVERIFY(mainWindow->isVisible());
    }

    const ScoreDefinition &def = sheet->definition();
    const BandRow &band = bandFor(def.bands, sheet->sum());
    const BarSeries &series = *mainWindow->chartSeries();
    QCOMPARE(series.count(), 2);
    QCOMPARE(series.point(0).label, QString::fromUtf8(def.chartLabel));
    QCOMPARE(series.point(0).value, sheet->total());
    QCOMPARE(series.point(0).color, toQColor(bandColor(band.band)));
    QCOMPARE(series.point(1).label, QStringLiteral("RISQUE"));
    QCOMPARE(series.point(1).value, band.risk);

    QCOMPARE(printAnswering(true), QStringList());
    BarSeries *copy = form->riskChart()->chart()->series(0);
    QCOMPARE(copy->point(0).label, QString::fromUtf8(def.chartLabel));
    QCOMPARE(copy->point(0).value, sheet->total());
    QCOMPARE(copy->point(1).value, band.risk);
    QVERIFY(TestSupport::renderedPage(*form, 4) == before);
}

void TestReport::pageLayout()
{
    QCOMPARE(printAnswering(true), QStringList());
    const ScoreReport &form = *reportWindow(0);
    QCOMPARE(form.page().paper, QPageSize::A4);
    QCOMPARE(form.page().orientation, QPageLayout::Portrait);
    QCOMPARE(form.page().margins, QMarginsF(10, 10, 10, 10));
    QCOMPARE(form.page().title, QStringLiteral(" Aperçu avant impression"));
    QCOMPARE(form.page().copies, 1);

    // Ten pixels a millimetre; probes 0.3 mm or more inside or outside an edge, in paper millimetres.
    const QImage page = TestSupport::renderedPage(form, 10);
    auto at = [&](double xMm, double yMm) { return QColor(page.pixel(int(xMm * 10), int(yMm * 10))); };
    const QColor olive(77, 77, 57), red(174, 0, 0), maroon(128, 0, 0), white(Qt::white), gray(Qt::gray);
    QCOMPARE(at(5, 5), gray);                    // the margin is left alone
    QCOMPARE(at(10.6, 10.3), olive);             // the olive strip from the band's top
    QCOMPARE(at(23.2, 240.7), olive);
    QCOMPARE(at(23.8, 120), white);
    QCOMPARE(at(15, 241.3), white);              // the 1.8 mm gap
    QCOMPARE(at(15, 243.1), red);                // the red strip
    QCOMPARE(at(15, 287.2), red);
    QCOMPARE(at(15, 287.8), white);              // the rest of the band
    QCOMPARE(at(15, 296.7), gray);               // below the band
    QCOMPARE(at(164.9, 128.9), maroon);          // the total's box, right edge at 169.6 mm
    QCOMPARE(at(179.2, 128.9), maroon);
    QCOMPARE(at(179.9, 128.9), white);
    QCOMPARE(at(164.2, 128.9), white);

    // The identification values end at the same right edge, 169.6 mm from the band's corner.
    auto inkBetween = [&](double leftMm, double rightMm, double topMm, double bottomMm) {
        int ink = 0;
        for (int y = int(topMm * 10); y < int(bottomMm * 10); ++y)
            for (int x = int(leftMm * 10); x < int(rightMm * 10); ++x)
                ink += qGray(page.pixel(x, y)) < 100;
        return ink;
    };
    for (double top : {6.1, 12.4, 18.8, 25.1}) {
        QVERIFY2(inkBetween(175.0, 179.6, 10 + top, 15 + top) > 0, qPrintable(QString::number(top)));
        QCOMPARE(inkBetween(179.7, 185.0, 10 + top, 15 + top), 0);
        QCOMPARE(inkBetween(126.4, 130.0, 10 + top, 15 + top), 0);
    }
}

void TestReport::captionsFitTheirBoxes_data()
{
    QTest::addColumn<QString>("report");
    // The forms are created for each test function, after its data.
    for (const ReportDefinition &definition : reportDefinitions())
        QTest::newRow(definition.objectName) << QString::fromLatin1(definition.objectName);
}

void TestReport::captionsFitTheirBoxes()
{
    // A caption wider than its box would wrap and lose its last words at the box's bottom edge.
    QFETCH(QString, report);
    const ScoreReport *form = reportNamed(report);
    QImage device(10, 10, QImage::Format_RGB32);
    device.setDotsPerMeterX(47244);  // 1200 dpi
    device.setDotsPerMeterY(47244);
    for (const ReportElement *element : form->band()->elements()) {
        const auto *label = qobject_cast<const ReportLabel *>(element);
        // Fixed captions only: the values are right-aligned and rewritten at every print.
        if (!label || label->caption().isEmpty() || (label->alignment & Qt::AlignRight))
            continue;
        QFont font;
        font.setFamilies({label->fontFamily, QStringLiteral("Liberation Sans")});
        font.setPointSizeF(label->pointSize);
        font.setBold(label->bold);
        const double widthMm = QFontMetricsF(font, &device).horizontalAdvance(label->caption().trimmed()) / 47.244;
        QVERIFY2(widthMm <= label->geometry().width(),
                 qPrintable(QStringLiteral("%1 \"%2\": %3 mm in %4 mm")
                                .arg(label->objectName(), label->caption())
                                .arg(widthMm)
                                .arg(label->geometry().width())));
    }
}

void TestReport::riskClassLine_data()
{
    QTest::addColumn<int>("page");
    for (int page = 0; page < MainWindow::kPageCount; ++page)
        QTest::newRow(sheetDefinitions()[std::size_t(page)]->scoreName) << page;
}

// The class in words, for a page printed in grey: one line of every band's text fits its box, below
// the last item row of the longest sheet and above the red strip; the page carries the printed one.
void TestReport::riskClassLine()
{
    QFETCH(int, page);
    showPage(page);
    ScoreSheet *sheet = mainWindow->sheet(page);
    for (int row = 0; row < sheet->rowCount(); ++row)
        sheet->yesButton(row)->setChecked(true);
    QCOMPARE(printAnswering(true), QStringList());
    ScoreReport *form = mainWindow->reportOfPage(page);
    const ReportLabel *line = form->riskClassLabel();
    QVERIFY(line);
    const ScoreDefinition &def = sheet->definition();
    QCOMPARE(line->caption(), ::riskClassLine(def, sheet->result()));
    QVERIFY2(line->caption().startsWith(QStringLiteral("Risque hémorragique élevé : ")), qPrintable(line->caption()));

    const QRectF box = line->geometry();
    QCOMPARE(line->pointSize, 10.0);  // the report's font
    QVERIFY(box.top() >= 186.8 + 5.3);
    QVERIFY(box.bottom() <= 232.8);
    for (const ReportElement *element : form->band()->elements()) {
        if (element != line)
            QVERIFY2(!element->geometry().intersects(box), qPrintable(element->objectName()));
    }
    QImage device(10, 10, QImage::Format_RGB32);
    device.setDotsPerMeterX(47244);  // 1200 dpi
    device.setDotsPerMeterY(47244);
    QFont font;
    font.setFamilies({line->fontFamily, QStringLiteral("Liberation Sans")});
    font.setPointSizeF(line->pointSize);
    const QFontMetricsF metrics(font, &device);
    QVERIFY(metrics.height() / 47.244 <= box.height());
    for (const BandRow &band : def.bands) {
        Evaluation result;
        result.divisor = def.divisor;
        result.band = band;
        const QString text = ::riskClassLine(def, result);
        QVERIFY2(metrics.horizontalAdvance(text) / 47.244 <= box.width(), qPrintable(text));
    }

    // On the page, the line's ink lies in its box, in the band below the rows.
    const QImage image = TestSupport::renderedPage(*form, 10, Qt::white);
    auto inkRows = [&](double topMm, double bottomMm) {
        int ink = 0;
        for (int y = int(topMm * 10); y < int(bottomMm * 10); ++y)
            for (int x = 250; x < 1990; ++x)
                ink += qGray(image.pixel(x, y)) < 128;
        return ink;
    };
    QVERIFY(inkRows(10 + box.top(), 10 + box.bottom()) > 0);
    QCOMPARE(inkRows(10 + 186.8 + 5.3, 10 + box.top()), 0);
    QCOMPARE(inkRows(10 + box.bottom(), 10 + 232.8), 0);
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
