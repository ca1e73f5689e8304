#include "report/assessmentreport.h"

#include "scores/scorerange.h"
#include "scores/summary.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPainter>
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

// Everything drawn on the page but the signature box, as one flowing text fitted to the page.
class AssessmentText : public ReportElement
{
public:
    AssessmentText(const QRectF &geometry, QObject *band, const AssessmentReportForm &form)
        : ReportElement(QStringLiteral("AssessmentText"), geometry, band)
        , m_form(form)
    {
    }

    void draw(QPainter &painter, const QRectF &box, double) const override
    {
        QTextDocument document;
        document.documentLayout()->setPaintDevice(painter.device());
        document.setDocumentMargin(0);
        document.setTextWidth(box.width());
        document.setHtml(assessmentHtml(m_form.report()));
        // The largest size that keeps the page to one sheet.
        for (double points = 10.0; points >= 6.0; points -= 0.5) {
            QFont font(QStringLiteral("Arial"));
            font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
            font.setPointSizeF(points);
            document.setDefaultFont(font);
            if (document.size().height() <= box.height())
                break;
        }
        painter.save();
        painter.translate(box.topLeft());
        painter.setClipRect(QRectF(QPointF(0, 0), box.size()), Qt::IntersectClip);
        document.drawContents(&painter);
        painter.restore();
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

QString assessmentHtml(const AssessmentReport &report, const QLocale &locale)
{
    QString html;
    html += QStringLiteral("<h2 style=\"margin:0\">%1</h2>").arg(escaped(QString::fromUtf8(kAssessmentTitle)));
    html += QStringLiteral("<p style=\"margin-top:2px\">%1</p>").arg(escaped(report.identity));

    html += QStringLiteral("<h3 style=\"margin-bottom:2px\">Données du patient</h3><p style=\"margin-top:0\">");
    QStringList facts;
    for (const QString &line : report.facts)
        facts << escaped(line);
    html += facts.join(QStringLiteral("<br>")) + QStringLiteral("</p>");

    html += QStringLiteral("<h3 style=\"margin-bottom:2px\">Scores</h3>");
    for (const ScoreLine &line : report.scores) {
        const ScoreDefinition &def = *line.definition;
        Evaluation maximum = line.result;
        maximum.sum = maximumSum(def);
        const SumRange range = sumRange(def, line.answers);
        if (line.incomplete() && !range.exact()) {
            // An incomplete score is the range its open items allow, with the classes of both ends.
            auto atSum = [&](std::int32_t sum) {
                Evaluation at = line.result;
                at.sum = sum;
                return at;
            };
            const Band low = bandFor(def.bands, range.low).band;
            const Band high = bandFor(def.bands, range.high).band;
            html += QStringLiteral("<p style=\"margin-top:3px;margin-bottom:0\"><b>%1 de %2 à %3 / %4</b> — %5%6 <b>(incomplet)</b><br>")
                        .arg(escaped(QString::fromUtf8(def.scoreName)), totalText(atSum(range.low), locale),
                             totalText(atSum(range.high), locale), totalText(maximum, locale), classWord(low),
                             low == high ? QString() : QStringLiteral(" à ") + classWord(high));
        } else {
            html += QStringLiteral("<p style=\"margin-top:3px;margin-bottom:0\"><b>%1 %2 / %3</b> — %4 — %5 %6 (%7)%8<br>")
                        .arg(escaped(QString::fromUtf8(def.scoreName)), totalText(line.result, locale), totalText(maximum, locale),
                             classWord(line.result.band.band), riskText(line.result.band.risk, locale),
                             escaped(QString::fromUtf8(def.riskUnit)), escaped(QString::fromUtf8(riskSource(def))),
                             line.incomplete() ? QStringLiteral(" — <b>incomplet</b>") : QString());
        }
        html += QStringLiteral("<i>%1</i><br>").arg(escaped(populationText(def)));
        html += escaped(QStringLiteral("Items comptés\u00a0: ")
                        + (line.scored.isEmpty() ? QStringLiteral("aucun") : line.scored.join(QStringLiteral("\u00a0; "))));
        if (line.incomplete())
            html += QStringLiteral("<br>")
                    + escaped(QStringLiteral("Non déduits des données\u00a0: ") + line.undecided.join(QStringLiteral("\u00a0; ")));
        if (!line.setByHand.isEmpty())
            html += QStringLiteral("<br>")
                    + escaped(QStringLiteral("Réponse modifiée à la main sur la fiche\u00a0: ")
                              + line.setByHand.join(QStringLiteral("\u00a0; ")));
        if (QString::fromUtf8(def.scoreName).startsWith(QLatin1String("Ducrocq"))) {
            html += QStringLiteral("<br>") + escaped(reachLineText(report.reach, locale));
            if (report.reach.exact())
                html += QStringLiteral(" (%1)").arg(classWord(reachBand(report.reach.minimum).band));
        }
        html += QStringLiteral("</p>");
    }
    html += QStringLiteral("<p><i>%1</i></p>").arg(escaped(kNotComparable));

    html += QStringLiteral("<h3 style=\"margin-bottom:2px\">Facteurs modifiables</h3>");
    if (report.factors.empty()) {
        html += QStringLiteral("<p style=\"margin-top:0\">Aucun d'après les données renseignées.</p>");
    } else {
        html += QStringLiteral("<ul style=\"margin-top:0\">");
        for (const ModifiableFactor &factor : report.factors)
            html += QStringLiteral("<li><b>%1</b>\u00a0: %2 <i>(%3)</i></li>")
                        .arg(escaped(factor.factor), escaped(factor.action), escaped(factor.source));
        html += QStringLiteral("</ul>");
    }
    html += QStringLiteral("<p><b>%1</b></p>").arg(escaped(kScoreCaution));
    return html;
}

AssessmentReportForm::AssessmentReportForm(QObject *parent)
    : ReportForm(parent)
{
    setObjectName(QStringLiteral("AssessmentReport"));
    // A4 portrait, 10 mm margins: a band of 190 × 277 mm, the signature box at its foot.
    ReportBand *band = createBand(QStringLiteral("DetailBand1"), QSizeF(190.0, 277.0));
    band->addElement(new AssessmentText(QRectF(0.0, 0.0, 190.0, 244.0), band, *this));
    band->addElement(new SignatureBox(QRectF(110.0, 248.0, 80.0, 29.0), band));
}

void AssessmentReportForm::fill(const AssessmentReport &report, const QString &documentName)
{
    m_report = report;
    page().title = documentName;
}

} // namespace Quilbran
