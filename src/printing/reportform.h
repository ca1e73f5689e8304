#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class QPainter;

namespace Quilbran {

class ChartModel;
namespace PrintSpooler {
class Budget;
}

// A banded report as the printed page needs it: page settings, one detail band, and elements placed
// on the band in millimetres. The page is drawn by one routine (renderPage) for the printer, a PDF
// and a test image alike.

// One thing placed on the band. Its geometry is in millimetres from the band's top-left corner.
class ReportElement : public QObject
{
    Q_OBJECT
public:
    ReportElement(const QString &name, const QRectF &geometry, QObject *band);

    QRectF geometry() const { return m_geometry; }
    void setGeometry(const QRectF &geometry) { m_geometry = geometry; }

    // Draws the element into `box`, its geometry in device units; `dotsPerMm` is the device's scale.
    virtual void draw(QPainter &painter, const QRectF &box, double dotsPerMm) const = 0;

private:
    QRectF m_geometry;
};

// A fixed-size, frameless text box. Text longer than its box wraps at words and is cut at the box.
class ReportLabel : public ReportElement
{
    Q_OBJECT
public:
    ReportLabel(const QString &name, const QRectF &geometry, QObject *band);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

    QString fontFamily = QStringLiteral("Arial");
    double pointSize = 12.0;
    bool bold = false;
    QColor textColor = Qt::black;
    QColor fillColor = Qt::white;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool transparent = false;  // opaque labels paint their fill behind the text
    bool wordWrap = true;
    // A caption that does not fit the box at pointSize is drawn whole in a smaller size of the same
    // face: on one line down to half the size, then on as many lines as the box holds.
    bool shrinkToFit = false;

    void draw(QPainter &painter, const QRectF &box, double dotsPerMm) const override;
    // The point size the caption is drawn at in `box` on `device`.
    double fittedPointSize(const QRectF &box, QPaintDevice *device) const;

private:
    QFont font(double size) const;
    QString m_caption;
};

// A picture printed at its natural size (its pixels at 96 per inch) from the box's top-left corner,
// cut at the box; neither stretched nor centred.
class ReportImage : public ReportElement
{
    Q_OBJECT
public:
    ReportImage(const QString &name, const QRectF &geometry, QObject *band);

    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture) { m_picture = picture; }

    // The picture's natural size in millimetres.
    QSizeF naturalSize() const;

    void draw(QPainter &painter, const QRectF &box, double dotsPerMm) const override;

private:
    QImage m_picture;
};

// A chart printed into its box. The chart keeps the screen's look, one pixel being 1/96 inch.
class ReportChart : public ReportElement
{
    Q_OBJECT
public:
    // `chartName` is the object name of the chart object it holds.
    ReportChart(const QString &name, const QString &chartName, const QRectF &geometry, QObject *band);

    ChartModel *chart() const { return m_chart; }

    void draw(QPainter &painter, const QRectF &box, double dotsPerMm) const override;

private:
    ChartModel *const m_chart;
};

// The report's only band; its elements are drawn in the order they were added.
class ReportBand : public QObject
{
    Q_OBJECT
public:
    ReportBand(const QString &name, const QSizeF &size, QObject *report);

    QSizeF size() const { return m_size; }
    QColor color = Qt::white;

    ReportLabel *addLabel(const QString &name, const QRectF &geometry);
    ReportImage *addImage(const QString &name, const QRectF &geometry);
    ReportChart *addChart(const QString &name, const QString &chartName, const QRectF &geometry);
    // Places an element of a kind of its own, made with this band as its parent; the band draws it.
    void addElement(ReportElement *element);

    const QList<ReportElement *> &elements() const { return m_elements; }

private:
    QSizeF m_size;
    QList<ReportElement *> m_elements;
};

struct ReportPageSettings
{
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10.0, 10.0, 10.0, 10.0};  // millimetres
    QString title;              // never printed; the print job's document name
    // Printer settings: the current default printer, all pages (0 to 0).
    int copies = 1;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPrinter::PaperSource tray = QPrinter::Auto;
    int firstPage = 0;
    int lastPage = 0;
};

// How a print ended.
struct ReportPrintResult
{
    enum class Status { Printed, NoPrinter, Failed };
    Status status = Status::Printed;
    QString printerName;
    QString reason;   // why it failed, in French, without final punctuation, for the user
    QString warning;  // printed, but it will not come out at once: a French sentence, for the user
    QString details;  // the print service's own words, for a technician

    bool printed() const { return status == Status::Printed; }
};

// How saving the page as a file ended.
struct ReportSaveResult
{
    bool saved = false;
    QString reason;  // why it failed, in French, for the user
};

// A report form: page settings and one detail band. Its print operation raises needData, draws the
// band once and ends the job.
class ReportForm : public QObject
{
    Q_OBJECT
public:
    explicit ReportForm(QObject *parent = nullptr);
    ~ReportForm() override;

    ReportPageSettings &page() { return m_page; }
    const ReportPageSettings &page() const { return m_page; }

    // The detail band; made by createBand, once.
    ReportBand *band() const { return m_band; }
    ReportBand *createBand(const QString &name, const QSizeF &size);

    // Prints one page on the printer the printer source gives: normally the system's default
    // printer, through its print service with the page's settings (one copy, portrait, one-sided,
    // the paper size, the document name). No preview, no dialog, no progress window. The waits on
    // the print service are bounded to a few seconds in all, the windows painting meanwhile.
    ReportPrintResult print();

    // Prints one page on `printer`, set up first with the page settings (paper, orientation, copies,
    // duplex, tray, document name); the page, not the printer, decides them.
    ReportPrintResult print(QPrinter &printer);

    // Sends the page to the print service's queue `queue` as print() sends it to the default one,
    // with `copies` copies: the same bounded waits and the same check of the job.
    ReportPrintResult printOnQueue(const QString &queue, int copies);

    // The printer the print dialog starts from: the printer source's or, without one, the default
    // queue, found through the print service with print()'s bounded wait off the window's thread.
    // Null when there is none; `outcome` then says why (no printer, a service that does not answer).
    static std::unique_ptr<QPrinter> dialogPrinter(ReportPrintResult &outcome);
    // Whether a page for `printer` goes through printOnQueue (a queue of the print service, no test
    // printer source).
    static bool printsThroughService(const QPrinter &printer);

    // Writes the document the default printer gets (the same data event, drawing and PDF) as a file.
    // The file appears whole or not at all: a failed write leaves neither a partial file nor a
    // temporary one, and an existing file keeps its content.
    ReportSaveResult savePdf(const QString &fileName);

    // Draws the page on the painter's device: its origin is the paper's top-left corner, its scale
    // comes from the device's resolution. Raises no event.
    void renderPage(QPainter &painter) const;

    // Where print() finds its printer. The default gives the system's current default printer, or
    // none when no printer is installed. Tests hand in a PDF file or no printer at all.
    using PrinterSource = std::function<std::unique_ptr<QPrinter>()>;
    static void setPrinterSource(PrinterSource source);
    static std::unique_ptr<QPrinter> defaultPrinter();

signals:
    // The data event: raised once before the band is drawn, for the page to take what it prints.
    void needData();

private:
    static void applySettings(const ReportPageSettings &page, QPrinter &printer);
    // A print that failed on `printerName` (empty when none was found) for `reason`.
    static ReportPrintResult failure(const QString &printerName, const QString &reason,
                                     const QString &details = QString());
    // The system's default printer, found within `budget` off the window's thread: Printed with its
    // name, NoPrinter, or Failed with why (a print service that does not answer). Each system has its
    // own, beside its printOnQueue.
    static ReportPrintResult findDefaultPrinter(PrintSpooler::Budget &budget);
    // The print service's verdict on a job Qt's own print support hands it for `printer` (when its
    // painter ends), which Qt drops: watchService() is called before, and says whether serviceError()
    // can tell it after; serviceError() gives the service's own words when it refused the job. Each
    // system has its own; where nothing can be read back, nothing is watched.
    static bool watchService(const QPrinter &printer);
    static QString serviceError();
    ReportPrintResult printOnDefault();
    // Sends the page to `queue` through the system's print service within `budget`; each system
    // has its own (printing/linux/reportprint.cpp, printing/windows/reportprint.cpp).
    ReportPrintResult printOnQueue(const QString &queue, int copies, PrintSpooler::Budget &budget);
    // Raises the data event; false (and the reason) if it failed.
    bool raiseDataEvent(QString &reason);
    // The page as a PDF document, the data event raised first; empty if it failed.
    QByteArray pdfPage(QString &reason);

    ReportPageSettings m_page;
    ReportBand *m_band = nullptr;
};

} // namespace Quilbran
