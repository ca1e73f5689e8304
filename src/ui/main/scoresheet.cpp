#include "ui/main/scoresheet.h"

#include "widgets/flatgroupbox.h"
#include "base/fonts.h"
#include "widgets/itemtip.h"
#include "base/picture.h"
#include "base/colors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>

#include <algorithm>
#include <utility>

namespace Quilbran {

namespace {

constexpr int kRowTop = 24;
constexpr int kRowStep = 24;
const QColor kTitleColor(255, 255, 128);

// A button that is not a tab stop. Not Qt::NoFocus: Qt leaves such a widget out of the tab order
// set with setTabOrder, and a button must keep its place there for the day it is a tab stop.
constexpr auto kNoTabStop = Qt::FocusPolicy(Qt::WheelFocus & ~Qt::StrongFocus);

// Only the checked button of a box is a tab stop. An unanswered box has its tab stop on its first
// button until it is answered, so that it can be answered from the keyboard too. No button is
// focused by Qt on a click, which it would do for a press of any mouse button (AnswerButton below).
void restoreTabStops(QWidget *box)
{
    const QList<QRadioButton *> buttons = box->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    const bool answered = std::any_of(buttons.cbegin(), buttons.cend(),
                                      [](const QRadioButton *b) { return b->isChecked(); });
    for (QRadioButton *button : buttons) {
        const bool stop = answered ? button->isChecked() : button == buttons.constFirst();
        button->setFocusPolicy(stop ? Qt::TabFocus : kNoTabStop);
    }
}

// Only a left press focuses an answer button; a right or middle press leaves the focus where it is,
// so the field being typed in keeps its caret and is not checked as if it were left.
// Qt hands the tab stop of a radio group to whichever button takes the focus: the rule is put back
// after Qt's own handling.
class AnswerButton : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The window's own focus widget, so that this holds while another window is active too.
        if (event->button() == Qt::LeftButton && window()->focusWidget() != this && !m_refused) {
            setFocus(Qt::MouseFocusReason);
            if (window()->focusWidget() != this) {
                // The control that kept the focus (a date field with its year unfinished) holds back
                // the press that would have taken it, and says why, as the press passes through the
                // application on its way here: it is sent once more for that. It must not answer.
                m_refused = true;
                QMouseEvent again(event->type(), event->position(), event->scenePosition(),
                                  event->globalPosition(), event->button(), event->buttons(),
                                  event->modifiers(), event->pointingDevice());
                QCoreApplication::sendEvent(this, &again);
                m_refused = false;
                event->accept();
                return;
            }
        }
        if (m_refused) {
            event->accept();
            return;
        }
        QRadioButton::mousePressEvent(event);
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QRadioButton::focusInEvent(event);
        restoreTabStops(parentWidget());
    }

    // An arrow key answers the box: left or up "oui", right or down "non", and the focus goes there.
    // Qt checks the button it moves to only when the one it leaves is checked, so an arrow would
    // answer nothing in a box nobody has answered yet; and it finds no button above or below.
    void keyPressEvent(QKeyEvent *event) override
    {
        QRadioButton *other = partner();
        const int key = event->key();
        const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
        const bool backward = key == Qt::Key_Left || key == Qt::Key_Up;
        if ((!forward && !backward) || !other || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            QRadioButton::keyPressEvent(event);
            return;
        }
        event->accept();
        const bool otherIsAfter = other->x() > x();
        QRadioButton *target = forward == otherIsAfter ? other : this;
        if (target != this)
            target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        if (!target->isChecked())
            target->click();
    }

private:
    // The box's other button.
    QRadioButton *partner() const
    {
        for (QRadioButton *button : parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)) {
            if (button != this)
                return button;
        }
        return nullptr;
    }

    bool m_refused = false;
};

QRadioButton *makeButton(QWidget *box, const char *name, const QString &caption, int left)
{
    auto *button = new AnswerButton(caption, box);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 1, 41, 17);
    button->setFont(Fonts::msSansSerif());
    QPalette pal = button->palette();
    // White behind the button (a button's background role is Button, not Window) and its indicator.
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::Button, Qt::white);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(pal);
    button->setAutoFillBackground(true);
    button->setAutoExclusive(true);
    return button;
}

} // namespace

ScoreSheet::ScoreSheet(const ScoreDefinition &definition, QWidget *parent)
    : QWidget(parent)
    , m_definition(definition)
    , m_layout(sheetLayout(definition))
    , m_result(zeroEvaluation(definition))
{
    auto *background = new QLabel(this);
    background->setObjectName(QString::fromLatin1(m_layout.backgroundName));
    background->setGeometry(31, m_layout.backgroundTop, 307, 260);
    background->setAlignment(Qt::AlignCenter);
    background->setPixmap(Picture::pixmap(QStringLiteral("page-ecg"), QSize(307, 260)));

    auto *title = new QLabel(QString::fromUtf8(m_layout.titleCaption), this);
    title->setObjectName(QString::fromLatin1(m_layout.titleName));
    title->setGeometry(10, 4, m_layout.titleWidth, 13);
    title->setFont(Fonts::msSansSerif(11, true));
    QPalette titlePal = title->palette();
    titlePal.setColor(QPalette::WindowText, kTitleColor);
    title->setPalette(titlePal);

    for (std::size_t k = 0; k < definition.items.size(); ++k) {
        const RiskItem &item = definition.items[k];
        const ItemWidgets &widgets = m_layout.items[k];
        const int top = kRowTop + kRowStep * int(k);
        auto *label = new QLabel(QString::fromUtf8(item.caption), this);
        label->setObjectName(QString::fromLatin1(widgets.label));
        label->setGeometry(10, top, widgets.labelWidth, 20);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setFont(widgets.style == ItemLabelStyle::Arial ? Fonts::arial(11) : Fonts::msSansSerif());
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        pal.setColor(QPalette::Window, kWindowColor);
        label->setPalette(pal);
        label->setAutoFillBackground(widgets.style == ItemLabelStyle::MsSansSerifOpaque);

        auto *box = new FlatGroupBox(this);
        box->setObjectName(QString::fromLatin1(widgets.box));
        box->setGeometry(256, top, 105, 19);
        box->setColors(Qt::white, Qt::white);

        Row row{&item, &widgets, makeButton(box, widgets.yes, QStringLiteral("oui"), 8),
                makeButton(box, widgets.no, QStringLiteral("non"), 56), label, box, {}};
        // Heard with its item: "Hypertension artérielle : oui", and the item's definition.
        const QString caption = QString::fromUtf8(item.caption).trimmed();
        const QString definitionText = QString::fromUtf8(item.definition);
        for (QRadioButton *button : {row.yes, row.no}) {
            button->setAccessibleName(QStringLiteral("%1 : %2").arg(caption, button->text()));
            if (!definitionText.isEmpty())
                button->setAccessibleDescription(definitionText);
        }
        for (QWidget *widget : std::initializer_list<QWidget *>{label, box, row.yes, row.no})
            widget->installEventFilter(this);
        row.yes->setChecked(item.start == Answer::Yes);
        row.no->setChecked(item.start == Answer::No);
        restoreTabStops(box);
        const int index = int(m_rows.size());
        for (QRadioButton *button : {row.yes, row.no}) {
            const Answer answer = button == row.yes ? Answer::Yes : Answer::No;
            connect(button, &QRadioButton::toggled, this, [this, box, index, answer](bool checked) {
                restoreTabStops(box);
                if (!checked)
                    return;
                if (!m_applying)
                    emit answerChosen(index, answer);
                emit answered();
            });
        }
        m_rows.append(row);
    }
}

bool ScoreSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::eventFilter(watched, event);
    for (const Row &row : std::as_const(m_rows)) {
        if (watched != row.label && watched != row.box && watched != row.yes && watched != row.no)
            continue;
        const QString tip = itemTip(int(&row - m_rows.constData()));
        if (tip.isEmpty())
            break;
        // The tip keeps clear of the whole row, from the caption to the answer box.
        const QRect caption(row.label->mapToGlobal(QPoint(0, 0)), row.label->size());
        const QRect box(row.box->mapToGlobal(QPoint(0, 0)), row.box->size());
        ItemTip::show(tip, static_cast<QWidget *>(watched), caption.united(box));
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

Answer ScoreSheet::answer(int row) const
{
    const Row &r = m_rows.at(row);
    if (r.yes->isChecked())
        return Answer::Yes;
    if (r.no->isChecked())
        return Answer::No;
    return Answer::Unanswered;
}

std::vector<Answer> ScoreSheet::answers() const
{
    std::vector<Answer> all;
    all.reserve(std::size_t(m_rows.size()));
    for (int row = 0; row < m_rows.size(); ++row)
        all.push_back(answer(row));
    return all;
}

QString ScoreSheet::itemTip(int row) const
{
    const Row &r = m_rows.at(row);
    const QString definition = QString::fromUtf8(r.item->definition);
    if (r.note.isEmpty() || definition.isEmpty())
        return definition.isEmpty() ? r.note : definition;
    return definition + QStringLiteral("\n\n") + r.note;
}

void ScoreSheet::setItemNote(int row, const QString &note)
{
    Row &r = m_rows[row];
    if (r.note == note)
        return;
    r.note = note;
    // The tip the row shows on hover (the event filter), also as the label's and the box's tooltip.
    const QString tip = itemTip(row);
    r.label->setToolTip(tip);
    r.box->setToolTip(tip);
}

QList<QWidget *> ScoreSheet::tabChain() const
{
    QList<const Row *> rows;
    for (const Row &row : m_rows)
        rows.append(&row);
    std::stable_sort(rows.begin(), rows.end(), [](const Row *a, const Row *b) {
        return a->widgets->tabOrder < b->widgets->tabOrder;
    });
    QList<QWidget *> chain;
    for (const Row *row : rows)
        chain << row->yes << row->no;
    return chain;
}

const Evaluation &ScoreSheet::evaluate()
{
    ++m_evaluations;
    // 1. Answers into point fields, in reading order; an unanswered item scores nothing.
    m_result = Quilbran::evaluate(m_definition, answers());
    // 2. Linked items: each check that changes a button runs the whole evaluation again, nested,
    // before the next one, and leaves the sheet's result as the answers now stand.
    const bool applying = std::exchange(m_applying, true);
    for (int row : linkedRowsToClear(m_definition, answers()))
        m_rows.at(row).no->setChecked(true);
    m_applying = applying;
    return m_result;
}

void ScoreSheet::setAnswers(std::span<const Answer> wanted)
{
    const bool applying = std::exchange(m_applying, true);
    bool cleared = false;
    for (int row : readingOrder(m_definition)) {
        const Answer answer = std::size_t(row) < wanted.size() ? wanted[std::size_t(row)] : Answer::Unanswered;
        if (answer == this->answer(row))
            continue;
        Row &r = m_rows[row];
        if (answer == Answer::Unanswered) {
            // A radio group never unchecks its last button by itself.
            for (QRadioButton *button : {r.yes, r.no}) {
                button->setAutoExclusive(false);
                button->setChecked(false);
                button->setAutoExclusive(true);
            }
            restoreTabStops(r.box);
            cleared = true;
            continue;
        }
        // A programmatic check: the sheet's evaluation runs at once, nested.
        (answer == Answer::Yes ? r.yes : r.no)->setChecked(true);
    }
    m_applying = applying;
    // An item that became unanswered checks nothing: its evaluation runs here.
    if (cleared)
        emit answered();
}

} // namespace Quilbran
