#include "printing/reportform.h"

#include "base/systempath.h"

#include "chart/chart.h"
#include "printing/printbudget.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QFontMetricsF>
#include <QSaveFile>
#include <QStorageInfo>

#include <exception>

namespace Quilbran {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kImageDpi = 96.0;  // pictures and the chart keep the screen's scale

// Where print() finds its printer when a test hands one in (setPrinterSource); empty for the system's own.
ReportForm::PrinterSource &reportPrinterSource()
{
    static ReportForm::PrinterSource source;
    return source;
}

} // namespace

ReportElement::ReportElement(const QString &name, const QRectF &geometry, QObject *band)
    : QObject(band)
    , m_geometry(geometry)
{
    setObjectName(name);
}

ReportLabel::ReportLabel(const QString &name, const QRectF &geometry, QObject *band)
    : ReportElement(name, geometry, band)
{
}

QFont ReportLabel::font(double size) const
{
    QFont font;
    font.setFamilies({fontFamily, QStringLiteral("Liberation Sans")});
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}

namespace {

constexpr int kWrapAnywhere = Qt::TextWordWrap | Qt::TextWrapAnywhere;

bool fits(const QFont &font, QPaintDevice *device, const QRectF &box, int flags, const QString &text)
{
    const QRectF needed = QFontMetricsF(font, device).boundingRect(QRectF(0, 0, box.width(), 1e9), flags, text);
    return needed.width() <= box.width() + 1e-6 && needed.height() <= box.height() + 1e-6;
}

} // namespace

double ReportLabel::fittedPointSize(const QRectF &box, QPaintDevice *device) const
{
    const int wrap = wordWrap ? int(Qt::TextWordWrap) : 0;
    if (!shrinkToFit || m_caption.isEmpty() || fits(font(pointSize), device, box, wrap, m_caption))
        return pointSize;
    // The largest size that fits, found by halving the interval: first on one line, down to half
    // the size; then wrapped wherever it must, as small as it takes.
    auto largest = [&](double low, double high, int flags) {
        if (!fits(font(low), device, box, flags, m_caption))
            return 0.0;
        for (int step = 0; step < 24; ++step) {
            const double middle = (low + high) / 2;
            (fits(font(middle), device, box, flags, m_caption) ? low : high) = middle;
        }
        return low;
    };
    if (const double oneLine = largest(pointSize / 2, pointSize, 0); oneLine > 0)
        return oneLine;
    const double wrapped = largest(0.05, pointSize, kWrapAnywhere);
    return wrapped > 0 ? wrapped : 0.05;
}

void ReportLabel::draw(QPainter &painter, const QRectF &box, double) const
{
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    if (!transparent)
        painter.fillRect(box, fillColor);
    const double size = fittedPointSize(box, painter.device());
    painter.setFont(font(size));  // resolved at the device's resolution
    painter.setPen(textColor);
    int flags = int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    if (wordWrap)
        flags |= Qt::TextWordWrap;
    if (size < pointSize && !fits(font(size), painter.device(), box, flags & ~kWrapAnywhere, m_caption))
        flags |= kWrapAnywhere;
    // A text that still does not fit the box's width once wrapped (one long word) is shown from its
    // start: aligned right or centred, its beginning would be the part cut off.
    if (!(flags & Qt::AlignLeft)
        && painter.boundingRect(QRectF(box.topLeft(), QSizeF(box.width(), 1e6)), flags, m_caption).width()
               > box.width())
        flags = (flags & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    painter.drawText(box, flags, m_caption);
    painter.restore();
}

ReportImage::ReportImage(const QString &name, const QRectF &geometry, QObject *band)
    : ReportElement(name, geometry, band)
{
}

QSizeF ReportImage::naturalSize() const
{
    return QSizeF(m_picture.width(), m_picture.height()) * (kMmPerInch / kImageDpi);
}

void ReportImage::draw(QPainter &painter, const QRectF &box, double dotsPerMm) const
{
    if (m_picture.isNull())
        return;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(box.topLeft(), naturalSize() * dotsPerMm), m_picture);
    painter.restore();
}

ReportChart::ReportChart(const QString &name, const QString &chartName, const QRectF &geometry, QObject *band)
    : ReportElement(name, geometry, band)
    , m_chart(new ChartModel(this))
{
    m_chart->setObjectName(chartName);
}

void ReportChart::draw(QPainter &painter, const QRectF &box, double dotsPerMm) const
{
    const double scale = dotsPerMm * kMmPerInch / kImageDpi;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.translate(box.topLeft());
    painter.scale(scale, scale);
    m_chart->render(painter, QRectF(0, 0, box.width() / scale, box.height() / scale), QLocale());
    painter.restore();
}

ReportBand::ReportBand(const QString &name, const QSizeF &size, QObject *report)
    : QObject(report)
    , m_size(size)
{
    setObjectName(name);
}

ReportLabel *ReportBand::addLabel(const QString &name, const QRectF &geometry)
{
    auto *label = new ReportLabel(name, geometry, this);
    m_elements.append(label);
    return label;
}

ReportImage *ReportBand::addImage(const QString &name, const QRectF &geometry)
{
    auto *image = new ReportImage(name, geometry, this);
    m_elements.append(image);
    return image;
}

ReportChart *ReportBand::addChart(const QString &name, const QString &chartName, const QRectF &geometry)
{
    auto *chart = new ReportChart(name, chartName, geometry, this);
    m_elements.append(chart);
    return chart;
}

void ReportBand::addElement(ReportElement *element)
{
    element->setParent(this);
    m_elements.append(element);
}

ReportForm::ReportForm(QObject *parent)
    : QObject(parent)
{
}

ReportForm::~ReportForm() = default;

ReportBand *ReportForm::createBand(const QString &name, const QSizeF &size)
{
    Q_ASSERT(!m_band);
    m_band = new ReportBand(name, size, this);
    return m_band;
}

void ReportForm::setPrinterSource(PrinterSource source)
{
    reportPrinterSource() = std::move(source);
}

std::unique_ptr<QPrinter> ReportForm::defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void ReportForm::applySettings(const ReportPageSettings &page, QPrinter &printer)
{
    // Full page: the band is placed from the paper's corner, whatever margins the printer claims;
    // renderPage() leaves the page's own margins. The printer is given none: Qt's Windows print
    // engine moves its origin by the margins it holds even on a full page, which would leave them
    // twice.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(page.paper));
    printer.setPageOrientation(page.orientation);
    printer.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
    printer.setCopyCount(page.copies);
    printer.setCollateCopies(false);
    printer.setDuplex(page.duplex);
    printer.setPaperSource(page.tray);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(page.firstPage, page.lastPage);
    printer.setColorMode(QPrinter::Color);
    printer.setDocName(page.title);
    printer.setCreator(page.title);
}

ReportPrintResult ReportForm::print()
{
    if (!reportPrinterSource())
        return printOnDefault();
    std::unique_ptr<QPrinter> printer = reportPrinterSource()();
    if (!printer) {
        ReportPrintResult result;
        result.status = ReportPrintResult::Status::NoPrinter;
        return result;
    }
    return print(*printer);
}

std::unique_ptr<QPrinter> ReportForm::dialogPrinter(ReportPrintResult &outcome)
{
    outcome = ReportPrintResult();
    if (reportPrinterSource()) {
        std::unique_ptr<QPrinter> printer = reportPrinterSource()();
        if (!printer)
            outcome.status = ReportPrintResult::Status::NoPrinter;
        return printer;
    }
    // The print service is asked first, as print() asks it: off the window's thread, within the
    // same few seconds. Only a service that answered is then asked for its printers by Qt, which
    // would wait on it for minutes on the window's thread.
    PrintSpooler::Budget budget;
    outcome = findDefaultPrinter(budget);
    if (!outcome.printed())
        return nullptr;
    const QPrinterInfo info = QPrinterInfo::printerInfo(outcome.printerName);
    if (info.isNull()) {
        outcome.status = ReportPrintResult::Status::NoPrinter;
        return nullptr;
    }
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

bool ReportForm::printsThroughService(const QPrinter &printer)
{
    return !reportPrinterSource() && printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty()
        && printer.outputFileName().isEmpty();
}

ReportPrintResult ReportForm::printOnDefault()
{
    PrintSpooler::Budget budget;
    const ReportPrintResult found = findDefaultPrinter(budget);
    if (!found.printed())
        return found;
    return printOnQueue(found.printerName, m_page.copies, budget);
}

ReportPrintResult ReportForm::printOnQueue(const QString &queue, int copies)
{
    PrintSpooler::Budget budget;
    return printOnQueue(queue, copies, budget);
}

bool ReportForm::raiseDataEvent(QString &reason)
{
    try {
        emit needData();
    } catch (const std::exception &e) {
        reason = QStringLiteral("la page n'a pas pu être préparée (%1)").arg(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

QByteArray ReportForm::pdfPage(QString &reason)
{
    if (!raiseDataEvent(reason))
        return QByteArray();
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(m_page.paper), m_page.orientation, QMarginsF(), QPageLayout::Millimeter));
        writer.setTitle(m_page.title);
        writer.setCreator(m_page.title);
        QPainter painter;
        if (!painter.begin(&writer)) {
            reason = QStringLiteral("la page n'a pas pu être préparée");
            return QByteArray();
        }
        renderPage(painter);
        if (!painter.end()) {
            reason = QStringLiteral("la page n'a pas pu être préparée");
            return QByteArray();
        }
    }
    if (pdf.isEmpty())
        reason = QStringLiteral("la page n'a pas pu être préparée");
    return pdf;
}

ReportPrintResult ReportForm::failure(const QString &printerName, const QString &reason, const QString &details)
{
    ReportPrintResult result;
    result.status = ReportPrintResult::Status::Failed;
    result.printerName = printerName;
    result.reason = reason;
    result.details = details;
    return result;
}

ReportPrintResult ReportForm::print(QPrinter &printer)
{
    const QString name = printer.printerName();
    applySettings(m_page, printer);
    if (!printer.isValid())
        return failure(name, QStringLiteral("l'imprimante « %1 » n'est pas utilisable").arg(name));

    // The data event runs before the job is opened: an error there leaves no half-made job on the
    // spooler, which could not be taken back.
    QString reason;
    if (!raiseDataEvent(reason))
        return failure(name, reason);

    QPainter painter;
    if (!painter.begin(&printer)) {
        return failure(name, name.isEmpty()
                           ? QStringLiteral("le travail d'impression n'a pas pu être ouvert")
                           : QStringLiteral("le travail d'impression n'a pas pu être ouvert sur « %1 »").arg(name));
    }
    renderPage(painter);

    const bool askService = watchService(printer);
    const bool ended = painter.end();
    if (!ended || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return failure(name, QStringLiteral("le système d'impression n'a pas pu terminer le travail"));
    if (askService) {
        if (const QString error = serviceError(); !error.isEmpty())
            return failure(name, QStringLiteral("le système d'impression n'a pas accepté le travail"), error);
    }
    ReportPrintResult result;
    result.printerName = name;
    return result;
}

ReportSaveResult ReportForm::savePdf(const QString &fileName)
{
    ReportSaveResult result;
    const QFileInfo target(fileName);
    const QString folder = QDir::toNativeSeparators(target.absolutePath());
    if (!target.absoluteDir().exists()) {
        result.reason = QStringLiteral("le dossier « %1 » n'existe pas").arg(folder);
        return result;
    }
    if (target.isDir()) {
        result.reason = QStringLiteral("« %1 » est un dossier").arg(QDir::toNativeSeparators(target.absoluteFilePath()));
        return result;
    }
    // A name longer than the disk takes would only fail when the file is put in place, and read as
    // a full disk.
    if (!fileNameLength(fileName).fits) {
        result.reason = QStringLiteral("le nom du fichier est trop long pour ce disque, raccourcissez-le");
        return result;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        // A disk mounted read-only (a locked card, a full file system remounted by the system)
        // refuses every file whatever the rights: it is named as such.
        const QStorageInfo storage(target.absolutePath());
        result.reason = storage.isValid() && storage.isReadOnly()
            ? QStringLiteral("le disque du dossier « %1 » est en lecture seule").arg(folder)
            : QStringLiteral("le dossier « %1 » n'accepte pas de nouveau fichier (droits d'accès)").arg(folder);
        return result;
    }

    // The very document the default printer's job carries, made in memory and then written at once:
    // a write the disk cuts short is seen (the PDF writer does not look at what its device took),
    // and the file is then never committed.
    // The page bears the patient's name: it is for its owner's eyes only, wherever it goes and
    // whatever rights a file it replaces had.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        result.reason = QStringLiteral("le fichier n'a pas pu être réservé à son propriétaire dans le dossier « %1 »").arg(folder);
        return result;
    }
    QString reason;
    const QByteArray bytes = pdfPage(reason);
    if (bytes.isEmpty()) {
        file.cancelWriting();
        result.reason = reason;
        return result;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        file.cancelWriting();
        result.reason = QStringLiteral("l'écriture dans le dossier « %1 » a échoué (disque plein ou retiré ?)").arg(folder);
        return result;
    }
    result.saved = true;
    return result;
}

void ReportForm::renderPage(QPainter &painter) const
{
    const QPaintDevice *device = painter.device();
    const double dx = device->logicalDpiX() / kMmPerInch;
    const double dy = device->logicalDpiY() / kMmPerInch;
    if (!m_band)
        return;
    const QPointF origin(m_page.margins.left() * dx, m_page.margins.top() * dy);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(origin, QSizeF(m_band->size().width() * dx, m_band->size().height() * dy)),
                     m_band->color);
    for (const ReportElement *element : m_band->elements()) {
        const QRectF g = element->geometry();
        const QRectF box(origin.x() + g.x() * dx, origin.y() + g.y() * dy, g.width() * dx, g.height() * dy);
        element->draw(painter, box, dx);
    }
    painter.restore();
}

} // namespace Quilbran
