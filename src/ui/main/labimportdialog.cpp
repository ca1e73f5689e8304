/*
 * Shows what was read from a laboratory report and gives back the values the user keeps. The
 * constructor builds one check box for each value and one entry for each question, in the report's
 * order, and takenValues() later matches widgets to report entries by index alone. When the
 * identity differs from the patient's, a confirmation box controls the take button, and a disabled
 * button means that nothing is taken. A conversion chosen for a question takes the place of the
 * values read for the same measurement.
 */
#include "ui/main/labimportdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace Quilbran {

namespace {

// The trailing space is part of the text, so the result goes straight before a number: "< 5" with
// Below, "5" with None.
QString comparatorText(Comparator comparator)
{
    switch (comparator) {
    case Comparator::None: break;
    case Comparator::Below: return QStringLiteral("< ");
    case Comparator::AtMost: return QStringLiteral("≤ ");
    case Comparator::Above: return QStringLiteral("> ");
    case Comparator::AtLeast: return QStringLiteral("≥ ");
    }
    return QString();
}

QString capitalised(const char *name)
{
    QString text = QString::fromUtf8(name);
    // The guard is needed because an empty string has no first character to replace.
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// "92 µmol/l", "2,1 × N", "2,4" (INR), in the measurement's canonical unit.
QString canonicalText(Quantity quantity, double value)
{
    const QString symbol = QString::fromUtf8(canonicalUnit(quantity).symbol);
    const QString number = frenchNumber(value, measurement(quantity).decimals);
    return symbol.isEmpty() ? number : number + QLatin1Char(' ') + symbol;
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// The symbol of the unit a value was printed in, for the page to give it back; none for a unit relative
// to the upper limit of normal, which the value cannot be given back in without that limit.
QString printedUnit(const MeasurementUnit *unit)
{
    // An empty result covers two cases, no known unit and a relative one, and takenValues() passes
    // it on as it is.
    return unit && !unit->relative ? QString::fromUtf8(unit->symbol) : QString();
}

QString printed(const QString &valueText, const QString &unitText)
{
    // Trimming removes the space left when there is no unit: "2,4" with an empty unit stays "2,4".
    return QStringLiteral("%1 %2").arg(valueText, unitText).trimmed();
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// Builds the check box's text: the name, the comparator and the converted value, then what the
// report printed, in quotes, so that the user can check the conversion. The notes on date, age and
// status are added only where they apply.
QString LabImportDialog::valueText(const LabValue &value)
{
    QString read = QStringLiteral("« %1 »").arg(printed(value.valueText, value.unitText));
    // A multiple of the upper limit of normal shows the limit it was counted from.
    if (value.unit && value.unit->relative && value.upperLimit)
        read += QStringLiteral(", normale jusqu'à ") + frenchNumber(*value.upperLimit);
    // The four texts go in through a single arg() call, which replaces all the markers in one
    // pass. With chained calls, a "%" followed by a digit in the printed text could be taken for a
    // marker.
    QString text = QStringLiteral("%1 %2%3 (lu : %4)")
                       .arg(capitalised(measurement(value.quantity).name), comparatorText(value.comparator),
                            canonicalText(value.quantity, value.value), read);
    if (value.sampleDate.isValid())
        text += QStringLiteral(" le ") + dateText(value.sampleDate);
    if (value.olderThanThreeMonths)
        text += QStringLiteral(" — prélevé il y a plus de trois mois");
    if (value.afterExamination)
        text += QStringLiteral(" — prélevé après la date du bilan : vérifiez les dates");
    if (value.status == QLatin1String("P"))
        text += QStringLiteral(" — résultat partiel");
    return text;
}

// The unit pointer is used without a test, so an offer must always have a unit, even one whose
// symbol is empty. Such a unit reads "Lire en valeur sans unité : 2,4".
QString LabImportDialog::questionOfferText(Quantity quantity, const MeasurementReading::Offer &offer)
{
    const QString symbol = QString::fromUtf8(offer.unit->symbol);
    return QStringLiteral("Lire en %1 : %2")
        .arg(symbol.isEmpty() ? QStringLiteral("valeur sans unité") : symbol, canonicalText(quantity, offer.value));
}

LabImportDialog::LabImportDialog(const LabReport &report, const LabPatient &patient, QWidget *parent)
    : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("labImportDialog"));
    setWindowTitle(QStringLiteral("Résultats de laboratoire"));
    setAccessibleName(windowTitle());
    setModal(true);
    setMinimumWidth(640);
    auto *layout = new QVBoxLayout(this);

    // A report without an identity skips the comparison, so there is neither a warning nor a
    // confirmation box, and m_confirm is not set here.
    if (!report.identity.isEmpty()) {
        // A patient with no known date of birth is compared using a default BirthDate.
        const IdentityCheck check = compareIdentity(report.identity, patient.surname, patient.firstName,
                                                    patient.birthDate.value_or(Age::BirthDate{}));
        m_identityMatches = check.matches;
        if (!check.matches) {
            auto *warning = new QLabel(QStringLiteral("Attention : ") + check.message, this);
            warning->setObjectName(QStringLiteral("identityWarning"));
            warning->setWordWrap(true);
            warning->setStyleSheet(QStringLiteral("QLabel { color: #a00000; font-weight: bold; border: 2px solid #a00000; padding: 6px; }"));
            warning->setAccessibleName(warning->text());
            layout->addWidget(warning);
            // The ampersand marks the keyboard mnemonic, so the accessible name is set separately
            // without it.
            m_confirm = new QCheckBox(QStringLiteral("Il s'agit &bien de ce patient"), this);
            m_confirm->setObjectName(QStringLiteral("identityConfirm"));
            m_confirm->setAccessibleName(QStringLiteral("Il s'agit bien de ce patient"));
            layout->addWidget(m_confirm);
            connect(m_confirm, &QCheckBox::toggled, this, &LabImportDialog::updateTakeButton);
        }
    }

    // The summary grows piece by piece, each piece bringing its own comma or space; the full stop
    // is added when the label is made.
    QString summary = report.kind == LabReport::Kind::Hprim ? QStringLiteral("Fichier de résultats HPRIM")
                                                             : QStringLiteral("Compte rendu collé");
    if (!report.identity.isEmpty())
        summary += QStringLiteral(" de %1 %2").arg(report.identity.surname, report.identity.firstName);
    if (report.sampleDate.isValid()) {
        summary += QStringLiteral(", prélevé le ") + dateText(report.sampleDate);
        if (report.sampleTime.isValid())
            summary += QStringLiteral(" à ") + report.sampleTime.toString(QStringLiteral("HH:mm"));
    } else {
        summary += QStringLiteral(", date de prélèvement inconnue");
    }
    auto *summaryLabel = new QLabel(summary + QLatin1Char('.'), this);
    summaryLabel->setObjectName(QStringLiteral("reportSummary"));
    summaryLabel->setWordWrap(true);
    layout->addWidget(summaryLabel);

    layout->addWidget(heading(report.values.isEmpty() ? QStringLiteral("Aucune valeur lue")
                                                      : QStringLiteral("Valeurs lues (décochez celles à ne pas prendre)"),
                              this));
    // The position in m_values must stay the same as in the report's values, since takenValues()
    // uses it to find the value behind a box. Every value starts ticked, so the user removes
    // rather than adds.
    for (qsizetype i = 0; i < report.values.size(); ++i) {
        auto *box = new QCheckBox(valueText(report.values.at(i)), this);
        box->setObjectName(QStringLiteral("value_%1").arg(i));
        box->setChecked(true);
        box->setAccessibleName(box->text());
        layout->addWidget(box);
        m_values << box;
    }

    if (!report.questions.isEmpty()) {
        layout->addWidget(heading(QStringLiteral("À préciser"), this));
        for (qsizetype i = 0; i < report.questions.size(); ++i) {
            const LabQuestion &question = report.questions.at(i);
            auto *text = new QLabel(question.offers.isEmpty()
                                        ? question.message + QStringLiteral(" Non pris : à saisir dans le bilan.")
                                        : question.message,
                                    this);
            text->setObjectName(QStringLiteral("questionText_%1").arg(i));
            text->setWordWrap(true);
            layout->addWidget(text);
            if (question.offers.isEmpty()) {
                // The null entry holds the place of a question that offers no conversion. Without
                // it, the later combo boxes would be matched to the wrong questions.
                m_questions << nullptr;
                continue;
            }
            auto *choice = new QComboBox(this);
            choice->setObjectName(QStringLiteral("question_%1").arg(i));
            // The refusal is entry 0 and the default, so the offers are shifted by one: entry 2
            // stands for offers.at(1).
            choice->addItem(QStringLiteral("Ne pas prendre"));
            for (const MeasurementReading::Offer &offer : question.offers)
                choice->addItem(questionOfferText(question.quantity, offer));
            choice->setAccessibleName(question.message);
            text->setBuddy(choice);
            // A conversion chosen for a measurement also read elsewhere in the report replaces it:
            // one value per measurement reaches the bilan.
            connect(choice, &QComboBox::currentIndexChanged, this, [this, i, quantity = question.quantity](int index) {
                // Going back to entry 0 changes nothing else. This return also ends the chain of
                // signals: resetting another combo box below runs this same handler with index 0,
                // which stops here.
                if (index <= 0)
                    return;
                for (qsizetype q = 0; q < m_questions.size(); ++q)
                    if (q != i && m_questions.at(q) && m_report.questions.at(q).quantity == quantity)
                        m_questions.at(q)->setCurrentIndex(0);
                // The boxes are unticked but not locked; takenValues() still leaves such a value
                // out if the user ticks it again while the conversion is chosen.
                for (qsizetype v = 0; v < m_values.size(); ++v)
                    if (m_report.values.at(v).quantity == quantity)
                        m_values.at(v)->setChecked(false);
            });
            layout->addWidget(choice);
            m_questions << choice;
        }
    }

    if (!report.unread.isEmpty()) {
        auto *label = heading(QStringLiteral("Lignes non lues"), this);
        layout->addWidget(label);
        auto *list = new QListWidget(this);
        list->setObjectName(QStringLiteral("unreadLines"));
        list->setAccessibleName(QStringLiteral("Lignes non lues"));
        // The rows go in before the height is set, as sizeHintForRow(0) needs a first row to
        // measure. With 9 lines, a row of 18 pixels, a frame of 1 and a scroll bar of 14, the
        // height is 18 × 6 + 2 + 14 + 2 = 126.
        for (const LabLine &line : report.unread)
            list->addItem(QStringLiteral("Ligne %1 : %2 — %3").arg(line.line).arg(line.text.trimmed(), line.reason));
        // Up to six lines seen at once, the longest scrolled to.
        list->setFixedHeight(list->sizeHintForRow(0) * qMin<int>(report.unread.size(), 6) + 2 * list->frameWidth()
                             + list->horizontalScrollBar()->sizeHint().height() + 2);
        label->setBuddy(list);
        layout->addWidget(list);
    }

    if (!report.warnings.isEmpty()) {
        auto *warnings = new QLabel(report.warnings.join(QLatin1Char('\n')), this);
        warnings->setObjectName(QStringLiteral("warnings"));
        warnings->setWordWrap(true);
        warnings->setAccessibleName(warnings->text());
        layout->addWidget(warnings);
    }

    layout->addStretch(1);
    auto *buttons = new QDialogButtonBox(this);
    m_take = buttons->addButton(QStringLiteral("&Prendre ces valeurs"), QDialogButtonBox::AcceptRole);
    m_take->setObjectName(QStringLiteral("takeButton"));
    m_take->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Sets the button's first state. It has to come after m_take is created, since
    // updateTakeButton() uses that pointer without a test.
    updateTakeButton();
}

// Runs at the end of the constructor and each time the confirmation box is toggled, so unticking
// the box disables the button again. m_confirm is tested because it exists only when the
// identities differ.
void LabImportDialog::updateTakeButton()
{
    m_take->setEnabled(m_identityMatches || (m_confirm && m_confirm->isChecked()));
}

// Gives the ticked values first, then the chosen conversions, each group in the report's order.
QList<TakenLabValue> LabImportDialog::takenValues() const
{
    QList<TakenLabValue> taken;
    // The button's state stands for the identity check here, so an unconfirmed mismatch gives an
    // empty list even if a caller asks without the button having been pressed.
    if (!m_take->isEnabled())
        return taken;
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        if (!m_values.at(i)->isChecked())
            continue;
        const LabValue &value = m_report.values.at(i);
        // True when a conversion is chosen for the same measurement. Null entries are ruled out
        // first, so indexOf() looks up a real combo box and returns its question's index.
        const bool answered = std::any_of(m_questions.cbegin(), m_questions.cend(), [&](const QComboBox *choice) {
            return choice && choice->currentIndex() > 0
                && m_report.questions.at(m_questions.indexOf(choice)).quantity == value.quantity;
        });
        if (answered)
            continue;
        // The fifth field joins the label to the value and unit as the report printed them, to
        // keep a trace of the source beside the converted value.
        taken.append({value.quantity, value.value, value.comparator, value.sampleDate,
                      printed(value.label + QLatin1Char(' ') + value.valueText, value.unitText), printedUnit(value.unit)});
    }
    for (qsizetype i = 0; i < m_questions.size(); ++i) {
        // A question without a combo box counts as entry 0, which is not taken.
        const int choice = m_questions.at(i) ? m_questions.at(i)->currentIndex() : 0;
        if (choice <= 0)
            continue;
        const LabQuestion &question = m_report.questions.at(i);
        // The comparator is read again from the printed text and added to the offer's converted
        // value, so that a result printed as "< 5" stays an upper bound after conversion. Text
        // that gives no number falls back to None.
        const std::optional<NumberText> number = readNumber(question.valueText);
        const MeasurementReading::Offer &offer = question.offers.at(choice - 1);
        // The value comes from the offer and the date from the report as a whole, whereas the
        // ticked values above use their own sample date.
        taken.append({question.quantity, offer.value, number ? number->comparator : Comparator::None, m_report.sampleDate,
                      printed(question.label + QLatin1Char(' ') + question.valueText, question.unitText),
                      printedUnit(offer.unit)});
    }
    return taken;
}

} // namespace Quilbran
