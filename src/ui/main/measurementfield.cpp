/*
 * Turns a typed text and a chosen unit into a reading, with a message and conversion buttons under
 * the field. A change of either ends in read(), which parses the text again, rebuilds what is
 * shown and emits changed(). m_unit follows the chooser's index, so code changes the unit by
 * moving that index through setUnit(). Typing, choosing, the arrow keys and the conversion buttons
 * also emit editedByHand(); takeValue() and clear() emit changed() alone.
 */
#include "ui/main/measurementfield.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Quilbran {

namespace {

// The units offered beside the field: those a physician types in, the canonical one first.
std::vector<const MeasurementUnit *> typedUnits(Quantity quantity)
{
    // The field and its lambdas keep these pointers, so the units they point to must outlive the
    // field.
    std::vector<const MeasurementUnit *> units;
    for (const MeasurementUnit &unit : measurement(quantity).units) {
        if (unit.typed)
            units.push_back(&unit);
    }
    return units;
}

QString symbolOf(const MeasurementUnit &unit)
{
    return QString::fromUtf8(unit.symbol);
}

} // namespace

MeasurementField::MeasurementField(Quantity quantity, const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_quantity(quantity)
    , m_edit(new QLineEdit(this))
    , m_message(new QLabel(this))
    , m_offers(new QWidget(this))
    , m_unit(&canonicalUnit(quantity))
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_edit->setObjectName(name);
    m_edit->setPlaceholderText(QStringLiteral("(non renseigné)"));
    m_edit->setMaximumWidth(120);
    layout->addWidget(m_edit, 0, 0);

    const std::vector<const MeasurementUnit *> units = typedUnits(quantity);
    if (units.size() > 1) {
        m_unitChooser = new QComboBox(this);
        m_unitChooser->setObjectName(name + QStringLiteral("Unit"));
        m_unitChooser->setFocusPolicy(Qt::ClickFocus);
        m_unitChooser->setToolTip(QStringLiteral("Flèches haut et bas dans le champ : changer d'unité"));
        m_edit->setToolTip(m_unitChooser->toolTip());
        m_edit->installEventFilter(this);
        // The first item moves the index from -1 to 0. The handlers are connected after the loop,
        // because read() would otherwise run while m_offerLayout is still null.
        for (const MeasurementUnit *unit : units)
            m_unitChooser->addItem(symbolOf(*unit));
        // activated comes from the user's choice and not from setCurrentIndex(), so a unit set by
        // code does not count as edited by hand.
        connect(m_unitChooser, &QComboBox::activated, this, &MeasurementField::editedByHand);
        connect(m_unitChooser, &QComboBox::currentIndexChanged, this, [this, units](int index) {
            if (index >= 0 && std::size_t(index) < units.size())
                m_unit = units[std::size_t(index)];
            read();
        });
        layout->addWidget(m_unitChooser, 0, 1);
    } else {
        // With no chooser, m_unit stays the canonical unit for the life of the field.
        auto *unit = new QLabel(symbolOf(*m_unit), this);
        unit->setObjectName(name + QStringLiteral("Unit"));
        layout->addWidget(unit, 0, 1);
    }
    layout->setColumnStretch(2, 1);

    m_message->setObjectName(name + QStringLiteral("Message"));
    m_message->setWordWrap(true);
    // As wide as the field's row, wrapped to it: its own width never widens the form.
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_message->setVisible(false);
    m_message->setStyleSheet(QStringLiteral("color: #a00000"));
    layout->addWidget(m_message, 1, 0, 1, 3);
    m_offerLayout = new QHBoxLayout(m_offers);
    m_offerLayout->setContentsMargins(0, 0, 0, 0);
    m_offers->setVisible(false);
    layout->addWidget(m_offers, 2, 0, 1, 3);

    connect(m_edit, &QLineEdit::textChanged, this, &MeasurementField::read);
    connect(m_edit, &QLineEdit::textEdited, this, &MeasurementField::editedByHand);
}

void MeasurementField::setLabel(const QString &label)
{
    m_label = label;
    nameForUnit();
}

void MeasurementField::nameForUnit()
{
    const QString symbol = symbolOf(*m_unit);
    m_edit->setAccessibleName(symbol.isEmpty() ? m_label : QStringLiteral("%1, en %2").arg(m_label, symbol));
    if (m_unitChooser)
        m_unitChooser->setAccessibleName(QStringLiteral("Unité : ") + m_label);
}

bool MeasurementField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress && m_unitChooser) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Down gives 1 and Up -1, the order of the chooser's list. Arrows on the keypad carry
        // KeypadModifier, hence the mask; with Shift or Ctrl held the key goes on to the text
        // field.
        const int step = key->key() == Qt::Key_Down ? 1 : key->key() == Qt::Key_Up ? -1 : 0;
        if (step != 0 && !(key->modifiers() & ~Qt::KeypadModifier)) {
            const int index = m_unitChooser->currentIndex() + step;
            if (index >= 0 && index < m_unitChooser->count()) {
                m_unitChooser->setCurrentIndex(index);
                // Moving the index has already run read(), so listeners find the new reading here.
                emit editedByHand();
            }
            // At either end of the list the key is consumed too, though nothing changes: Up on
            // index 0 gives -1 and is dropped.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

const MeasurementUnit &MeasurementField::unit() const
{
    return *m_unit;
}

// Runs read() once on each path: directly, or through the chooser's signal when the index moves. A
// unit the chooser does not list leaves the current one in place.
void MeasurementField::setUnit(const MeasurementUnit &unit)
{
    if (!m_unitChooser) {
        read();
        return;
    }
    const int index = m_unitChooser->findText(symbolOf(unit));
    if (index >= 0 && index != m_unitChooser->currentIndex())
        m_unitChooser->setCurrentIndex(index);
    else
        read();
}

Measure MeasurementField::value() const
{
    // A bound such as "< 5" can be accepted by the reading, so the comparator is tested as well.
    if (!m_reading.accepted() || m_reading.comparator != Comparator::None)
        return std::nullopt;
    return m_reading.value;
}

bool MeasurementField::holdsText() const
{
    return !m_edit->text().trimmed().isEmpty();
}

void MeasurementField::takeValue(double canonicalValue)
{
    const MeasurementUnit &canonical = canonicalUnit(m_quantity);
    // The unit first, so that the text is read once, in it.
    const QSignalBlocker blocker(m_edit);
    // value() will then give what is read back from this text, thus with the quantity's decimals.
    // With the edit's signals blocked, the new text is not read in the unit chosen before.
    m_edit->setText(frenchNumber(canonicalValue, measurement(m_quantity).decimals));
    setUnit(canonical);
    read();
}

void MeasurementField::clear()
{
    const QSignalBlocker blocker(m_edit);
    // Blocked for the same reason; since textChanged is silent, the reading is refreshed by the
    // calls below.
    m_edit->clear();
    setUnit(canonicalUnit(m_quantity));
    read();
}

void MeasurementField::read()
{
    nameForUnit();
    // Replaces the previous reading and its offers, so nothing may hold a reference into m_reading
    // across a call to read().
    m_reading = readMeasurement(m_quantity, *m_unit, m_edit->text());
    QString text;
    if (m_reading.accepted() && m_reading.comparator != Comparator::None)
        text = QStringLiteral("«\u00a0%1\u00a0» est une borne, non une valeur\u00a0: saisir la valeur mesurée\u00a0; "
                              "en attendant, elle ne décide rien.")
                   .arg(m_edit->text().trimmed());
    else if (m_reading.status == MeasurementReading::Status::Refused
             || m_reading.status == MeasurementReading::Status::Suspicious)
        text = m_reading.message;
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
    m_edit->setAccessibleDescription(text);

    // A button may be the one being clicked: it goes once its click is over.
    while (QLayoutItem *item = m_offerLayout->takeAt(0)) {
        // The stretch added after the buttons is an item without a widget. takeAt() hands the item
        // over, so it is deleted here, apart from its widget.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (m_reading.status == MeasurementReading::Status::Suspicious) {
        for (const MeasurementReading::Offer &offer : std::as_const(m_reading.offers)) {
            // The lambda below captures this pointer and not the offer, which the next read()
            // replaces.
            const MeasurementUnit *unit = offer.unit;
            auto *button = new QPushButton(QStringLiteral("En %1 (%2\u00a0%3)")
                                               .arg(symbolOf(*unit),
                                                    frenchNumber(offer.value, measurement(m_quantity).decimals),
                                                    symbolOf(canonicalUnit(m_quantity))),
                                           m_offers);
            button->setObjectName(m_edit->objectName() + QStringLiteral("Offer"));
            // In a dialog, Enter in a field would otherwise be able to press this button and
            // change the unit.
            button->setAutoDefault(false);
            button->setAccessibleName(QStringLiteral("Lire la valeur en %1").arg(symbolOf(*unit)));
            // Only a unit offered beside the field can be chosen; the others are told, not taken.
            button->setEnabled(m_unitChooser && m_unitChooser->findText(symbolOf(*unit)) >= 0);
            connect(button, &QPushButton::clicked, this, [this, unit] {
                setUnit(*unit);
                emit editedByHand();
            });
            m_offerLayout->addWidget(button);
        }
        m_offerLayout->addStretch(1);
    }
    m_offers->setVisible(m_reading.status == MeasurementReading::Status::Suspicious);
    // Emitted last, when the reading, the message and the buttons agree, and even if the reading
    // came out the same.
    emit changed();
}

} // namespace Quilbran
