#include "base/authors.h"
#include "widgets/application.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace Quilbran;

// An error that an event handler lets escape is reported in a box captioned with the application
// title, with the error icon, OK and the error's text, and the program goes on with the next event.

namespace {

class Faulty : public QObject
{
public:
    int handled = 0;
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("Division par zéro");
        if (event->type() == QEvent::Type(QEvent::User + 1)) {
            ++handled;
            return true;
        }
        return QObject::event(event);
    }
};

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT
private slots:
    void escapedErrorIsReportedAndTheProgramGoesOn();
};

void TestApplication::escapedErrorIsReportedAndTheProgramGoesOn()
{
    Application::setTitle(kApplicationTitle);
    Faulty target;
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    // Answers the box once it is up.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.stop();
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        box->buttons().first()->click();
    });
    answer.start();
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 1)));
    QTRY_COMPARE(target.handled, 1);
    QCOMPARE(caption, QStringLiteral(" QUILBRAN 1.0"));
    QCOMPARE(text, QString::fromUtf8("Division par zéro"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
}

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
