#include "testsupport.h"
#include "printing/reportform.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace Quilbran;

// The report layer on its own: how a print runs, what it does to the printer, how elements draw.
class TestReportLayer : public QObject
{
    Q_OBJECT
private slots:
    void printRaisesTheDataEventBeforeOneBand();
    void pageSettingsOverrideThePrinter();
    void noPrinterPrintsNothing();
    void unopenableJobFails();
    void labelWrapsAndIsCutAtItsBox();
    void overlongWordShowsItsStart_data();
    void overlongWordShowsItsStart();
    void imageKeepsItsNaturalSize();

private:
};

namespace {

// Counts page objects by searching the raw bytes of the PDF. The newline in the pattern matters:
// without it the "/Type /Pages" tree node would match too. An unreadable file gives -1, which
// cannot be mistaken for an empty document.
int pdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(file.readAll().count("/Type /Page\n"));
}

} // namespace

void TestReportLayer::printRaisesTheDataEventBeforeOneBand()
{
    QTemporaryDir dir;
    ReportForm form;
    form.page().title = QStringLiteral(" Titre");
    ReportLabel *label = form.createBand(QStringLiteral("DetailBand1"), QSizeF(190, 286))
                             ->addLabel(QStringLiteral("QRLabel1"), QRectF(0, 0, 50, 6));
    label->setCaption(QStringLiteral("avant"));

    // The event comes once, before the band is drawn: what it writes reaches the page.
    int events = 0;
    connect(&form, &ReportForm::needData, &form, [&] {
        ++events;
        label->setCaption(QStringLiteral("pendant"));
    });
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    const ReportPrintResult result = form.print(printer);
    QVERIFY(result.printed());
    QCOMPARE(events, 1);
    QCOMPARE(pdfPageCount(printer.outputFileName()), 1);
}

void TestReportLayer::pageSettingsOverrideThePrinter()
{
    QTemporaryDir dir;
    ReportForm form;
    form.page().title = QStringLiteral(" Aperçu avant impression");
    form.createBand(QStringLiteral("DetailBand1"), QSizeF(190, 286));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    // A printer whose own defaults are anything but the page's.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setCopyCount(3);
    printer.setDuplex(QPrinter::DuplexLongSide);
    printer.setDocName(QStringLiteral("autre"));
    printer.setPageMargins(QMarginsF(25, 25, 25, 25), QPageLayout::Millimeter);
    QVERIFY(form.print(printer).printed());
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    QCOMPARE(printer.copyCount(), 1);
    QCOMPARE(printer.duplex(), QPrinter::DuplexNone);
    QCOMPARE(printer.docName(), QStringLiteral(" Aperçu avant impression"));
    QVERIFY(printer.fullPage());
    // The page draws its own margins; margins left on the printer would move the origin of Qt's
    // Windows print engine by as much again.
    QCOMPARE(printer.pageLayout().margins(QPageLayout::Millimeter), QMarginsF());
}

void TestReportLayer::noPrinterPrintsNothing()
{
    ReportForm form;
    form.createBand(QStringLiteral("DetailBand1"), QSizeF(190, 286));
    int events = 0;
    connect(&form, &ReportForm::needData, &form, [&] { ++events; });
    ReportForm::setPrinterSource([] { return std::unique_ptr<QPrinter>(); });
    const ReportPrintResult result = form.print();
    ReportForm::setPrinterSource({});
    QCOMPARE(result.status, ReportPrintResult::Status::NoPrinter);
    QCOMPARE(events, 0);
}

void TestReportLayer::unopenableJobFails()
{
    ReportForm form;
    form.createBand(QStringLiteral("DetailBand1"), QSizeF(190, 286));
    ReportForm::setPrinterSource([] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        // The folder does not exist, so there is a printer but its output file cannot be opened.
        printer->setOutputFileName(QStringLiteral("/nonexistent-folder/page.pdf"));
        return printer;
    });
    const ReportPrintResult result = form.print();
    ReportForm::setPrinterSource({});
    QCOMPARE(result.status, ReportPrintResult::Status::Failed);
    QVERIFY(!result.reason.isEmpty());
}

void TestReportLayer::labelWrapsAndIsCutAtItsBox()
{
    ReportForm form;
    // Without margins the band starts at the paper's corner, so the label's box covers columns 200
    // to 499 and rows 200 to 249.
    form.page().margins = QMarginsF(0, 0, 0, 0);
    ReportBand *band = form.createBand(QStringLiteral("DetailBand1"), QSizeF(210, 297));
    band->color = Qt::white;
    // Two lines' worth of words in a box one line high: the second line must not show below it.
    ReportLabel *label = band->addLabel(QStringLiteral("QRLabel1"), QRectF(20, 20, 30, 5));
    label->setCaption(QStringLiteral("mot mot mot mot mot mot mot mot mot mot"));
    label->fillColor = QColor(255, 255, 0);
    const QImage page = TestSupport::renderedPage(form, 10);

    // Counts dark pixels, with bottom and right excluded. The yellow fill has a grey value of 215,
    // well above 100, so only text counts as ink.
    auto inkInRows = [&](int top, int bottom, int left, int right) {
        int ink = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                ink += qGray(page.pixel(x, y)) < 100;
        return ink;
    };
    QCOMPARE(page.pixel(205, 245), QColor(255, 255, 0).rgb());  // opaque fill
    QVERIFY(inkInRows(200, 250, 200, 500) > 0);                   // the first line
    QCOMPARE(inkInRows(250, 400, 150, 600), 0);                   // nothing below the box
    QCOMPARE(inkInRows(150, 250, 500, 800), 0);                   // nothing right of it
}

void TestReportLayer::overlongWordShowsItsStart_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("fits");
    QTest::newRow("one word wider than the box") << QStringLiteral("DUPONTDURANDMARTINBERNARDTHOMAS") << false;
    QTest::newRow("short word") << QStringLiteral("DUPONT") << true;
}

// A right-aligned value (a surname on the report) too long for its box shows its beginning, as a
// left-aligned one would; one that fits stays right-aligned.
void TestReportLayer::overlongWordShowsItsStart()
{
    QFETCH(QString, caption);
    QFETCH(bool, fits);
    // Builds a fresh form for each call, so alignment is the only difference, then crops to the
    // label's box.
    auto render = [&](Qt::Alignment alignment) {
        ReportForm form;
        form.page().margins = QMarginsF(0, 0, 0, 0);
        ReportBand *band = form.createBand(QStringLiteral("DetailBand1"), QSizeF(210, 297));
        ReportLabel *label = band->addLabel(QStringLiteral("QRLabel2"), QRectF(20, 20, 30, 5));
        label->alignment = alignment;
        label->setCaption(caption);
        return TestSupport::renderedPage(form, 10).copy(200, 200, 300, 50);
    };
    const QImage right = render(Qt::AlignRight);
    const QImage left = render(Qt::AlignLeft);
    // One check serves both rows: the overlong word must give identical images, the short one
    // different images.
    QCOMPARE(right == left, !fits);
}

void TestReportLayer::imageKeepsItsNaturalSize()
{
    ReportForm form;
    form.page().margins = QMarginsF(10, 10, 10, 10);
    ReportBand *band = form.createBand(QStringLiteral("DetailBand1"), QSizeF(190, 286));
    QImage picture(96, 48, QImage::Format_RGB32);  // one inch by half an inch at 96 pixels per inch
    picture.fill(Qt::red);
    // The box is far larger than the picture, so stretching or centring would move the edges
    // probed below.
    ReportImage *image = band->addImage(QStringLiteral("QRImage1"), QRectF(10, 10, 100, 100));
    image->setPicture(picture);
    QCOMPARE(image->naturalSize(), QSizeF(25.4, 12.7));
    const QImage page = TestSupport::renderedPage(form, 10);
    // Drawn from the box's corner (20 mm, 20 mm on paper), neither stretched nor centred.
    QCOMPARE(page.pixel(205, 205), QColor(Qt::red).rgb());
    // At 10 pixels per millimetre the picture ends near column 454 (200 + 254) and row 327 (200 +
    // 127). This point lies just inside both edges; the next two lie about 4 pixels past the right
    // and bottom ones.
    QCOMPARE(page.pixel(450, 322), QColor(Qt::red).rgb());
    QCOMPARE(page.pixel(458, 300), QColor(Qt::white).rgb());
    QCOMPARE(page.pixel(300, 331), QColor(Qt::white).rgb());
}

// Supplies main() with the application object that fonts and printing need. The moc include has to
// follow because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestReportLayer)
#include "tst_reportlayer.moc"
