#include "base/fonts.h"
#include "widgets/chartwidget.h"
#include "ui/main/scoresheet.h"
#include "ui/main/mainwindow.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>

using namespace Quilbran;

// Every score sheet on a real main window: their layout and answers at start, points, point-field
// numbers, band edges, the evaluation protocol (reading order, unanswered item, nesting, clicks on the
// checked button) and the Beyth linked items. The expected values are written out here on their own,
// from the published tables, so a slip in a sheet's definition shows up as a failure.

namespace {

const QColor kLow(0, 145, 0);
const QColor kMid(255, 132, 9);
const QColor kHigh(168, 0, 0);

enum class Font { Arial, MsSansSerif, MsSansSerifOpaque };

struct Expected
{
    const char *label;
    const char *caption;
    int width;
    const char *box;
    const char *yes;
    const char *no;
    char start; // 'o' oui, 'n' non, '-' unanswered
    int field;
    int points;
    int tabOrder;
    Font font = Font::Arial;
};

struct ExpectedSheet
{
    const char *title;
    const char *titleCaption;
    int titleWidth;
    const char *chartLabel;
    const char *fieldPrefix;
    const char *background;
    int backgroundTop;
    QList<Expected> items;
};

const ExpectedSheet kSheets[] = {
    {"Label6", "Score HAS BLED", 145, "HAS BLED", "HasBledItem", "Image12", 17,
     {
         {"Label65", "Hypertension artérielle", 143, "FlatGroupBox9", "RadioButton7", "RadioButton8", 'o', 1, 1, 0},
         {"Label9", "Dysfonction hépatique ", 143, "FlatGroupBox10", "RadioButton9", "RadioButton10", 'n', 2, 1, 1},
         {"Label11", "Dysfonction rénale", 215, "FlatGroupBox11", "RadioButton11", "RadioButton12", 'n', 3, 1, 2},
         {"Label10", "Accident vasculaire cérébral", 167, "FlatGroupBox12", "RadioButton13", "RadioButton14", 'n', 4, 1, 3},
         {"Label17", "Antécédents hémorragiques ", 215, "FlatGroupBox13", "RadioButton15", "RadioButton16", 'n', 5, 1, 4},
         {"Label18", "INR instable", 215, "FlatGroupBox14", "RadioButton17", "RadioButton18", 'n', 6, 1, 5},
         {"Label21", "Age supérieur à 65 ans", 215, "FlatGroupBox16", "RadioButton21", "RadioButton22", 'n', 7, 1, 6},
         {"Label13", "Prise d' antiagrégants ou d' antiinflammatoires", 231, "FlatGroupBox18", "RadioButton25", "RadioButton26", 'n', 9, 1, 7},
         {"Label22", "Prise de boissons alcoolisées", 215, "FlatGroupBox17", "RadioButton23", "RadioButton24", 'o', 8, 1, 8},
     }},
    {"Label33", "Score HEMORR2HAGES", 167, "HEMORR2HAGES", "HemorrhagesItem", "Image13", 17,
     {
         {"Label5", "Dysfonction hépatique ou rénale", 175, "FlatGroupBox4", "FlatRadioButton7", "FlatRadioButton8", 'n', 1, 1, 0},
         {"Label1", "Prise de boissons alcoolisées ", 191, "FlatGroupBox3", "FlatRadioButton5", "FlatRadioButton6", 'o', 2, 1, 1},
         {"Label7", "Cancer métastatique récent", 199, "FlatGroupBox2", "FlatRadioButton1", "FlatRadioButton2", 'n', 3, 1, 2},
         {"Label4", "Age supérieur à 75 ans", 119, "FlatGroupBox1", "FlatRadioButton3", "FlatRadioButton4", 'n', 4, 1, 3},
         {"Label8", "Thrombopénie ou thrombopathie", 215, "FlatGroupBox5", "FlatRadioButton9", "FlatRadioButton10", 'n', 5, 1, 4},
         {"Label16", "Antécédents hémorragiques", 207, "FlatGroupBox8", "RadioButton5", "RadioButton6", 'n', 6, 2, 5},
         {"Label14", "Hypertension artérielle", 119, "FlatGroupBox6", "RadioButton1", "RadioButton2", 'n', 7, 1, 6},
         {"Label34", "Anémie", 71, "FlatGroupBox7", "RadioButton3", "RadioButton4", 'o', 8, 1, 7, Font::MsSansSerif},
         {"Label15", "Facteurs génétiques ", 183, "FlatGroupBox15", "RadioButton19", "RadioButton20", '-', 9, 1, 8},
         {"Label45", "Risque excessif de chutes", 177, "FlatGroupBox19", "RadioButton27", "RadioButton28", 'n', 10, 1, 9, Font::MsSansSerifOpaque},
         {"Label46", "Accident vasculaire cérébral", 177, "FlatGroupBox36", "RadioButton61", "RadioButton62", 'n', 11, 1, 10, Font::MsSansSerifOpaque},
     }},
    {"Label53", "Score de SHIREMAN", 145, "SHIREMAN", "ShiremanItem", "Image16", 17,
     {
         {"Label54", "Anémie", 143, "FlatGroupBox46", "RadioButton81", "RadioButton82", 'n', 1, 86, 0},
         {"Label63", "Abus d'alcool ou de drogues", 231, "FlatGroupBox45", "RadioButton79", "RadioButton80", 'o', 2, 71, 1},
         {"Label56", "Hémorragies récentes", 143, "FlatGroupBox44", "RadioButton77", "RadioButton78", 'n', 3, 62, 2},
         {"Label57", "Antécédents hémorragiques ", 167, "FlatGroupBox43", "RadioButton75", "RadioButton76", 'o', 4, 58, 3},
         {"Label58", "Age égal ou supérieur à 70 ans", 175, "FlatGroupBox42", "RadioButton73", "RadioButton74", 'n', 5, 49, 4},
         {"Label59", "Sexe féminin", 87, "FlatGroupBox41", "RadioButton71", "RadioButton72", 'n', 6, 32, 5},
         {"Label61", "Prise d' antiagrégants plaquettaires", 183, "FlatGroupBox40", "RadioButton69", "RadioButton70", 'n', 7, 32, 6},
         {"Label62", "Diabète sucré", 79, "FlatGroupBox39", "RadioButton67", "RadioButton68", 'n', 8, 27, 7},
     }},
    {"Label28", "Score de DUCROCQ", 145, "DUCROCQ", "DucrocqItem", "Image14", 17,
     {
         {"Label24", "Age supérieur à 65 ans", 143, "FlatGroupBox20", "RadioButton29", "RadioButton30", 'n', 1, 2, 0},
         {"Label29", "Artériopathie périphérique", 143, "FlatGroupBox21", "RadioButton31", "RadioButton32", 'o', 2, 1, 1},
         {"Label23", "Insuffisance cardiaque", 127, "FlatGroupBox22", "RadioButton33", "RadioButton34", 'n', 3, 2, 2},
         {"Label31", "Diabète sucré", 95, "FlatGroupBox23", "RadioButton35", "RadioButton36", 'n', 4, 1, 3},
         {"Label60", "Hypercholestérolémie", 143, "FlatGroupBox24", "RadioButton37", "RadioButton38", 'n', 5, 1, 4},
         {"Label43", "Hypertension artérielle", 127, "FlatGroupBox25", "RadioButton39", "RadioButton40", 'o', 6, 2, 5},
         {"Label20", "Tabagisme chronique", 135, "FlatGroupBox26", "RadioButton41", "RadioButton42", 'n', 7, 2, 6},
         {"Label32", "Acide acétylsalicylique", 161, "FlatGroupBox27", "RadioButton43", "RadioButton44", 'o', 8, 1, 7},
         {"Label51", "Autres antiagrégants plaquettaires", 207, "FlatGroupBox28", "RadioButton45", "RadioButton46", 'n', 9, 1, 8},
         {"Label48", "Anticoagulant oral (AVK ou AOD)", 167, "FlatGroupBox37", "RadioButton63", "RadioButton64", 'n', 10, 4, 9},
     }},
    {"Label35", "Score de BEYTH", 145, "BEYTH", "BeythItem", "Image15", 18,
     {
         {"Label37", "Age de 65 ans ou plus", 143, "FlatGroupBox32", "RadioButton53", "RadioButton54", 'n', 1, 1, 0},
         {"Label41", "Antécédents d' accident vasculaire cérébral", 231, "FlatGroupBox31", "RadioButton51", "RadioButton52", 'n', 2, 1, 1},
         {"Label42", "Antécédents de saignement gastro intestinal", 231, "FlatGroupBox30", "RadioButton49", "RadioButton50", 'o', 3, 1, 2},
         {"Label44", "Infarctus du myocarde récent", 167, "FlatGroupBox29", "RadioButton47", "RadioButton48", 'n', 4, 1, 3},
         {"Label47", "Hématocrite inférieur à 30 %", 167, "FlatGroupBox33", "RadioButton55", "RadioButton56", 'n', 5, 1, 4},
         {"Label49", "Créatinine sérique supérieure à 133 µmol/l", 207, "FlatGroupBox34", "RadioButton57", "RadioButton58", 'o', 6, 1, 5},
         {"Label50", "Diabète sucré", 95, "FlatGroupBox35", "RadioButton59", "RadioButton60", 'n', 7, 1, 6},
     }},
    {"Label66", "Score ORBIT", 145, "ORBIT", "OrbitItem", "Image17", 17,
     {
         {"Label67", "Âge de 75 ans ou plus", 143, "FlatGroupBox47", "RadioButton83", "RadioButton84", 'n', 1, 1, 0},
         {"Label68", "Hémoglobine ou hématocrite bas, ou anémie", 231, "FlatGroupBox48", "RadioButton85", "RadioButton86", 'n', 2, 2, 1},
         {"Label69", "Antécédent hémorragique digestif ou cérébral", 231, "FlatGroupBox49", "RadioButton87", "RadioButton88", 'n', 3, 2, 2},
         {"Label70", "Insuffisance rénale (DFG inférieur à 60)", 207, "FlatGroupBox50", "RadioButton89", "RadioButton90", 'n', 4, 1, 3},
         {"Label71", "Traitement antiagrégant plaquettaire", 207, "FlatGroupBox51", "RadioButton91", "RadioButton92", 'n', 5, 1, 4},
     }},
    {"Label72", "Score ATRIA", 145, "ATRIA", "AtriaItem", "Image18", 17,
     {
         {"Label73", "Anémie", 71, "FlatGroupBox52", "RadioButton93", "RadioButton94", 'n', 1, 3, 0},
         {"Label74", "Insuffisance rénale sévère ou dialyse", 207, "FlatGroupBox53", "RadioButton95", "RadioButton96", 'n', 2, 3, 1},
         {"Label75", "Âge de 75 ans ou plus", 143, "FlatGroupBox54", "RadioButton97", "RadioButton98", 'n', 3, 2, 2},
         {"Label76", "Antécédent d'hémorragie", 143, "FlatGroupBox55", "RadioButton99", "RadioButton100", 'n', 4, 1, 3},
         {"Label77", "Hypertension artérielle connue", 167, "FlatGroupBox56", "RadioButton101", "RadioButton102", 'n', 5, 1, 4},
     }},
};
constexpr int kPageCount = int(std::size(kSheets));
static_assert(kPageCount == MainWindow::kPageCount);

constexpr int kBeyth = 4;
constexpr int kShireman = 2;

} // namespace

class TestSheets : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void titleAndBackground_data();
    void titleAndBackground();
    void tabOrder_data();
    void tabOrder();
    void points_data();
    void points();
    void answerBoxesAreWhite();

    void startState_data();
    void startState();
    void bands_data();
    void bands();

    void hasBledReadingOrder();
    void evaluationCount_data();
    void evaluationCount();
    void unansweredItem();
    void arrowKeysAnswer_data();
    void arrowKeysAnswer();
    void beythLinks_data();
    void beythLinks();

private:
    ScoreSheet *sheet(int page) const { return m_form->sheet(page); }
    QRadioButton *button(const char *name) const;
    void visit(int page);
    void setAnswers(int page, const QString &answers);
    QString answers(int page) const;
    double total(int page) const;
    std::int32_t field(int page, int number) const;
    void click(QRadioButton *button);
    void verifyBars(int page, double total, const QColor &colour, double risk) const;
    void verifyFieldsAgree(int page) const;

    MainWindow *m_form = nullptr;
};

void TestSheets::init()
{
    m_form = new MainWindow;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestSheets::cleanup()
{
    delete m_form;
    m_form = nullptr;
}

QRadioButton *TestSheets::button(const char *name) const
{
    auto *b = m_form->findChild<QRadioButton *>(QString::fromLatin1(name));
    if (!b)
        qFatal("no radio button %s", name);
    return b;
}

void TestSheets::visit(int page)
{
    m_form->notebook()->setCurrentIndex(page);
    m_form->evaluatePage(page);
}

// Answers given from code, row by row in on-screen order: 'o' checks "oui", 'n' checks "non", any
// other character leaves the row as it is. Each change evaluates the sheet, as a click would.
void TestSheets::setAnswers(int page, const QString &answers)
{
    const QList<Expected> &items = kSheets[page].items;
    QCOMPARE(answers.size(), items.size());
    for (int row = 0; row < items.size(); ++row) {
        if (answers.at(row) == QLatin1Char('o'))
            button(items[row].yes)->setChecked(true);
        else if (answers.at(row) == QLatin1Char('n'))
            button(items[row].no)->setChecked(true);
    }
}

QString TestSheets::answers(int page) const
{
    QString text;
    for (const Expected &item : kSheets[page].items) {
        const bool yes = button(item.yes)->isChecked();
        const bool no = button(item.no)->isChecked();
        text += yes && no ? QLatin1Char('!') : yes ? QLatin1Char('o') : no ? QLatin1Char('n') : QLatin1Char('-');
    }
    return text;
}

double TestSheets::total(int page) const
{
    return m_form->sheet(page)->total();
}

std::int32_t TestSheets::field(int page, int number) const
{
    return m_form->pointField(QString::fromLatin1(kSheets[page].fieldPrefix) + QString::number(number));
}

void TestSheets::click(QRadioButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(12, button->height() / 2));
}

void TestSheets::verifyBars(int page, double total, const QColor &colour, double risk) const
{
    const BarSeries &series = *m_form->chartSeries();
    QCOMPARE(series.count(), 2);
    QCOMPARE(series.point(0).label, QString::fromLatin1(kSheets[page].chartLabel));
    QVERIFY2(series.point(0).value == total, qPrintable(QString::number(series.point(0).value, 'g', 17)));
    QCOMPARE(series.point(0).color, colour);
    QCOMPARE(series.point(1).label, QStringLiteral("RISQUE"));
    QCOMPARE(series.point(1).value, risk);
    QCOMPARE(series.point(1).color, colour);
}

// Every point field holds the points of its item's answer (an unanswered item here has only ever been
// unanswered, so 0), and the total is their sum.
void TestSheets::verifyFieldsAgree(int page) const
{
    int sum = 0;
    for (const Expected &item : kSheets[page].items) {
        const int expected = button(item.yes)->isChecked() ? item.points : 0;
        QCOMPARE(field(page, item.field), expected);
        sum += expected;
    }
    QVERIFY(total(page) == (page == kShireman ? sum / 100.0 : double(sum)));
}

void TestSheets::layout_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    for (int page = 0; page < kPageCount; ++page) {
        for (int row = 0; row < kSheets[page].items.size(); ++row)
            QTest::addRow("%s row %d", kSheets[page].chartLabel, row) << page << row;
    }
}

void TestSheets::layout()
{
    QFETCH(int, page);
    QFETCH(int, row);
    const Expected &item = kSheets[page].items[row];
    ScoreSheet *const s = sheet(page);
    const int top = 24 + 24 * row;

    auto *label = s->findChild<QLabel *>(QString::fromLatin1(item.label), Qt::FindDirectChildrenOnly);
    QVERIFY(label);
    QCOMPARE(label->text(), QString::fromUtf8(item.caption));
    QCOMPARE(label->geometry(), QRect(10, top, item.width, 20));
    QCOMPARE(label->font(), item.font == Font::Arial ? Fonts::arial(11) : Fonts::msSansSerif());
    QCOMPARE(label->font().pixelSize(), 11);
    QCOMPARE(label->autoFillBackground(), item.font == Font::MsSansSerifOpaque);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(int(label->alignment() & Qt::AlignVertical_Mask), int(Qt::AlignVCenter));

    auto *box = s->findChild<QWidget *>(QString::fromLatin1(item.box), Qt::FindDirectChildrenOnly);
    QVERIFY(box);
    QCOMPARE(box->geometry(), QRect(256, top, 105, 19));

    QRadioButton *yes = button(item.yes);
    QRadioButton *no = button(item.no);
    QCOMPARE(yes->parentWidget(), box);
    QCOMPARE(no->parentWidget(), box);
    QCOMPARE(yes->text(), QStringLiteral("oui"));
    QCOMPARE(no->text(), QStringLiteral("non"));
    QCOMPARE(yes->geometry(), QRect(8, 1, 41, 17));
    QCOMPARE(no->geometry(), QRect(56, 1, 41, 17));
    QCOMPARE(s->yesButton(row), yes);
    QCOMPARE(s->noButton(row), no);

    // Answer at start; only the checked button is a tab stop, an unanswered box has it on "oui".
    QCOMPARE(yes->isChecked(), item.start == 'o');
    QCOMPARE(no->isChecked(), item.start == 'n');
    QCOMPARE(bool(yes->focusPolicy() & Qt::TabFocus), item.start == 'o' || item.start == '-');
    QCOMPARE(bool(no->focusPolicy() & Qt::TabFocus), item.start == 'n');

    // Answering swaps the tab stop.
    if (item.start == 'o')
        no->setChecked(true);
    else
        yes->setChecked(true);
    QCOMPARE(bool(yes->focusPolicy() & Qt::TabFocus), yes->isChecked());
    QCOMPARE(bool(no->focusPolicy() & Qt::TabFocus), no->isChecked());
}

void TestSheets::titleAndBackground_data()
{
    QTest::addColumn<int>("page");
    for (int page = 0; page < kPageCount; ++page)
        QTest::addRow("%s", kSheets[page].chartLabel) << page;
}

void TestSheets::titleAndBackground()
{
    QFETCH(int, page);
    const ExpectedSheet &expected = kSheets[page];
    QCOMPARE(m_form->notebook()->widget(page), sheet(page));

    auto *title = sheet(page)->findChild<QLabel *>(QString::fromLatin1(expected.title));
    QVERIFY(title);
    QCOMPARE(title->text(), QString::fromLatin1(expected.titleCaption));
    QCOMPARE(title->geometry(), QRect(10, 4, expected.titleWidth, 13));
    QVERIFY(title->font().bold());
    QCOMPARE(title->font(), Fonts::msSansSerif(11, true));
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor(255, 255, 128));
    QVERIFY(!title->autoFillBackground());

    auto *background = sheet(page)->findChild<QLabel *>(QString::fromLatin1(expected.background));
    QVERIFY(background);
    QCOMPARE(background->geometry(), QRect(31, expected.backgroundTop, 307, 260));
    // Behind every other element of the page.
    QCOMPARE(sheet(page)->children().value(0), background);
}

void TestSheets::tabOrder_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("boxes");
    // Every sheet, the ones to come included, from its top row down.
    for (std::size_t page = 0; page < sheetDefinitions().size(); ++page) {
        QStringList boxes;
        for (const ItemWidgets &item : sheetLayout(*sheetDefinitions()[page]).items)
            boxes << QString::fromLatin1(item.box);
        QTest::addRow("%s: top to bottom", sheetDefinitions()[page]->scoreName) << int(page) << boxes;
    }
}

// Real Tab presses through a sheet: each box is visited once, at its checked button (an unanswered
// box at its "oui").
void TestSheets::tabOrder()
{
    QFETCH(int, page);
    QFETCH(QStringList, boxes);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    visit(page);

    QWidget *first = m_form->findChild<QWidget *>(boxes.first());
    for (auto *b : first->findChildren<QRadioButton *>()) {
        if (b->isChecked())
            b->setFocus(Qt::TabFocusReason);
    }
    QStringList visited;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        auto *focus = qobject_cast<QRadioButton *>(QApplication::focusWidget());
        QVERIFY2(focus, qPrintable(visited.join(u' ')));
        const auto buttons = focus->parentWidget()->findChildren<QRadioButton *>();
        const bool unanswered = std::none_of(buttons.cbegin(), buttons.cend(),
                                             [](const QRadioButton *b) { return b->isChecked(); });
        QVERIFY(focus->isChecked() || (unanswered && focus == buttons.value(0)));
        visited << focus->parentWidget()->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(visited, boxes);
    // Past the last box the focus leaves the sheet.
    QVERIFY(!sheet(page)->isAncestorOf(QApplication::focusWidget()));
}

void TestSheets::points_data()
{
    layout_data();
}

// Each item alone answered "oui" (by a click) fills its own point field with its points and nothing else.
void TestSheets::points()
{
    QFETCH(int, page);
    QFETCH(int, row);
    visit(page);
    const QList<Expected> &items = kSheets[page].items;
    setAnswers(page, QString(items.size(), QLatin1Char('n')));
    click(button(items[row].yes));
    QCOMPARE(answers(page).count(QLatin1Char('o')), 1);
    for (const Expected &other : items)
        QCOMPARE(field(page, other.field), &other == &items[row] ? other.points : 0);
    const int points = items[row].points;
    QVERIFY(total(page) == (page == kShireman ? points / 100.0 : double(points)));
    QCOMPARE(m_form->chartSeries()->point(0).value, total(page));
    click(button(items[row].no));
    QCOMPARE(field(page, items[row].field), 0);
    QCOMPARE(total(page), 0.0);
}

void TestSheets::startState_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<double>("total");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("risk");
    QTest::newRow("HAS-BLED") << 0 << "onnnnnnno" << 2.0 << kMid << 1.88;
    QTest::newRow("HEMORR2HAGES") << 1 << "nonnnnno-nn" << 2.0 << kMid << 5.3;
    QTest::newRow("Shireman") << 2 << "nononnnn" << 1.29 << kMid << 2.0;
    QTest::newRow("Ducrocq") << 3 << "nonnnononn" << 4.0 << kLow << 0.46;
    QTest::newRow("Beyth") << 4 << "nnonnon" << 2.0 << kMid << 8.0;
    QTest::newRow("ORBIT") << 5 << "nnnnn" << 0.0 << kLow << 2.4;
    QTest::newRow("ATRIA") << 6 << "nnnnn" << 0.0 << kLow << 0.76;
}

void TestSheets::startState()
{
    QFETCH(int, page);
    QFETCH(QString, answers);
    QFETCH(double, total);
    QFETCH(QColor, colour);
    QFETCH(double, risk);
    QCOMPARE(this->answers(page), answers);
    if (page == 0) {
        // The show event evaluated the HAS-BLED sheet: the first screen already shows its chart.
        QCOMPARE(m_form->pageIndex(), 0);
    } else {
        // Not evaluated yet: every point field and the total are still 0.
        for (const Expected &item : kSheets[page].items)
            QCOMPARE(field(page, item.field), 0);
        QCOMPARE(this->total(page), 0.0);
        visit(page);
    }
    QVERIFY(this->total(page) == total);
    verifyFieldsAgree(page);
    verifyBars(page, total, colour, risk);
}

void TestSheets::bands_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("sum");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("risk");

    QTest::newRow("HAS-BLED 0") << 0 << "nnnnnnnnn" << 0 << kLow << 1.13;
    QTest::newRow("HAS-BLED 1") << 0 << "onnnnnnnn" << 1 << kLow << 1.02;
    QTest::newRow("HAS-BLED 2") << 0 << "onnnnnnno" << 2 << kMid << 1.88;
    QTest::newRow("HAS-BLED 3") << 0 << "ooonnnnnn" << 3 << kHigh << 3.74;
    QTest::newRow("HAS-BLED 4") << 0 << "oooonnnnn" << 4 << kHigh << 8.7;
    QTest::newRow("HAS-BLED 5") << 0 << "ooooonnnn" << 5 << kHigh << 12.5;
    QTest::newRow("HAS-BLED 9") << 0 << "ooooooooo" << 9 << kHigh << 12.5;

    QTest::newRow("HEMORR2HAGES 0, genetic factors unanswered") << 1 << "nnnnnnnn-nn" << 0 << kLow << 1.9;
    QTest::newRow("HEMORR2HAGES 0") << 1 << "nnnnnnnnnnn" << 0 << kLow << 1.9;
    QTest::newRow("HEMORR2HAGES 1, genetic factors") << 1 << "nnnnnnnnonn" << 1 << kMid << 2.5;
    QTest::newRow("HEMORR2HAGES 1") << 1 << "onnnnnnnnnn" << 1 << kMid << 2.5;
    QTest::newRow("HEMORR2HAGES 2, bleeding history alone") << 1 << "nnnnnonnnnn" << 2 << kMid << 5.3;
    QTest::newRow("HEMORR2HAGES 3") << 1 << "nnnnnoonnnn" << 3 << kHigh << 8.4;
    QTest::newRow("HEMORR2HAGES 4") << 1 << "oooonnnnnnn" << 4 << kHigh << 10.4;
    QTest::newRow("HEMORR2HAGES 5") << 1 << "ooooonnnnnn" << 5 << kHigh << 12.3;
    QTest::newRow("HEMORR2HAGES 12") << 1 << "ooooooooooo" << 12 << kHigh << 12.3;

    // The upper threshold is mended: the published score keeps 2.18 intermediate.
    QTest::newRow("Shireman 0") << 2 << "nnnnnnnn" << 0 << kLow << 0.9;
    QTest::newRow("Shireman 107 = 58+49") << 2 << "nnnoonnn" << 107 << kLow << 0.9;
    QTest::newRow("Shireman 108 = 49+32+27") << 2 << "nnnnoono" << 108 << kMid << 2.0;
    QTest::newRow("Shireman 216 = 86+71+32+27") << 2 << "oonnnono" << 216 << kMid << 2.0;
    QTest::newRow("Shireman 218 = 71+62+58+27") << 2 << "nooonnno" << 218 << kMid << 2.0;
    QTest::newRow("Shireman 219 = 86+71+62") << 2 << "ooonnnnn" << 219 << kHigh << 5.4;
    QTest::newRow("Shireman 417, every item") << 2 << "oooooooo" << 417 << kHigh << 5.4;

    QTest::newRow("Ducrocq 0") << 3 << "nnnnnnnnnn" << 0 << kLow << 0.46;
    QTest::newRow("Ducrocq 6") << 3 << "onnnnnnnno" << 6 << kLow << 0.46;
    QTest::newRow("Ducrocq 7") << 3 << "oonnnnnnno" << 7 << kMid << 0.95;
    QTest::newRow("Ducrocq 8") << 3 << "oononnnnno" << 8 << kMid << 0.95;
    QTest::newRow("Ducrocq 9") << 3 << "ooonnnnnno" << 9 << kMid << 1.25;
    QTest::newRow("Ducrocq 10") << 3 << "oooonnnnno" << 10 << kMid << 1.25;
    QTest::newRow("Ducrocq 11") << 3 << "ooooonnnno" << 11 << kHigh << 2.76;
    QTest::newRow("Ducrocq 17") << 3 << "oooooooooo" << 17 << kHigh << 2.76;

    QTest::newRow("Beyth 0") << 4 << "nnnnnnn" << 0 << kLow << 3.0;
    QTest::newRow("Beyth 1") << 4 << "onnnnnn" << 1 << kMid << 8.0;
    QTest::newRow("Beyth 2") << 4 << "oonnnnn" << 2 << kMid << 8.0;
    QTest::newRow("Beyth 3") << 4 << "ooonnnn" << 3 << kHigh << 30.0;
    QTest::newRow("Beyth 4, infarction") << 4 << "oooonnn" << 4 << kHigh << 30.0;
    QTest::newRow("Beyth 4, diabetes") << 4 << "ooonnno" << 4 << kHigh << 30.0;

    QTest::newRow("ORBIT 0") << 5 << "nnnnn" << 0 << kLow << 2.4;
    QTest::newRow("ORBIT 2, haemoglobin alone") << 5 << "nonnn" << 2 << kLow << 2.4;
    QTest::newRow("ORBIT 2") << 5 << "onnno" << 2 << kLow << 2.4;
    QTest::newRow("ORBIT 3") << 5 << "oonnn" << 3 << kMid << 4.7;
    QTest::newRow("ORBIT 4") << 5 << "nnooo" << 4 << kHigh << 8.1;
    QTest::newRow("ORBIT 7") << 5 << "ooooo" << 7 << kHigh << 8.1;

    QTest::newRow("ATRIA 0") << 6 << "nnnnn" << 0 << kLow << 0.76;
    QTest::newRow("ATRIA 3, anaemia alone") << 6 << "onnnn" << 3 << kLow << 0.76;
    QTest::newRow("ATRIA 3, age and hypertension") << 6 << "nnono" << 3 << kLow << 0.76;
    QTest::newRow("ATRIA 4") << 6 << "nnooo" << 4 << kMid << 2.62;
    QTest::newRow("ATRIA 4, renal disease and bleeding") << 6 << "nonon" << 4 << kMid << 2.62;
    QTest::newRow("ATRIA 5, anaemia and age") << 6 << "ononn" << 5 << kHigh << 5.76;
    QTest::newRow("ATRIA 10") << 6 << "ooooo" << 10 << kHigh << 5.76;
}

void TestSheets::bands()
{
    QFETCH(int, page);
    QFETCH(QString, answers);
    QFETCH(int, sum);
    QFETCH(QColor, colour);
    QFETCH(double, risk);
    visit(page);
    setAnswers(page, answers);
    QCOMPARE(this->answers(page), answers);

    // The Shireman total is the integer sum divided by 100, never a sum of rounded weights.
    const double expected = page == kShireman ? sum / 100.0 : double(sum);
    QCOMPARE(total(page), expected);
    QVERIFY2(total(page) == expected, qPrintable(QString::number(total(page), 'g', 17)));
    verifyFieldsAgree(page);
    verifyBars(page, expected, colour, risk);

    // Evaluating again on unchanged answers gives the same bars.
    m_form->evaluatePage(page);
    verifyBars(page, expected, colour, risk);
}

// The drugs row is on screen before the alcohol row but is read last: it fills HasBledItem9.
void TestSheets::hasBledReadingOrder()
{
    visit(0);
    setAnswers(0, QStringLiteral("nnnnnnnnn"));
    click(button("RadioButton25"));
    QCOMPARE(field(0, 9), 1);
    QCOMPARE(field(0, 8), 0);
    QCOMPARE(m_form->sheet(0)->sum(), 1);
    click(button("RadioButton23"));
    QCOMPARE(field(0, 8), 1);
    QCOMPARE(field(0, 9), 1);
    click(button("RadioButton26"));
    QCOMPARE(field(0, 9), 0);
    QCOMPARE(field(0, 8), 1);
    QCOMPARE(m_form->sheet(0)->sum(), 1);
    verifyBars(0, 1, kLow, 1.02);
}

enum class Action { CheckUncheckedFromCode, CheckCheckedFromCode, ClickUnchecked, ClickChecked, UncheckFromCode };

void TestSheets::evaluationCount_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("evaluations");
    const struct
    {
        const char *name;
        Action action;
        int evaluations;
    } actions[] = {
        {"check the unchecked button from code", Action::CheckUncheckedFromCode, 1},
        {"check the checked button from code", Action::CheckCheckedFromCode, 0},
        {"click the unchecked button", Action::ClickUnchecked, 1},
        {"click the checked button", Action::ClickChecked, 0},
        {"uncheck the checked button from code", Action::UncheckFromCode, 0},
    };
    for (int page = 0; page < kPageCount; ++page) {
        for (const auto &a : actions)
            QTest::addRow("%s: %s", kSheets[page].chartLabel, a.name) << page << int(a.action) << a.evaluations;
    }
}

// A change runs the evaluation exactly once, inside the call that made it; no change, no evaluation
// and no redraw.
void TestSheets::evaluationCount()
{
    QFETCH(int, page);
    QFETCH(int, action);
    QFETCH(int, evaluations);
    visit(page);
    // Row 0 is never linked, so the count is not blurred by the Beyth links.
    QRadioButton *yes = sheet(page)->yesButton(0);
    QRadioButton *no = sheet(page)->noButton(0);
    QRadioButton *checked = yes->isChecked() ? yes : no;
    QRadioButton *unchecked = yes->isChecked() ? no : yes;
    const QString before = answers(page);
    const int count = sheet(page)->evaluationCount();
    QSignalSpy redraws(m_form->chartSeries(), &BarSeries::changed);

    switch (Action(action)) {
    case Action::CheckUncheckedFromCode:
        unchecked->setChecked(true);
        break;
    case Action::CheckCheckedFromCode:
        checked->setChecked(true);
        break;
    case Action::ClickUnchecked:
        click(unchecked);
        break;
    case Action::ClickChecked:
        click(checked);
        break;
    case Action::UncheckFromCode:
        checked->setChecked(false);
        break;
    }
    // Counted before anything else runs: the evaluation is nested inside the call.
    QCOMPARE(sheet(page)->evaluationCount(), count + evaluations);
    if (evaluations == 0) {
        QCOMPARE(answers(page), before);
        QCOMPARE(redraws.count(), 0);
    } else {
        QVERIFY(unchecked->isChecked());
        QVERIFY(!checked->isChecked());
        QVERIFY(redraws.count() > 0);
    }
    verifyFieldsAgree(page);
    // The other sheets were not evaluated.
    for (int other = 0; other < kPageCount; ++other) {
        if (other != page)
            QCOMPARE(sheet(other)->evaluationCount(), other == 0 && page != 0 ? 1 : 0);
    }
}

// "Facteurs génétiques " starts unanswered: it counts 0 and has its tab stop on "oui", so that the
// keyboard can answer it; once answered it behaves like any item and can never be unanswered again.
void TestSheets::unansweredItem()
{
    QRadioButton *yes = button("RadioButton19");
    QRadioButton *no = button("RadioButton20");
    QCOMPARE(sheet(1)->answer(8), Answer::Unanswered);
    QVERIFY(yes->focusPolicy() & Qt::TabFocus);
    QVERIFY(!(no->focusPolicy() & Qt::TabFocus));

    visit(1);
    QCOMPARE(m_form->pointField(QStringLiteral("HemorrhagesItem9")), 0);
    QCOMPARE(m_form->sheet(1)->sum(), 2);
    // Evaluating again leaves it unanswered and at 0.
    m_form->evaluatePage(1);
    QCOMPARE(sheet(1)->answer(8), Answer::Unanswered);
    QCOMPARE(m_form->sheet(1)->sum(), 2);

    int count = sheet(1)->evaluationCount();
    click(yes);
    QCOMPARE(sheet(1)->evaluationCount(), ++count);
    QCOMPARE(m_form->pointField(QStringLiteral("HemorrhagesItem9")), 1);
    QCOMPARE(m_form->sheet(1)->sum(), 3);
    verifyBars(1, 3, kHigh, 8.4);
    QVERIFY(yes->focusPolicy() & Qt::TabFocus);
    QVERIFY(!(no->focusPolicy() & Qt::TabFocus));

    click(no);
    QCOMPARE(sheet(1)->evaluationCount(), ++count);
    QCOMPARE(m_form->pointField(QStringLiteral("HemorrhagesItem9")), 0);
    verifyBars(1, 2, kMid, 5.3);
    QVERIFY(no->focusPolicy() & Qt::TabFocus);

    no->setChecked(false);
    click(no);
    QCOMPARE(sheet(1)->answer(8), Answer::No);
    QCOMPARE(sheet(1)->evaluationCount(), count);
    verifyFieldsAgree(1);
}

void TestSheets::arrowKeysAnswer_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("key");
    for (std::size_t page = 0; page < sheetDefinitions().size(); ++page) {
        const ScoreDefinition &def = *sheetDefinitions()[page];
        for (std::size_t row = 0; row < def.items.size(); ++row) {
            for (const auto &[name, key] : {std::pair{"Right", Qt::Key_Right}, std::pair{"Left", Qt::Key_Left},
                                            std::pair{"Down", Qt::Key_Down}, std::pair{"Up", Qt::Key_Up}}) {
                QTest::addRow("%s row %d, %s", def.chartLabel, int(row), name) << int(page) << int(row) << int(key);
            }
        }
    }
}

// From a box's tab stop, left or up leaves it at "oui", right or down at "non", the focus on that
// button: in an answered box and in one nobody has answered yet ("Facteurs génétiques"), as the
// help says.
void TestSheets::arrowKeysAnswer()
{
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(int, key);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    visit(page);
    ScoreSheet *s = sheet(page);
    // No other linked item at "oui" to take this one's "oui" back.
    const ScoreDefinition &def = s->definition();
    if (def.items[std::size_t(row)].linked) {
        for (int other = 0; other < s->rowCount(); ++other) {
            if (other != row && def.items[std::size_t(other)].linked)
                s->noButton(other)->setChecked(true);
        }
    }
    // The box's tab stop: its checked button, or "oui" while it is unanswered.
    QRadioButton *from = s->answer(row) == Answer::No ? s->noButton(row) : s->yesButton(row);
    QRadioButton *to = key == Qt::Key_Right || key == Qt::Key_Down ? s->noButton(row) : s->yesButton(row);
    from->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), from);
    QTest::keyClick(from, Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), to);
    QVERIFY(to->isChecked());
    verifyFieldsAgree(page);
}

void TestSheets::beythLinks_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("evaluations");

    // Rows: age, stroke, gastro-intestinal bleeding, then the linked infarction, haematocrit,
    // creatinine and diabetes. Start: "nnonnon".
    QTest::newRow("later linked oui (diabetes) undone at once")
        << "nnonnon" << "RadioButton59" << "nnonnon" << 2 << 2;
    QTest::newRow("earlier linked oui (haematocrit) replaces creatinine")
        << "nnonnon" << "RadioButton55" << "nnononn" << 2 << 2;
    QTest::newRow("infarction replaces diabetes") << "nnonnno" << "RadioButton47" << "nnoonnn" << 2 << 2;
    QTest::newRow("infarction replaces creatinine") << "nnonnon" << "RadioButton47" << "nnoonnn" << 2 << 2;
    QTest::newRow("later linked oui undone with three other points")
        << "oooonnn" << "RadioButton57" << "oooonnn" << 4 << 2;
    QTest::newRow("non on the linked oui lowers the total by one")
        << "nnonnon" << "RadioButton58" << "nnonnnn" << 1 << 1;
    QTest::newRow("linked oui with no other linked") << "nnonnnn" << "RadioButton59" << "nnonnno" << 2 << 1;
    QTest::newRow("one linked point on top of three") << "ooonnnn" << "RadioButton55" << "ooononn" << 4 << 1;
    QTest::newRow("unlinked item beside a linked oui") << "nnonnon" << "RadioButton53" << "ononnon" << 3 << 1;
}

void TestSheets::beythLinks()
{
    QFETCH(QString, setup);
    QFETCH(QString, click);
    QFETCH(QString, after);
    QFETCH(int, total);
    QFETCH(int, evaluations);
    visit(kBeyth);
    setAnswers(kBeyth, setup);
    QCOMPARE(answers(kBeyth), setup);

    const int count = sheet(kBeyth)->evaluationCount();
    this->click(button(qPrintable(click)));
    // The click's own evaluation plus at most one nested run for the links.
    QCOMPARE(sheet(kBeyth)->evaluationCount() - count, evaluations);
    QCOMPARE(answers(kBeyth), after);
    QVERIFY(answers(kBeyth).mid(3).count(QLatin1Char('o')) <= 1);
    QCOMPARE(m_form->sheet(4)->sum(), total);
    verifyFieldsAgree(kBeyth);
    verifyBars(kBeyth, total, total == 0 ? kLow : total < 3 ? kMid : kHigh,
               total == 0 ? 3.0 : total < 3 ? 8.0 : 30.0);
}

// The answer box and both its buttons are white right to their edges, whatever the style's button colour.
void TestSheets::answerBoxesAreWhite()
{
    for (int page = 0; page < MainWindow::kPageCount; ++page) {
        visit(page);
        for (int row = 0; row < sheet(page)->rowCount(); ++row) {
            for (QRadioButton *button : {sheet(page)->yesButton(row), sheet(page)->noButton(row)}) {
                const QImage image = button->grab().toImage();
                for (const QPoint corner : {QPoint(image.width() - 1, 0), QPoint(image.width() - 1, image.height() - 1)})
                    QVERIFY2(image.pixel(corner) == qRgb(255, 255, 255), qPrintable(button->objectName()));
            }
            const QImage box = sheet(page)->yesButton(row)->parentWidget()->grab().toImage();
            QCOMPARE(box.pixel(box.width() / 2, box.height() - 1), qRgb(255, 255, 255));
        }
    }
}

QTEST_MAIN(TestSheets)
#include "tst_sheets.moc"
