#include "base/authors.h"
#include "widgets/application.h"
#include "widgets/clickableimage.h"
#include "widgets/flatedit.h"
#include "base/fonts.h"
#include "widgets/maskeddateedit.h"
#include "ui/main/scoresheet.h"
#include "ui/main/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Quilbran;

namespace {

// Closes every message box that comes up and counts them.
class BoxCloser : public QObject
{
public:
    QStringList texts;
    BoxCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->buttons().first()->click();
            }
        });
        m_timer.start(0);
    }

private:
    QTimer m_timer;
};

// The first row of the picture with light (caption) ink in it.
int firstInkRow(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 160)
                return y;
    return -1;
}

bool isDark(QRgb pixel)
{
    return qRed(pixel) < 90 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

} // namespace

// The identification fields of the main window as the user meets them.
class TestIdentification : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstContent_data();
    void firstContent();
    void look_data();
    void look();
    void nameFields();
    void examinationDateIsADisplay();
    void commandPictureDoesNotCheckBirthDate();
    void scoreAnswerWaitsForBirthDate();
    void examinationCaptionStaysPut();

private:
    void showWindow();
    std::unique_ptr<MainWindow> m_form;
};

void TestIdentification::initTestCase()
{
    Application::setTitle(kApplicationTitle);
}

void TestIdentification::init()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestIdentification::cleanup()
{
    m_form.reset();
}

void TestIdentification::showWindow()
{
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestIdentification::firstContent_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("French") << "fr_FR";
    QTest::newRow("English US") << "en_US";
    QTest::newRow("German") << "de_DE";
}

void TestIdentification::firstContent()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    const QDate before = QDate::currentDate();
    MainWindow form;
    const QDate after = QDate::currentDate();
    QCOMPARE(form.surnameEdit()->text(), QStringLiteral("HEMORRAGIE"));
    QCOMPARE(form.firstNameEdit()->text(), QStringLiteral("Jean Pierre"));
    QCOMPARE(form.birthDateEdit()->maskedText(), QStringLiteral("18/05/1965"));
    // Whatever the user's short-date format, the examination date fills the mask as day, month, year.
    const QString examination = form.examinationDateEdit()->maskedText();
    QVERIFY2(examination == before.toString(QStringLiteral("dd/MM/yyyy"))
                 || examination == after.toString(QStringLiteral("dd/MM/yyyy")),
             qPrintable(examination));
}

void TestIdentification::look_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("EditNOM") << "EditNOM" << QRect(272, 19, 105, 19);
    QTest::newRow("EditPRENOM") << "EditPRENOM" << QRect(272, 43, 105, 19);
    QTest::newRow("EditNAISSANCE") << "EditNAISSANCE" << QRect(640, 19, 105, 19);
    QTest::newRow("EditEXAMEN") << "EditEXAMEN" << QRect(640, 43, 105, 19);
}

void TestIdentification::look()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    showWindow();
    auto *edit = m_form->findChild<FlatEdit *>(name);
    QVERIFY(edit);
    QCOMPARE(edit->geometry(), geometry);
    QCOMPARE(edit->font().pixelSize(), 11);
    QCOMPARE(edit->font(), Fonts::msSansSerif());

    for (bool focused : {false, true}) {
        if (focused)
            edit->setFocus(Qt::OtherFocusReason);
        const QImage image = edit->grab().toImage();
        QCOMPARE(image.size(), geometry.size());
        const QRgb frame = qRgb(174, 0, 0);
        for (const QPoint p : {QPoint(0, 0), QPoint(104, 0), QPoint(0, 18), QPoint(104, 18), QPoint(52, 0),
                               QPoint(52, 18), QPoint(0, 9), QPoint(104, 9)})
            QCOMPARE(image.pixel(p), frame);
        // White ground right of the text, black text at its start.
        for (int y = 2; y <= 16; ++y)
            QCOMPARE(image.pixel(101, y), qRgb(255, 255, 255));
        bool text = false;
        for (int x = 2; x < 40 && !text; ++x)
            for (int y = 2; y <= 16 && !text; ++y)
                text = isDark(image.pixel(x, y));
        QVERIFY(text);
    }
}

void TestIdentification::nameFields()
{
    showWindow();
    m_form->surnameEdit()->setFocus(Qt::MouseFocusReason);
    m_form->surnameEdit()->end(false);
    QTest::keyClicks(m_form->surnameEdit(), QStringLiteral(" dupont"));
    QCOMPARE(m_form->surnameEdit()->text(), QStringLiteral("HEMORRAGIE DUPONT"));
    m_form->firstNameEdit()->setFocus(Qt::MouseFocusReason);
    m_form->firstNameEdit()->end(false);
    QTest::keyClicks(m_form->firstNameEdit(), QStringLiteral("-marie"));
    QCOMPARE(m_form->firstNameEdit()->text(), QStringLiteral("Jean Pierre-marie"));
}

void TestIdentification::examinationDateIsADisplay()
{
    showWindow();
    MaskedDateEdit *examen = m_form->examinationDateEdit();
    const QString today = examen->maskedText();
    QVERIFY(examen->isReadOnly());
    QCOMPARE(examen->cursor().shape(), Qt::ArrowCursor);

    // Reached with Tab from the date of birth; typing there changes nothing.
    m_form->birthDateEdit()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(m_form->birthDateEdit(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), examen);
    QTest::keyClicks(examen, QStringLiteral("01"));
    QTest::keyClick(examen, Qt::Key_Delete);
    QCOMPARE(examen->maskedText(), today);

    // A left press starts a drag and leaves the focus in the surname.
    m_form->surnameEdit()->setFocus(Qt::OtherFocusReason);
    QTimer release;
    release.setSingleShot(true);
    connect(&release, &QTimer::timeout, examen, [examen] { QTest::mouseRelease(examen, Qt::LeftButton); });
    release.start(0);
    QTest::mousePress(examen, Qt::LeftButton, {}, QPoint(30, 9));
    QVERIFY(examen->findChild<QDrag *>());
    QCOMPARE(QApplication::focusWidget(), m_form->surnameEdit());
    QTest::mouseRelease(examen, Qt::LeftButton);
    QCOMPARE(examen->maskedText(), today);
}

void TestIdentification::commandPictureDoesNotCheckBirthDate()
{
    showWindow();
    m_form->birthDateEdit()->setFocus(Qt::TabFocusReason);
    m_form->birthDateEdit()->setCursorPosition(9);
    QTest::keyClick(m_form->birthDateEdit(), Qt::Key_Delete);
    QCOMPARE(m_form->birthDateEdit()->maskedText(), QStringLiteral("18/05/196 "));

    // "Nouveau" runs at once, the half-typed date is not checked, and the new empty date is not
    // checked either when the focus goes to the surname.
    BoxCloser closer;
    auto *nouveau = m_form->commandPicture(Command::New);
    QVERIFY(nouveau);
    QTest::mouseClick(nouveau, Qt::LeftButton, {}, QPoint(24, 24));
    QCOMPARE(closer.texts, QStringList());
    QCOMPARE(m_form->birthDateEdit()->maskedText(), QStringLiteral("  /  /    "));
    QCOMPARE(m_form->surnameEdit()->text(), QString());
    QCOMPARE(QApplication::focusWidget(), m_form->surnameEdit());
}

void TestIdentification::scoreAnswerWaitsForBirthDate()
{
    showWindow();
    QRadioButton *answer = nullptr;
    for (QRadioButton *button : m_form->sheet(0)->findChildren<QRadioButton *>()) {
        if (!button->isChecked() && button->isVisible()) {
            answer = button;
            break;
        }
    }
    QVERIFY(answer);
    const int total = m_form->sheet(0)->sum();

    m_form->birthDateEdit()->setFocus(Qt::TabFocusReason);
    m_form->birthDateEdit()->setCursorPosition(6);
    QTest::keyClicks(m_form->birthDateEdit(), QStringLiteral("2"));
    QTest::keyClick(m_form->birthDateEdit(), Qt::Key_Delete);
    QCOMPARE(m_form->birthDateEdit()->maskedText(), QStringLiteral("18/05/2 65"));

    BoxCloser closer;
    QTest::mouseClick(answer, Qt::LeftButton, {}, QPoint(4, answer->height() / 2));
    QCOMPARE(closer.texts, QStringList{MaskedDateEdit::kInvalidEntryText});
    QVERIFY(!answer->isChecked());
    QCOMPARE(m_form->sheet(0)->sum(), total);
    QCOMPARE(m_form->focusWidget(), m_form->birthDateEdit());
    QCOMPARE(m_form->birthDateEdit()->cursorPosition(), 7);

    QTest::keyClick(m_form->birthDateEdit(), Qt::Key_Escape);
    QCOMPARE(m_form->birthDateEdit()->maskedText(), QStringLiteral("18/05/1965"));
    QTest::mouseClick(answer, Qt::LeftButton, {}, QPoint(4, answer->height() / 2));
    QCOMPARE(closer.texts.size(), 1);
    QVERIFY(answer->isChecked());
}

// "Date de l' examen" has the focus when the window is first shown. Taking it, at the window's first
// activation, must not move the caption: it stays level with "Prénom", whatever has the focus.
void TestIdentification::examinationCaptionStaysPut()
{
    m_form = std::make_unique<MainWindow>();
    QLabel *caption = m_form->examinationCaption();
    auto *prenom = m_form->findChild<QLabel *>(QStringLiteral("Label39"));
    QVERIFY(prenom);
    QCOMPARE(caption->geometry().top(), prenom->geometry().top());
    const QImage before = caption->grab().toImage();
    const int level = firstInkRow(prenom->grab().toImage());
    QCOMPARE(firstInkRow(before), level);

    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QVERIFY(caption->hasFocus());
    QCOMPARE(firstInkRow(caption->grab().toImage()), level);
    QVERIFY(caption->grab().toImage() == before);

    // Focus away and back.
    m_form->surnameEdit()->setFocus(Qt::TabFocusReason);
    caption->setFocus(Qt::OtherFocusReason);
    QVERIFY(caption->grab().toImage() == before);
}

QTEST_MAIN(TestIdentification)
#include "tst_identification.moc"
