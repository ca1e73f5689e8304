#include "app/windows.h"
#include "platform/flatedit.h"
#include "platform/maskeddateedit.h"
#include "report/printcommand.h"
#include "ui/main/programme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

// Prints each of the five reports through a real print scheduler (the private one scripts/test
// starts, reached through CUPS_SERVER) and reads back the document the queue kept.
class TestPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void print_data();
    void print();
    void refusedJobSaysWhy();

private:
    QStringList printAnswering();
    void waitForNewJob(const QStringList &before, QString &found);
    static QString run(const QString &program, const QStringList &args);

    QDir m_kept;
    QString m_queue;
};

namespace {

// Answers the confirmation with "Oui" and any other box with its button, keeping their texts.
class ModalDriver : public QObject
{
public:
    ModalDriver()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (box->objectName() == QLatin1String("ConfirmationBox")) {
                box->findChild<QAbstractButton *>(QStringLiteral("ButtonOui"))->click();
            } else {
                messages << box->text();
                box->buttons().first()->click();
            }
        });
        m_timer.start(0);
    }
    QStringList messages;

private:
    QTimer m_timer;
};


// Shows `page` and runs its evaluation handler, as the page commands do.
void showSheet(int page)
{
    programform->Notebook1->setCurrentIndex(page);
    programform->evaluatePage(page);
}

} // namespace

QString TestPrint::run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

void TestPrint::initTestCase()
{
    const QString kept = qEnvironmentVariable("QUILBRAN_CUPS_KEPT");
    m_queue = qEnvironmentVariable("QUILBRAN_CUPS_QUEUE");
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || kept.isEmpty() || m_queue.isEmpty())
        QSKIP("the private print scheduler is not running (scripts/test starts it)");
    m_kept.setPath(kept);
    QVERIFY(m_kept.exists());
    QCOMPARE(QPrinterInfo::defaultPrinterName(), m_queue);
    run(QStringLiteral("cupsenable"), {m_queue});
    run(QStringLiteral("cupsaccept"), {m_queue});

    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    createWindows();
    programform->show();
    programform->EditNOM->setText(QStringLiteral("DURAND"));
    programform->EditPRENOM->setText(QStringLiteral("Paul"));
    programform->EditNAISSANCE->setMaskedText(QStringLiteral("07/02/1938"));
    programform->EditEXAMEN->setMaskedText(QStringLiteral("15/06/2026"));
}

void TestPrint::cleanupTestCase()
{
    destroyWindows();
}

QStringList TestPrint::printAnswering()
{
    ModalDriver driver;
    programform->Image11Click(programform);
    return driver.messages;
}

void TestPrint::waitForNewJob(const QStringList &before, QString &found)
{
    found.clear();
    auto newJob = [&] {
        for (const QString &name : m_kept.entryList({QStringLiteral("job-*.pdf")}, QDir::Files)) {
            if (!before.contains(name)) {
                found = m_kept.filePath(name);
                return true;
            }
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(newJob(), 30000);
}

void TestPrint::print_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("rows");  // "caption|value" as the page must show them side by side

    QTest::newRow("HAS-BLED") << 0
                              << QStringList{"Score HAS BLED|2", "Hypertension artérielle|1",
                                             "Dysfonction rénale|0", "Prise de boissons alcoolisées|1",
                                             "Prise d' anntiagrégants ou d' antiinflammatoires|0"};
    QTest::newRow("HEMORR2HAGES") << 1
                                  << QStringList{"Score HEMORR2HAGES|2", "Prise de boissons alcoolisées|1",
                                                 "Anémie|1", "Facteurs génétiques|0",
                                                 "Accident vasculaire cérébral|0"};
    QTest::newRow("Shireman") << 2
                              << QStringList{"Score de SHIREMAN|1,29",
                                             "Alcool ou antiinflammatoires non stéroïdiens|0,71",
                                             "Antécédents hémorragiques|0,58", "Diabète sucré|0"};
    QTest::newRow("Ducrocq") << 3
                             << QStringList{"Score de DUCROCQ|4", "Hypertension artérielle|2",
                                            "Acide acétylsalicylique|1", "Antivitamines K|0"};
    QTest::newRow("Beyth") << 4
                           << QStringList{"Score de BEYTH|2", "Antécédents de saignement gastro intestinal|1",
                                          "Créatinine sérique supérieure à 133 µmol/l|1", "Diabète sucré|0"};
}

void TestPrint::print()
{
    QFETCH(int, page);
    QFETCH(QStringList, rows);

    showSheet(page);
    const QStringList before = m_kept.entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
    QCOMPARE(printAnswering(), QStringList());
    QString pdf;
    waitForNewJob(before, pdf);
    QVERIFY(!pdf.isEmpty());

    // The job's name on the spooler, as the queue's device received it.
    QFile title(pdf.chopped(4) + QStringLiteral(".title"));
    QVERIFY(title.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(title.readAll()).chopped(1), QStringLiteral(" Aperçu avant impression"));

    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+1$"),
                                              QRegularExpression::MultilineOption)), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)$"),
                                              QRegularExpression::MultilineOption)), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Title:\\s+Aperçu avant impression$"),
                                              QRegularExpression::MultilineOption)), qPrintable(info));

    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    auto besideEachOther = [&](const QString &caption, const QString &value) {
        const QRegularExpression line(QStringLiteral("^\\s*%1\\s+%2\\s*$")
                                          .arg(QRegularExpression::escape(caption), QRegularExpression::escape(value)),
                                      QRegularExpression::MultilineOption);
        return text.contains(line);
    };
    QStringList expected = rows;
    expected << QStringLiteral("Nom|DURAND") << QStringLiteral("Prénom|Paul")
             << QStringLiteral("Date de naissance|07/02/1938") << QStringLiteral("Date de l' examen|15/06/2026");
    for (const QString &row : std::as_const(expected)) {
        const QStringList parts = row.split(QLatin1Char('|'));
        QVERIFY2(besideEachOther(parts.at(0), parts.at(1)), qPrintable(row + QStringLiteral("\n") + text));
    }
    QVERIFY2(text.contains(QStringLiteral("RISQUE")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Version 1.0")), qPrintable(text));
    // No placeholder reaches paper.
    QVERIFY2(!text.contains(QStringLiteral("QRLabel")), qPrintable(text));
    QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("\\bNom\\s+Nom\\b"))), qPrintable(text));
}

void TestPrint::refusedJobSaysWhy()
{
    run(QStringLiteral("cupsreject"), {m_queue});
    auto accept = qScopeGuard([this] { run(QStringLiteral("cupsaccept"), {m_queue}); });
    showSheet(0);
    const QStringList before = m_kept.entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
    const QStringList messages = printAnswering();
    accept.dismiss();
    run(QStringLiteral("cupsaccept"), {m_queue});
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(QStringLiteral("La fiche n'a pas été imprimée sur « %1 »").arg(m_queue)),
             qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(QStringLiteral("refusé")), qPrintable(messages.first()));

    // Accepting again, the next print goes through.
    QCOMPARE(printAnswering(), QStringList());
    QString pdf;
    waitForNewJob(before, pdf);
    QVERIFY(!pdf.isEmpty());
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
