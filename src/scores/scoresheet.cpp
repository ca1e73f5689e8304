#include "scores/scoresheet.h"

#include "platform/chart.h"
#include "platform/flatgroupbox.h"
#include "platform/fonts.h"
#include "platform/picture.h"
#include "scores/riskchart.h"
#include "ui/palette.h"

#include <QLabel>
#include <QRadioButton>

#include <algorithm>
#include <numeric>

namespace {

constexpr int kRowTop = 24;
constexpr int kRowStep = 24;
const QColor kTitleColor(255, 255, 128);

// Only the checked button of a box is a tab stop; an unanswered box has none.
void restoreTabStops(QWidget *box)
{
    for (QRadioButton *button : box->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// Qt hands the tab stop of a radio group to whichever button takes the focus, and a right or middle
// click focuses a button without checking it: the rule is put back after Qt's own handling.
class AnswerButton : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QRadioButton::focusInEvent(event);
        restoreTabStops(parentWidget());
    }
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
    , m_points(int(definition.items.size()), 0)
{
    auto *background = new QLabel(this);
    background->setObjectName(QString::fromLatin1(definition.backgroundName));
    background->setGeometry(31, definition.backgroundTop, 307, 260);
    background->setAlignment(Qt::AlignCenter);
    background->setPixmap(Picture::pixmap(QStringLiteral("page-ecg"), QSize(307, 260)));

    auto *title = new QLabel(QString::fromUtf8(definition.titleCaption), this);
    title->setObjectName(QString::fromLatin1(definition.titleName));
    title->setGeometry(10, 4, definition.titleWidth, 13);
    title->setFont(Fonts::msSansSerif(11, true));
    QPalette titlePal = title->palette();
    titlePal.setColor(QPalette::WindowText, kTitleColor);
    title->setPalette(titlePal);

    int k = 0;
    for (const RiskItem &item : definition.items) {
        const int top = kRowTop + kRowStep * k++;
        auto *label = new QLabel(QString::fromUtf8(item.caption), this);
        label->setObjectName(QString::fromLatin1(item.labelName));
        label->setGeometry(10, top, item.labelWidth, 20);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setFont(item.style == ItemLabelStyle::Arial ? Fonts::arial(11) : Fonts::msSansSerif());
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        pal.setColor(QPalette::Window, kWindowColor);
        label->setPalette(pal);
        label->setAutoFillBackground(item.style == ItemLabelStyle::MsSansSerifOpaque);

        auto *box = new FlatGroupBox(this);
        box->setObjectName(QString::fromLatin1(item.boxName));
        box->setGeometry(256, top, 105, 19);
        box->setColors(Qt::white, Qt::white);

        Row row{&item, makeButton(box, item.yesName, QStringLiteral("oui"), 8),
                makeButton(box, item.noName, QStringLiteral("non"), 56)};
        row.yes->setChecked(item.start == Answer::Yes);
        row.no->setChecked(item.start == Answer::No);
        restoreTabStops(box);
        for (QRadioButton *button : {row.yes, row.no}) {
            connect(button, &QRadioButton::toggled, this, [this, box](bool checked) {
                restoreTabStops(box);
                if (checked)
                    emit answered();
            });
        }
        m_rows.append(row);
    }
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

QList<const ScoreSheet::Row *> ScoreSheet::rowsBy(int RiskItem::*key) const
{
    QList<const Row *> rows;
    for (const Row &row : m_rows)
        rows.append(&row);
    std::stable_sort(rows.begin(), rows.end(),
                     [key](const Row *a, const Row *b) { return a->item->*key < b->item->*key; });
    return rows;
}

QList<const ScoreSheet::Row *> ScoreSheet::readingOrder() const
{
    return rowsBy(&RiskItem::field);
}

QList<QWidget *> ScoreSheet::tabChain() const
{
    QList<QWidget *> chain;
    for (const Row *row : rowsBy(&RiskItem::tabOrder))
        chain << row->yes << row->no;
    return chain;
}

void ScoreSheet::evaluate(BarSeries &series)
{
    ++m_evaluations;

    // 1. Answers into point fields, in reading order. An unanswered item keeps its value.
    for (const Row *row : readingOrder()) {
        std::int32_t &field = m_points[row->item->field - 1];
        if (row->yes->isChecked())
            field = row->item->points;
        if (row->no->isChecked())
            field = 0;
    }

    // 2. Linked items: when one is "oui", every other is set to "non", in row order. Each check that
    // changes a button runs the whole evaluation again, nested, before the next statement.
    for (const Row &row : m_rows) {
        if (!row.item->linked || !row.yes->isChecked())
            continue;
        for (const Row &other : m_rows) {
            if (other.item->linked && &other != &row)
                other.no->setChecked(true);
        }
    }

    // 3. The total from the point fields as they stand now (nested runs have updated them).
    m_sum = std::accumulate(m_points.cbegin(), m_points.cend(), std::int32_t(0));

    // 4 and 5. The two bars.
    writeBars(series, QString::fromUtf8(m_definition.chartLabel), total(),
              bandFor(m_definition.bands, m_sum));
}

void ScoreSheet::answerAllNo()
{
    for (const Row *row : readingOrder())
        row->no->setChecked(true);
}
