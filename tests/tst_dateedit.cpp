#include "widgets/application.h"
#include "widgets/clickableimage.h"
#include "widgets/flatedit.h"
#include "widgets/maskeddateedit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace Quilbran;

namespace {

// Sends each character of `text` as a typed key with that text, whatever its script.
void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const int key = c.unicode() < 0x80 ? c.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Closes every message box that comes up, with its first button, and remembers what it showed.
class BoxCloser : public QObject
{
public:
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QStringList buttons;
    };
    QList<Seen> seen;

    BoxCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            QStringList buttons;
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            seen.append({box->windowTitle(), box->text(), box->icon(), buttons});
            box->buttons().first()->click();
        });
        m_timer.start(0);
    }

private:
    QTimer m_timer;
};

// A field between two others, a command picture that takes no focus and a radio button that does.
struct Form
{
    QWidget window;
    FlatEdit *before = new FlatEdit(&window);
    MaskedDateEdit *date = new MaskedDateEdit(&window);
    FlatEdit *after = new FlatEdit(&window);
    ClickableImage *picture = new ClickableImage(&window);
    QRadioButton *radio = new QRadioButton(QStringLiteral("oui"), &window);

    Form()
    {
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : std::initializer_list<QWidget *>{before, date, after, picture, radio})
            layout->addWidget(w);
        picture->setMinimumSize(48, 48);
        date->setMaskedText(QStringLiteral("18/05/1965"));
        window.show();
        window.activateWindow();
    }
};

} // namespace

// The date mask, what it takes and refuses, and the check made when the user leaves the field.
class TestDateEdit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void typing_data();
    void typing();
    void typedAtSpeed_data();
    void typedAtSpeed();
    void assigning_data();
    void assigning();
    void pasting_data();
    void pasting();
    void yearOfBirthAlone_data();
    void yearOfBirthAlone();
    void leavingWithIncompleteYear_data();
    void leavingWithIncompleteYear();
    void refusalSaysWhatTheYearNeeds_data();
    void refusalSaysWhatTheYearNeeds();
    void escapeRestoresContentAtFocus();
    void unchangedFieldIsNotChecked();
    void clickOnControlTakingFocusIsRefused();
    void clickOnPictureDoesNotCheck();
    void dateEntered_data();
    void dateEntered();
    void displayOnly();
    void shortDateText_data();
    void shortDateText();
    void upperCase_data();
    void upperCase();
    void upperCaseKeepsUndo();
    void namesOfAnyKind_data();
    void namesOfAnyKind();
};

void TestDateEdit::initTestCase()
{
    Application::setTitle(QStringLiteral(" QUILBRAN 1.0"));
}

void TestDateEdit::typing_data()
{
    QTest::addColumn<QString>("assigned");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("refused");

    QTest::newRow("empty field") << QString() << 0 << QString() << "  /  /    " << false << 0;
    QTest::newRow("whole date") << QString() << 0 << "18051965" << "18/05/1965" << true << 0;
    QTest::newRow("no day or month, complete year") << QString() << 6 << "2024" << "  /  /2024" << true << 0;
    QTest::newRow("year digit missing") << QString() << 0 << "0105196" << "01/05/196 " << false << 0;
    QTest::newRow("impossible date accepted") << QString() << 0 << "99992024" << "99/99/2024" << true << 0;
    QTest::newRow("letters refused") << QString() << 0 << "a1Zb" << "1 /  /    " << false << 3;
    QTest::newRow("space and underscore refused") << QString() << 0 << " _" << "  /  /    " << false << 2;
    QTest::newRow("other-script digit refused") << QString() << 0 << QString::fromUtf8("٣") << "  /  /    "
                                                << false << 1;
    QTest::newRow("slash moves to the next part") << QString() << 0 << "1/5/1965" << "1 /5 /1965" << true << 0;
    QTest::newRow("slash keeps the digits") << "18/05/1965" << 0 << "/3" << "18/35/1965" << true << 0;
    QTest::newRow("slash in the year refused") << "18/05/1965" << 7 << "/" << "18/05/1965" << true << 1;
    QTest::newRow("digit past the end refused") << "18/05/1965" << 10 << "7" << "18/05/1965" << true << 1;
}

void TestDateEdit::typing()
{
    QFETCH(QString, assigned);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(bool, complete);
    QFETCH(int, refused);

    MaskedDateEdit edit;
    if (assigned.isNull())
        edit.clearMask();
    else
        edit.setMaskedText(assigned);
    edit.setCursorPosition(cursor);
    QSignalSpy rejections(&edit, &QLineEdit::inputRejected);
    type(&edit, typed);
    QCOMPARE(edit.maskedText(), expected);
    QCOMPARE(edit.displayText(), QString(expected).replace(u' ', u'_'));
    QCOMPARE(edit.isYearComplete(), complete);
    QCOMPARE(int(rejections.count()), refused);
}

void TestDateEdit::typedAtSpeed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("delay");  // milliseconds before each key
    QTest::addColumn<bool>("shift"); // each character typed with Shift held, as on a French keyboard
    QTest::addColumn<QString>("expected");

    for (const int delay : {0, 15, 120}) {
        const QByteArray at = " at " + QByteArray::number(delay) + " ms";
        QTest::newRow("with its slashes" + at) << "18/05/1965" << delay << false << "18/05/1965";
        QTest::newRow("digits only" + at) << "18051965" << delay << false << "18/05/1965";
    }
    QTest::newRow("with its slashes, Shift held") << "18/05/1965" << 10 << true << "18/05/1965";
    QTest::newRow("one-digit day and month") << "1/5/1965" << 10 << false << "1 /5 /1965";
    QTest::newRow("day, then the month left empty") << "18//1965" << 10 << false << "18/  /1965";
    QTest::newRow("a second slash goes on") << "05//1965" << 10 << false << "05/  /1965";
    QTest::newRow("slash first") << "/05/1965" << 10 << false << "  /05/1965";
}

// Typed key by key, as the keyboard sends it: a slash typed where the caret has just been carried
// past that same slash is taken as that slash, at any speed; anywhere else it goes to the next part.
void TestDateEdit::typedAtSpeed()
{
    QFETCH(QString, typed);
    QFETCH(int, delay);
    QFETCH(bool, shift);
    QFETCH(QString, expected);

    Form form;
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    form.date->setFocus(Qt::TabFocusReason);
    form.date->clearMask();
    form.date->setCursorPosition(0);
    QSignalSpy rejections(form.date, &QLineEdit::inputRejected);
    if (!shift) {
        QTest::keyClicks(form.date, typed, Qt::NoModifier, delay);
    } else {
        for (const QChar c : typed) {
            QTest::keyPress(form.date, Qt::Key_Shift, Qt::NoModifier, delay);
            QTest::keyClick(form.date, c.toLatin1(), Qt::ShiftModifier, delay);
            QTest::keyRelease(form.date, Qt::Key_Shift, Qt::NoModifier);
        }
    }
    QCOMPARE(form.date->maskedText(), expected);
    QCOMPARE(rejections.count(), 0);
}

void TestDateEdit::assigning_data()
{
    QTest::addColumn<QString>("assigned");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full date") << "18/05/1965" << "18/05/1965";
    QTest::newRow("short parts padded on the left") << "5/3/2024" << " 5/ 3/2024";
    QTest::newRow("short year padded on the left") << "18/05/65" << "18/05/  65";
    QTest::newRow("read-back text kept as it is") << "5 / 3/2024" << "5 / 3/2024";
    QTest::newRow("empty parts") << "//2024" << "  /  /2024";
    QTest::newRow("empty text") << "" << "  /  /    ";
    QTest::newRow("long parts cut, letters left empty") << "ab/1/20245" << "  / 1/2024";
    QTest::newRow("other-script digits left empty") << QString::fromUtf8("٠٥/03/2024") << "  /03/2024";
}

void TestDateEdit::assigning()
{
    QFETCH(QString, assigned);
    QFETCH(QString, expected);
    MaskedDateEdit edit;
    edit.setMaskedText(QStringLiteral("11/11/1111"));
    edit.setMaskedText(assigned);
    QCOMPARE(edit.maskedText(), expected);
    QCOMPARE(edit.maxLength(), MaskedDateEdit::kLength);
}

void TestDateEdit::pasting_data()
{
    QTest::addColumn<QString>("assigned");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("refused");
    QTest::newRow("whole date") << "" << 0 << "18/05/1965" << "18/05/1965" << 0;
    QTest::newRow("digits only") << "" << 0 << "18051965" << "18/05/1965" << 0;
    QTest::newRow("year at the caret") << "18/05/" << 6 << "1965" << "18/05/1965" << 0;
    QTest::newRow("cut at the end") << "" << 6 << "196512" << "  /  /1965" << 0;
    QTest::newRow("letters among digits dropped") << "" << 0 << "1a2/b3/2024" << "12/3 /2024" << 0;
    QTest::newRow("nothing fits") << "18/05/1965" << 0 << "abc" << "18/05/1965" << 1;
    QTest::newRow("other-script digits refused") << "18/05/1965" << 0 << QString::fromUtf8("١٢/٠٥/١٩٦٥")
                                                 << "18/05/1965" << 1;
}

void TestDateEdit::pasting()
{
    QFETCH(QString, assigned);
    QFETCH(int, cursor);
    QFETCH(QString, clip);
    QFETCH(QString, expected);
    QFETCH(int, refused);

    MaskedDateEdit edit;
    edit.setMaskedText(assigned);
    edit.setCursorPosition(cursor);
    QGuiApplication::clipboard()->setText(clip);
    QSignalSpy rejections(&edit, &QLineEdit::inputRejected);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.maskedText(), expected);
    QCOMPARE(int(rejections.count()), refused);
}

void TestDateEdit::refusalSaysWhatTheYearNeeds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    // A year written the short way: the message asks for its four digits.
    QTest::newRow("3/4/48") << "3/4/48" << "3 /4 /48  " << MaskedDateEdit::kShortYearText;
    QTest::newRow("03/04/48") << "030448" << "03/04/48  " << MaskedDateEdit::kShortYearText;
    QTest::newRow("year only, 48") << "//48" << "  /  /48  " << MaskedDateEdit::kShortYearText;
    // Any other unfinished year keeps the field's usual message.
    QTest::newRow("three digits") << "3/4/194" << "3 /4 /194 " << MaskedDateEdit::kInvalidEntryText;
    QTest::newRow("one digit") << "3/4/1" << "3 /4 /1   " << MaskedDateEdit::kInvalidEntryText;
    QTest::newRow("no year") << "3/4/" << "3 /4 /    " << MaskedDateEdit::kInvalidEntryText;
}

// Leaving the field with an unfinished year shows the error box; a year typed with two digits is told
// it needs four.
void TestDateEdit::refusalSaysWhatTheYearNeeds()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    form.date->setFocus(Qt::TabFocusReason);
    form.date->selectAll();
    QTest::keyClick(form.date, Qt::Key_Delete);
    form.date->setCursorPosition(0);
    QTest::keyClicks(form.date, typed);
    QCOMPARE(form.date->maskedText(), shown);

    BoxCloser closer;
    QTest::keyClick(form.date, Qt::Key_Tab);
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, message);
    QCOMPARE(form.window.focusWidget(), form.date);
    QCOMPARE(form.date->maskedText(), shown);
}

void TestDateEdit::yearOfBirthAlone_data()
{
    QTest::addColumn<QString>("typed");   // from the start of the empty field
    QTest::addColumn<int>("key");         // that leaves it
    QTest::addColumn<QString>("shown");   // maskedText() after
    QTest::addColumn<bool>("refused");
    QTest::newRow("1958, Tab") << "1958" << int(Qt::Key_Tab) << "  /  /1958" << false;
    QTest::newRow("1958, Enter") << "1958" << int(Qt::Key_Return) << "  /  /1958" << false;
    QTest::newRow("2000 (no month 00)") << "2000" << int(Qt::Key_Tab) << "  /  /2000" << false;
    // A day and a month: the year is still to type.
    QTest::newRow("1912 reads as 19/12") << "1912" << int(Qt::Key_Tab) << "19/12/    " << true;
    QTest::newRow("2011 reads as 20/11") << "2011" << int(Qt::Key_Tab) << "20/11/    " << true;
    // No year of birth.
    QTest::newRow("1758") << "1758" << int(Qt::Key_Tab) << "17/58/    " << true;
    QTest::newRow("three digits") << "195" << int(Qt::Key_Tab) << "19/5 /    " << true;
}

// A year of birth typed alone moves to the year's place as the field is left, and is entered; four
// digits that read as a day and a month, or as no year of birth, are refused as an incomplete year.
void TestDateEdit::yearOfBirthAlone()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    form.date->clearMask();
    form.date->setFocus(Qt::TabFocusReason);
    form.date->setCursorPosition(0);
    QSignalSpy entered(form.date, &MaskedDateEdit::dateEntered);
    type(form.date, typed);
    BoxCloser closer;
    QTest::keyClick(form.date, Qt::Key(key));
    QCOMPARE(form.date->maskedText(), shown);
    QCOMPARE(closer.seen.size(), refused ? 1 : 0);
    QCOMPARE(entered.count(), refused ? 0 : 1);
    if (!refused && key == Qt::Key_Tab)
        QCOMPARE(form.window.focusWidget(), form.after);
}

void TestDateEdit::leavingWithIncompleteYear_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
}

void TestDateEdit::leavingWithIncompleteYear()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    form.date->setFocus(Qt::TabFocusReason);
    form.date->setCursorPosition(8);
    QTest::keyClick(form.date, Qt::Key_Backspace); // "18/05/1_65"
    QCOMPARE(form.date->maskedText(), QStringLiteral("18/05/1 65"));

    BoxCloser closer;
    QTest::keyClick(form.date, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].title, QStringLiteral(" QUILBRAN 1.0"));
    QCOMPARE(closer.seen[0].text,
             QStringLiteral("Valeur d'entrée incorrecte. Utiliser Echap pour abandonner les modifications."));
    QCOMPARE(closer.seen[0].icon, QMessageBox::Critical);
    QCOMPARE(closer.seen[0].buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(form.window.focusWidget(), form.date);
    QCOMPARE(form.date->cursorPosition(), 7);
    QCOMPARE(form.date->maskedText(), QStringLiteral("18/05/1 65"));

    // Once the year is complete the field lets go.
    QTest::keyClick(form.date, Qt::Key_9);
    QTest::keyClick(form.date, Qt::Key_Tab);
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(form.window.focusWidget(), form.after);
    QCOMPARE(form.date->maskedText(), QStringLiteral("18/05/1965"));
}

void TestDateEdit::escapeRestoresContentAtFocus()
{
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    form.before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form.before, Qt::Key_Tab);
    QCOMPARE(form.window.focusWidget(), form.date);
    form.date->setCursorPosition(0);
    type(form.date, QStringLiteral("0101"));
    form.date->setCursorPosition(10);
    QTest::keyClick(form.date, Qt::Key_Backspace);
    QCOMPARE(form.date->maskedText(), QStringLiteral("01/01/196 "));

    BoxCloser closer;
    QTest::keyClick(form.date, Qt::Key_Tab);
    QCOMPARE(closer.seen.size(), 1);
    // The box took the activation and gave it back: Escape still returns to the content the field
    // had when the user tabbed into it.
    QTest::keyClick(form.date, Qt::Key_Escape);
    QCOMPARE(form.date->maskedText(), QStringLiteral("18/05/1965"));
    QTest::keyClick(form.date, Qt::Key_Tab);
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(form.window.focusWidget(), form.after);
}

void TestDateEdit::unchangedFieldIsNotChecked()
{
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    form.date->clearMask();
    BoxCloser closer;

    // An empty field the user passes through.
    form.date->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.date, Qt::Key_Tab);
    QCOMPARE(form.window.focusWidget(), form.after);

    // A digit typed and taken back again leaves the content as it was.
    form.date->setFocus(Qt::TabFocusReason);
    form.date->setCursorPosition(0);
    type(form.date, QStringLiteral("4"));
    QTest::keyClick(form.date, Qt::Key_Backspace);
    QTest::keyClick(form.date, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(form.window.focusWidget(), form.before);

    // A value given from code while the field has the focus is not the user's change either.
    form.date->setFocus(Qt::TabFocusReason);
    form.date->setMaskedText(QStringLiteral("1/2/19"));
    QTest::keyClick(form.date, Qt::Key_Tab);
    QCOMPARE(form.window.focusWidget(), form.after);
    QCOMPARE(closer.seen.size(), 0);
}

void TestDateEdit::clickOnControlTakingFocusIsRefused()
{
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    form.date->setFocus(Qt::TabFocusReason);
    form.date->setCursorPosition(6);
    QTest::keyClick(form.date, Qt::Key_Delete); // "18/05/_965"
    QSignalSpy toggled(form.radio, &QRadioButton::toggled);

    BoxCloser closer;
    QTest::mouseClick(form.radio, Qt::LeftButton, {}, QPoint(5, form.radio->height() / 2));
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, MaskedDateEdit::kInvalidEntryText);
    QCOMPARE(form.window.focusWidget(), form.date);
    QCOMPARE(form.date->cursorPosition(), 6);
    QVERIFY(!form.radio->isChecked());
    QCOMPARE(toggled.count(), 0);

    // Completed, the field lets the next click through.
    type(form.date, QStringLiteral("1"));
    QTest::mouseClick(form.radio, Qt::LeftButton, {}, QPoint(5, form.radio->height() / 2));
    QCOMPARE(closer.seen.size(), 1);
    QVERIFY(form.radio->isChecked());
    QCOMPARE(form.window.focusWidget(), form.radio);
}

void TestDateEdit::clickOnPictureDoesNotCheck()
{
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    form.date->setFocus(Qt::TabFocusReason);
    form.date->setCursorPosition(9);
    QTest::keyClick(form.date, Qt::Key_Delete);
    QSignalSpy clicked(form.picture, &ClickableImage::clicked);

    BoxCloser closer;
    QTest::mouseClick(form.picture, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(closer.seen.size(), 0);
    QCOMPARE(form.window.focusWidget(), form.date);
    QCOMPARE(form.date->maskedText(), QStringLiteral("18/05/196 "));
}

void TestDateEdit::dateEntered_data()
{
    // Steps, run in the field (which starts at 18/05/1965 with the focus, caret at 0): "type:DIGITS",
    // "clear" (select all, delete), "home", "tab", "backtab", "enter", "escape", "click:after",
    // "click:picture", "focus" (Tab back into the field from the control before it), "assign:TEXT".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("announced"); // the field's text at each dateEntered()

    QTest::newRow("changed, Tab") << QStringList{"type:0101", "tab"} << QStringList{"01/01/1965"};
    QTest::newRow("changed, Shift+Tab") << QStringList{"type:0101", "backtab"} << QStringList{"01/01/1965"};
    QTest::newRow("changed, click on a field") << QStringList{"type:0101", "click:after"} << QStringList{"01/01/1965"};
    QTest::newRow("changed, Enter") << QStringList{"type:0101", "enter"} << QStringList{"01/01/1965"};
    QTest::newRow("changed, Enter, then Tab") << QStringList{"type:0101", "enter", "tab"} << QStringList{"01/01/1965"};
    QTest::newRow("passed through") << QStringList{"tab", "focus", "backtab"} << QStringList{};
    QTest::newRow("changed and typed back") << QStringList{"type:0101", "home", "type:1805", "tab"} << QStringList{};
    QTest::newRow("Escape, then Tab") << QStringList{"type:0101", "escape", "tab"} << QStringList{};
    QTest::newRow("click on a picture keeps the date pending")
        << QStringList{"type:0101", "click:picture", "tab"} << QStringList{"01/01/1965"};
    QTest::newRow("year refused, then completed")
        << QStringList{"clear", "type:01011", "tab", "type:940", "tab"} << QStringList{"01/01/1940"};
    QTest::newRow("year only") << QStringList{"clear", "type://1940", "tab"} << QStringList{"  /  /1940"};
    QTest::newRow("emptied") << QStringList{"clear", "tab"} << QStringList{};
    QTest::newRow("assigned from code") << QStringList{"assign:1/2/1950", "tab"} << QStringList{};
    QTest::newRow("changed twice") << QStringList{"type:0101", "tab", "focus", "type:1805", "tab"}
                                  << QStringList{"01/01/1965", "18/05/1965"};
    QTest::newRow("entered again unchanged") << QStringList{"type:0101", "tab", "focus", "tab"}
                                            << QStringList{"01/01/1965"};
}

void TestDateEdit::dateEntered()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, announced);
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    form.before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form.before, Qt::Key_Tab);
    form.date->setCursorPosition(0);

    QStringList seen;
    connect(form.date, &MaskedDateEdit::dateEntered, form.date, [&] { seen << form.date->maskedText(); });
    BoxCloser closer;
    for (const QString &step : std::as_const(steps)) {
        const QString verb = step.section(u':', 0, 0);
        const QString arg = step.section(u':', 1);
        QWidget *focus = form.window.focusWidget();
        if (verb == QLatin1String("type")) {
            type(form.date, arg);
        } else if (verb == QLatin1String("clear")) {
            QTest::keyClick(form.date, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(form.date, Qt::Key_Delete);
        } else if (verb == QLatin1String("tab")) {
            QTest::keyClick(focus, Qt::Key_Tab);
        } else if (verb == QLatin1String("backtab")) {
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (verb == QLatin1String("enter")) {
            QTest::keyClick(form.date, Qt::Key_Return);
        } else if (verb == QLatin1String("home")) {
            QTest::keyClick(form.date, Qt::Key_Home);
        } else if (verb == QLatin1String("escape")) {
            QTest::keyClick(form.date, Qt::Key_Escape);
        } else if (verb == QLatin1String("click")) {
            QTest::mouseClick(arg == QLatin1String("after") ? static_cast<QWidget *>(form.after) : form.picture,
                              Qt::LeftButton);
        } else if (verb == QLatin1String("focus")) {
            form.before->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(form.before, Qt::Key_Tab);
            form.date->setCursorPosition(0);
        } else if (verb == QLatin1String("assign")) {
            form.date->setMaskedText(arg);
        } else {
            QFAIL(qPrintable(step));
        }
        // A box that came up took the activation; the window system gives it back.
        if (!form.window.isActiveWindow())
            QVERIFY(QTest::qWaitForWindowActive(&form.window));
    }
    QCOMPARE(seen, announced);
}

void TestDateEdit::displayOnly()
{
    Form form;
    form.date->setDisplayOnly(true);
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    QVERIFY(form.date->isReadOnly());
    QCOMPARE(form.date->cursor().shape(), Qt::ArrowCursor);

    // Typing, deleting and pasting change nothing.
    form.date->setFocus(Qt::TabFocusReason);
    QGuiApplication::clipboard()->setText(QStringLiteral("01/01/2000"));
    type(form.date, QStringLiteral("12"));
    QTest::keyClick(form.date, Qt::Key_Backspace);
    QTest::keyClick(form.date, Qt::Key_Delete);
    QTest::keyClick(form.date, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form.date->maskedText(), QStringLiteral("18/05/1965"));

    // Reached with Tab.
    form.before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form.before, Qt::Key_Tab);
    QCOMPARE(form.window.focusWidget(), form.date);

    // A left press leaves the focus where it was and starts a drag with the field as its source. Where
    // the platform runs the drag in a loop of its own, the release ends it.
    form.after->setFocus(Qt::OtherFocusReason);
    const int caret = form.date->cursorPosition();
    QTimer release;
    release.setSingleShot(true);
    connect(&release, &QTimer::timeout, form.date, [&] { QTest::mouseRelease(form.date, Qt::LeftButton); });
    release.start(0);
    QTest::mousePress(form.date, Qt::LeftButton, {}, QPoint(40, 9));
    QCOMPARE(form.window.focusWidget(), form.after);
    QCOMPARE(form.date->cursorPosition(), caret);
    const QPointer<QDrag> drag = form.date->findChild<QDrag *>();
    QVERIFY(drag);
    QCOMPARE(drag->source(), form.date);
    QVERIFY(drag->mimeData()->hasFormat(MaskedDateEdit::kDragMimeType));

    // No field of the program takes that drop.
    for (QWidget *target : std::initializer_list<QWidget *>{form.before, form.after, form.date}) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, drag->mimeData(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(!enter.isAccepted());
    }
    QTest::mouseRelease(form.date, Qt::LeftButton);
    QCOMPARE(form.date->maskedText(), QStringLiteral("18/05/1965"));
}

void TestDateEdit::shortDateText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("fitted");
    const QDate december(2026, 12, 20), march(2024, 3, 5);
    QTest::newRow("French") << "fr_FR" << december << "20/12/2026" << "20/12/2026";
    QTest::newRow("French, leading zeros") << "fr_FR" << march << "05/03/2024" << "05/03/2024";
    // Month-first and two-digit-year formats are not made to fit: day, month, year in full.
    QTest::newRow("English US") << "en_US" << december << "20/12/2026" << "20/12/2026";
    QTest::newRow("English US, not month first") << "en_US" << march << "05/03/2024" << "05/03/2024";
    QTest::newRow("German") << "de_DE" << december << "20/12/2026" << "20/12/2026";
    QTest::newRow("Canadian French, year first") << "fr_CA" << march << "05/03/2024" << "05/03/2024";
    // Day/month/year with direction marks and Arabic-Indic digits: the format's short parts, ASCII digits.
    QTest::newRow("Arabic (Egypt)") << "ar_EG" << march << "5/3/2024" << " 5/ 3/2024";
}

void TestDateEdit::shortDateText()
{
    QFETCH(QString, locale);
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QFETCH(QString, fitted);
    const QString text = MaskedDateEdit::shortDateText(date, QLocale(locale));
    QCOMPARE(text, expected);
    MaskedDateEdit edit;
    edit.setMaskedText(text);
    QCOMPARE(edit.maskedText(), fitted);
    QVERIFY(edit.isYearComplete());
}

void TestDateEdit::upperCase_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    QTest::newRow("typed") << "" << 0 << "hemorragie" << "" << "HEMORRAGIE" << 10;
    QTest::newRow("accents typed") << "" << 0 << QString::fromUtf8("éloïse") << ""
                                   << QString::fromUtf8("ÉLOÏSE") << 6;
    QTest::newRow("sharp s typed at the end") << "STRA" << 4 << QString::fromUtf8("ße") << ""
                                              << "STRASSE" << 7;
    QTest::newRow("sharp s typed in the middle") << "AB" << 1 << QString::fromUtf8("ß") << "" << "ASSB" << 3;
    QTest::newRow("pasted") << "" << 0 << "" << "dupont" << "DUPONT" << 6;
    QTest::newRow("pasted in the middle with sharp s") << "AZ" << 1 << "" << QString::fromUtf8("ßt")
                                                       << "ASSTZ" << 4;
    QTest::newRow("digits and signs kept") << "" << 0 << "o'neil-2" << "" << "O'NEIL-2" << 8;
}

void TestDateEdit::upperCase()
{
    QFETCH(QString, initial);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    QFETCH(int, caret);

    FlatEdit upper;
    upper.setCharCase(FlatEdit::CharCase::Upper);
    FlatEdit asTyped;
    for (FlatEdit *edit : {&upper, &asTyped}) {
        edit->setText(initial);
        edit->setCursorPosition(cursor);
        type(edit, typed);
        if (!pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        }
    }
    QCOMPARE(upper.text(), expected);
    QCOMPARE(upper.cursorPosition(), caret);
    QCOMPARE(asTyped.text(), initial.left(cursor) + typed + pasted + initial.mid(cursor));
}

void TestDateEdit::upperCaseKeepsUndo()
{
    FlatEdit edit;
    edit.setCharCase(FlatEdit::CharCase::Upper);
    edit.setText(QStringLiteral("X"));
    edit.setCursorPosition(1);
    type(&edit, QStringLiteral("ab"));
    QCOMPARE(edit.text(), QStringLiteral("XAB"));
    QVERIFY(edit.isModified());
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("X"));
}

void TestDateEdit::namesOfAnyKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored"); // what the field keeps, before capitals
    const auto same = [](const QString &name) { QTest::newRow(qPrintable(name.left(20))) << name << name; };
    QTest::newRow("very long") << QString(20000, u'a') + QStringLiteral("z") << QString(20000, u'a') + QStringLiteral("z");
    same(QString::fromUtf8("عبد الرحمن"));
    same(QString::fromUtf8("כהן Levi"));
    same(QString::fromUtf8("Jean 👨‍👩‍👧 🇫🇷 ✌🏽"));
    same(QString::fromUtf8("Ame\u0301lie Zoe\u0308"));
    // A name stays on one line: breaks and tabs become spaces, other control characters go, and so
    // do the invisible format characters (direction marks and overrides, zero-width space, word
    // joiner, byte order mark); the joiners that build emoji and letters stay.
    QTest::newRow("control and format characters")
        << QString::fromUtf8("a\tb\u200Fc\u202Ed") + QChar(0) + QStringLiteral("e\r\nf\ng\x7f")
        << QString::fromUtf8("a bcde f g");
    QTest::newRow("bidirectional controls and invisible characters")
        << QString::fromUtf8("\u202Eerreip\u202C \u2066naej\u2069\u200B\u2060\uFEFF\u200E\u061C x\u200Dy\u200Cz")
        << QString::fromUtf8("erreip naej x\u200Dy\u200Cz");
}

void TestDateEdit::namesOfAnyKind()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QWidget window;
    auto *upper = new FlatEdit(&window);
    upper->setCharCase(FlatEdit::CharCase::Upper);
    auto *asTyped = new FlatEdit(&window);
    upper->setGeometry(0, 0, 105, 19);
    asTyped->setGeometry(0, 24, 105, 19);
    window.resize(110, 50);
    window.show();
    for (FlatEdit *edit : {upper, asTyped}) {
        edit->setText(name);
        QCOMPARE(edit->text(), edit == upper ? stored.toUpper() : stored);
        edit->setFocus();
        edit->end(false);
        type(edit, QStringLiteral("x"));
        edit->home(false);
        type(edit, QString::fromUtf8("é"));
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
        QVERIFY(!edit->grab().isNull());
        edit->selectAll();
        QVERIFY(!edit->grab().isNull());
    }
    QVERIFY(upper->text().startsWith(QString::fromUtf8("É")));
    QVERIFY(upper->text().endsWith(u'X'));
    QVERIFY(asTyped->text().startsWith(QString::fromUtf8("é")));
    QVERIFY(asTyped->text().endsWith(u'x'));
}

QTEST_MAIN(TestDateEdit)
#include "tst_dateedit.moc"
