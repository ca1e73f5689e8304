#include "report/assessmentreport.h"

#include "report/assessmentfigure.h"
#include "scores/scorerange.h"
#include "scores/summary.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPainter>
#include <QPaintDevice>

#include <algorithm>
#include <QTextDocument>

namespace Quilbran {

namespace {

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString colourOf(Band band)
{
    const Rgb rgb = bandColor(band);
    return QStringLiteral("#%1%2%3")
        .arg(rgb.r, 2, 16, QLatin1Char('0'))
        .arg(rgb.g, 2, 16, QLatin1Char('0'))
        .arg(rgb.b, 2, 16, QLatin1Char('0'));
}

// The band's word in its colour, bold.
QString classWord(Band band)
{
    return QStringLiteral("<b><span style=\"color:%1\">%2</span></b>")
        .arg(colourOf(band), escaped(QString::fromUtf8(bandWord(band))));
}

const QString kQuestionColour = QStringLiteral("#a80000");

// Lines of the engine's text as one paragraph: a line indented by two spaces is a detail of the line
// above it; a line starting with `bold` is a heading line, set in bold.
QString linesHtml(const QStringList &lines, const QString &bold)
{
    QString html = QStringLiteral("<p style=\"margin-top:0;margin-bottom:0\">");
    QStringList parts;
    for (const QString &line : lines) {
        if (line.startsWith(QStringLiteral("  ")))
            parts << escaped(line.trimmed());
        else if (!bold.isEmpty() && line.startsWith(bold))
            parts << QStringLiteral("<b>%1</b>").arg(escaped(line));
        else
            parts << escaped(line);
    }
    return html + parts.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}

QFont pageFont(double points)
{
    QFont font(QStringLiteral("Arial"));
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(points);
    return font;
}

// Everything drawn on the page but the signature box: the title and identity, the figure, then the
// detail as one flowing text, fitted to the page (AssessmentReportForm::layoutOn).
class AssessmentPage : public ReportElement
{
public:
    AssessmentPage(const QRectF &geometry, QObject *band, const AssessmentReportForm &form)
        : ReportElement(QStringLiteral("AssessmentText"), geometry, band)
        , m_form(form)
    {
    }

    void draw(QPainter &painter, const QRectF &box, double) const override
    {
        const AssessmentPageLayout layout = m_form.layoutOn(painter.device(), box.size());
        auto drawText = [&painter](const QString &html, const QRectF &area, double points, double scale) {
            QTextDocument document;
            document.documentLayout()->setPaintDevice(painter.device());
            document.setDocumentMargin(0);
            document.setDefaultFont(pageFont(points));
            document.setTextWidth(area.width() / scale);
            document.setHtml(html);
            painter.save();
            painter.translate(area.topLeft());
            painter.setClipRect(QRectF(QPointF(0, 0), area.size()), Qt::IntersectClip);
            painter.scale(scale, scale);
            document.drawContents(&painter);
            painter.restore();
        };
        drawText(assessmentHeaderHtml(m_form.report()), layout.header.translated(box.topLeft()), layout.pointSize, 1.0);
        ScoreFigure::render(painter, layout.figure.translated(box.topLeft()), m_form.figureRows());
        drawText(assessmentDetailHtml(m_form.report(), QLocale(), DetailColumns::Two), layout.detail.translated(box.topLeft()),
                 layout.pointSize, layout.detailScale);
    }

private:
    const AssessmentReportForm &m_form;
};

// The frame the physician signs in, with its caption.
class SignatureBox : public ReportElement
{
public:
    SignatureBox(const QRectF &geometry, QObject *band)
        : ReportElement(QStringLiteral("SignatureBox"), geometry, band)
    {
    }

    void draw(QPainter &painter, const QRectF &box, double dotsPerMm) const override
    {
        painter.save();
        QFont font(QStringLiteral("Arial"));
        font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
        font.setPointSizeF(9.0);
        painter.setFont(font);
        painter.setPen(QPen(Qt::black, 0.3 * dotsPerMm));
        const double caption = 6.0 * dotsPerMm;
        painter.drawText(QRectF(box.left(), box.top(), box.width(), caption), Qt::AlignLeft | Qt::AlignVCenter,
                         AssessmentReportForm::kSignature);
        painter.drawRect(QRectF(box.left(), box.top() + caption, box.width(), box.height() - caption));
        painter.restore();
    }
};

} // namespace

const QString AssessmentReportForm::kSignature = QStringLiteral("Date et signature du médecin\u00a0:");

QString assessmentHeaderHtml(const AssessmentReport &report)
{
    QString html;
    html += QStringLiteral("<h2 style=\"margin:0\">%1</h2>").arg(escaped(QString::fromUtf8(kAssessmentTitle)));
    html += QStringLiteral("<p style=\"margin-top:2px;margin-bottom:0\">%1</p>").arg(escaped(report.identity));
    return html;
}

QString assessmentHtml(const AssessmentReport &report, const QLocale &locale)
{
    return assessmentHeaderHtml(report) + assessmentDetailHtml(report, locale);
}

QStringList assessmentDetailSections(const AssessmentReport &report, const QLocale &locale, DetailColumns columns)
{
    auto heading = [](const QString &title) {
        return QStringLiteral("<p style=\"margin-top:6px;margin-bottom:1px\"><b><big>%1</big></b></p>").arg(escaped(title));
    };
    QStringList sections;
    QString html = heading(QStringLiteral("Données du patient")) + QStringLiteral("<p style=\"margin-top:0;margin-bottom:0\">");
    QStringList facts;
    for (const QString &line : report.facts) {
        // A question to the physician stands out from the facts.
        if (line.startsWith(QStringLiteral("À vérifier")))
            facts << QStringLiteral("<b><span style=\"color:%1\">%2</span></b>").arg(kQuestionColour, escaped(line));
        else
            facts << escaped(line);
    }
    sections << html + facts.join(QStringLiteral("<br>")) + QStringLiteral("</p>");

    sections << heading(QStringLiteral("Scores"));
    QStringList blocks;
    for (const ScoreLine &line : report.scores) {
        const ScoreDefinition &def = *line.definition;
        // The Ducrocq sheet's grid is the program's own: the published REACH grid heads its line.
        const bool ducrocq = &def == &ducrocqDefinition();
        const SumRange range = sumRange(def, line.answers);
        QString block = QStringLiteral("<p style=\"margin-top:2px;margin-bottom:0\">");
        if (ducrocq) {
            block += QStringLiteral("<b>%1</b>").arg(escaped(reachLineText(report.reach, locale)));
            if (report.reach.exact())
                block += QStringLiteral(" (%1)").arg(classWord(reachBand(report.reach.minimum).band));
        } else if (line.incomplete() && !range.exact()) {
            block += QStringLiteral("<b>%1</b> (%2)")
                         .arg(escaped(scoreLineText(line, locale)), escaped(QString::fromUtf8(riskSource(def))));
        } else {
            Evaluation maximum = line.result;
            maximum.sum = maximumSum(def);
            block += QStringLiteral("<b>%1 %2 / %3</b> — %4 — %5 %6 (%7)%8")
                         .arg(escaped(QString::fromUtf8(def.scoreName)), totalText(line.result, locale),
                              totalText(maximum, locale), classWord(line.result.band.band),
                              riskText(line.result.band.risk, locale), escaped(QString::fromUtf8(def.riskUnit)),
                              escaped(QString::fromUtf8(riskSource(def))),
                              line.incomplete() ? QStringLiteral(" — <b>incomplet</b>") : QString());
        }
        block += QStringLiteral(" — <i>%1</i><br>").arg(escaped(populationText(def)));
        if (ducrocq)
            block += escaped(simplifiedGridLineText(line, locale)) + QStringLiteral("<br>");
        block += escaped(QStringLiteral("Items comptés\u00a0: ")
                         + (line.scored.isEmpty() ? QStringLiteral("aucun") : line.scored.join(QStringLiteral("\u00a0; "))));
        if (line.incomplete())
            block += QStringLiteral("<br>")
                     + escaped(QStringLiteral("Non déduits des données\u00a0: ") + line.undecided.join(QStringLiteral("\u00a0; ")));
        if (!line.setByHand.isEmpty())
            block += QStringLiteral("<br>")
                     + escaped(QStringLiteral("Réponse modifiée à la main sur la fiche\u00a0: ")
                               + line.setByHand.join(QStringLiteral("\u00a0; ")));
        blocks << block + QStringLiteral("</p>");
    }
    if (columns == DetailColumns::Two && blocks.size() > 1) {
        // Side by side, the first half of the lines on the left, in page order down each column.
        const qsizetype half = (blocks.size() + 1) / 2;
        sections << QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                               "<td width=\"50%\" valign=\"top\" style=\"padding-right:8px\">%1</td>"
                               "<td width=\"50%\" valign=\"top\" style=\"padding-left:8px\">%2</td></tr></table>")
                    .arg(blocks.mid(0, half).join(QString()), blocks.mid(half).join(QString()));
    } else {
        sections << blocks;
    }
    sections << QStringLiteral("<p style=\"margin-top:3px;margin-bottom:0\"><i>%1</i></p>").arg(escaped(kNotComparable));

    if (const QStringList stroke = strokeScoreLines(report); !stroke.isEmpty()) {
        sections << heading(QString::fromUtf8(kStrokeTitle))
                        + linesHtml(stroke, report.stroke.notApplicable() ? QString() : QString::fromUtf8(report.stroke.definition->scoreName));
    }
    if (const QStringList dose = doseCheckLines(report); !dose.isEmpty()) {
        sections << heading(QString::fromUtf8(kDoseCheckTitle))
                        + linesHtml(dose, QString::fromUtf8(kDoseCheckTitle));
    }

    auto factorList = [](const std::vector<ModifiableFactor> &factors) {
        QStringList items;
        for (const ModifiableFactor &factor : factors)
            items << QStringLiteral("• <b>%1</b>\u00a0: %2 <i>(%3)</i>")
                         .arg(escaped(factor.factor), escaped(factor.action), escaped(factor.source));
        return QStringLiteral("<p style=\"margin-top:0;margin-bottom:0\">%1</p>").arg(items.join(QStringLiteral("<br>")));
    };
    sections << heading(QStringLiteral("Facteurs modifiables"))
                    + (report.factors.empty()
                           ? QStringLiteral("<p style=\"margin-top:0;margin-bottom:0\">Aucun d'après les données renseignées.</p>")
                           : factorList(report.factors));
    if (!report.fixedFactors.empty())
        sections << heading(QStringLiteral("Facteurs non modifiables")) + factorList(report.fixedFactors);
    sections << QStringLiteral("<p style=\"margin-top:6px;margin-bottom:0\"><b>%1</b></p>").arg(escaped(kScoreCaution));
    return sections;
}

QString assessmentDetailHtml(const AssessmentReport &report, const QLocale &locale, DetailColumns columns)
{
    return assessmentDetailSections(report, locale, columns).join(QString());
}

AssessmentReportForm::AssessmentReportForm(QObject *parent)
    : ReportForm(parent)
{
    setObjectName(QStringLiteral("AssessmentReport"));
    // A4 portrait, 10 mm margins: a band of 190 × 277 mm, the signature box at its foot.
    ReportBand *band = createBand(QStringLiteral("DetailBand1"), QSizeF(190.0, 277.0));
    band->addElement(new AssessmentPage(QRectF(0.0, 0.0, 190.0, kTextHeightMm), band, *this));
    band->addElement(new SignatureBox(QRectF(110.0, 248.0, 80.0, 29.0), band));
}

void AssessmentReportForm::fill(const AssessmentReport &report, const QString &documentName)
{
    m_report = report;
    m_figureRows = assessmentFigureRows(report);
    page().title = documentName;
}

AssessmentPageLayout AssessmentReportForm::layoutOn(const QPaintDevice *device, const QSizeF &box) const
{
    QTextDocument header;
    QTextDocument detail;
    for (QTextDocument *document : {&header, &detail}) {
        document->documentLayout()->setPaintDevice(const_cast<QPaintDevice *>(device));
        document->setDocumentMargin(0);
        document->setTextWidth(box.width());
    }
    header.setHtml(assessmentHeaderHtml(m_report));
    detail.setHtml(assessmentDetailHtml(m_report, QLocale(), DetailColumns::Two));
    const double mm = device->logicalDpiY() / 25.4;
    const double gap = 2.0 * mm;
    const double natural = ScoreFigure::naturalHeight(int(m_figureRows.size()), device);

    // The largest text with the whole figure; below kSmallestFullFigure points the figure gives way
    // first, down to kSmallestFigureScale of its size, and the text last.
    AssessmentPageLayout layout;
    for (double points = kLargestPoints; points >= kSmallestPoints - 0.01; points -= 0.5) {
        for (QTextDocument *document : {&header, &detail})
            document->setDefaultFont(pageFont(points));
        const double headerHeight = header.size().height();
        const double detailHeight = detail.size().height();
        const double room = box.height() - headerHeight - detailHeight - (natural > 0 ? 2 * gap : gap);
        const double smallest = natural * (points >= kSmallestFullFigure ? 1.0 : kSmallestFigureScale);
        const double figureHeight = std::min(natural, room);
        layout.pointSize = points;
        layout.header = QRectF(0, 0, box.width(), headerHeight);
        layout.figure = QRectF(0, headerHeight + gap, box.width(), std::max(figureHeight, smallest));
        layout.figureScale = natural > 0 ? layout.figure.height() / natural : 1.0;
        const double detailTop = layout.figure.bottom() + (natural > 0 ? gap : 0);
        layout.detail = QRectF(0, detailTop, box.width(), std::max(0.0, box.height() - detailTop));
        layout.fits = figureHeight >= smallest - 0.01 && detailTop + detailHeight <= box.height() + 0.01;
        if (layout.fits)
            return layout;
    }
    // Past the smallest text and figure, the detail is drawn smaller as a whole rather than cut.
    for (double scale = 0.95; scale >= 0.5; scale -= 0.05) {
        detail.setTextWidth(box.width() / scale);
        if (layout.detail.top() + detail.size().height() * scale <= box.height()) {
            layout.detailScale = scale;
            break;
        }
        layout.detailScale = scale;
    }
    layout.fits = layout.detail.top() + detail.size().height() * layout.detailScale <= box.height() + 0.01;
    return layout;
}

} // namespace Quilbran
