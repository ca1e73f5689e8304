/*
 * Drives the lab import and its dialog through real Qt widgets, clipboard and events, and compares
 * what they show and hand over with fixture reports. Free helpers turn a fixture name into a
 * parsed report and read the dialog back by object names such as value_0 or question_1, so those
 * names are a contract with the dialog. Tests that build the dialog themselves drive it directly.
 * Tests that go through the import face modal windows which block the caller, so a polling timer
 * must already be running to answer them from inside the nested event loop. Texts are compared in
 * French, exactly as displayed.
 */
#include "ui/main/labimport.h"
#include "ui/main/labimportdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <functional>

using namespace Quilbran;

// "Résultats de laboratoire" over the invented lab reports of tests/fixtures/labs, and the import
// that opens it from the clipboard, a file or a drop. The dialog must show each value the reader took
// in the field's unit with its printed text and date, list every line the reader refused, take
// nothing from another patient's report until the physician confirms, and take a question only
// through the conversion chosen. Refused inputs must end in a message, never in a read.
class TestLabImport : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name through the meta-object: a slot ending in _data fills the
    // rows, and its namesake then runs once per row. Renaming one of a pair without the other
    // leaves the test without its rows, and QFETCH then fails.
    void shown_data();
    void shown();
    void otherPatient_data();
    void otherPatient();
    void questionAnswered_data();
    void questionAnswered();
    void answerReplacesValue();
    void keyboard_data();
    void keyboard();
    void refused_data();
    void refused();
    void clipboardAndDrop();
    void picture();
};

// Both types travel through QVariant as test columns, which needs them known to the meta-type
// system. The macro has to stand outside any namespace and before the first addColumn or QFETCH
// that uses the type.
Q_DECLARE_METATYPE(LabPatient)
Q_DECLARE_METATYPE(Quantity)

namespace {

// Fixed so that the age of a sample does not depend on the day the tests run. Three months after
// 02/10/2026 is 02/01/2027, before this date, so paste-03 is marked as old; three months after
// 14/11/2026 is 14/02/2027, so paste-01 is not.
const QDate kExamination(2027, 1, 20);

// The lookup tries several places around the test program and its source, and gives an empty
// string when nothing is found. An empty name then fails to open in fixtureText().
QString fixture(const QString &name)
{
    return QFINDTESTDATA(QStringLiteral("fixtures/labs/") + name);
}

// Decodes as UTF-8, which suits the pasted texts. The HPRIM fixtures in other encodings must not
// come through here: reportOf() passes their path on, so that the reader meets the raw bytes.
QString fixtureText(const QString &name)
{
    QFile file(fixture(name));
    // QVERIFY returns without a value and so cannot be used in a function returning a string. A
    // missing fixture ends the whole run instead of giving an empty text that would look like a
    // reader failure.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// A fixture as the import reads it: a pasted report through the clipboard's text, an HPRIM file
// from the disk.
LabReport reportOf(const QString &name)
{
    // The name's prefix alone picks the reader, so a new pasted fixture has to start with "paste-"
    // or it is read as a file. Both readers get the same examination date.
    return name.startsWith(QLatin1String("paste-")) ? readPastedLabText(fixtureText(name), kExamination)
                                                    : readLabFile(fixture(name), kExamination);
}

// Takes the date in the order it is written in French, day first, while BirthDate is filled year
// first. Swapping the arguments at a call would compile without a word, all three being int.
LabPatient patient(const QString &surname, const QString &firstName, int day, int month, int year)
{
    return {surname, firstName, Age::BirthDate{year, month, day}};
}

// Collects the texts in dialog order by asking for value_0, value_1 and so on until a name is
// missing. The numbering must have no gap: with value_0 and value_2 alone, only the first text
// would come back.
QStringList valueTexts(const LabImportDialog &dialog)
{
    QStringList texts;
    for (int i = 0;; ++i) {
        auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("value_%1").arg(i));
        if (!box)
            return texts;
        texts << box->text();
    }
}

QStringList listed(const LabImportDialog &dialog)
{
    QStringList texts;
    // A dialog without the list and a dialog with an empty list both give an empty result, so
    // shown() can compare the size with the refused lines in either case.
    if (auto *list = dialog.findChild<QListWidget *>(QStringLiteral("unreadLines")))
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
    return texts;
}

// Hands every modal window that opens to `answer`, once each.
class ModalAnswerer
{
public:
    // A modal window opened with exec() does not return to the test until it is closed, but its
    // nested event loop still runs timers. Polling from a timer is therefore what lets the test
    // act on a window while the call that opened it is still waiting. The lambda holds this
    // object's address, so the object must stay where it was built.
    explicit ModalAnswerer(std::function<void(QWidget *)> answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // The timer keeps ticking while a window is open, so the last one seen is remembered
            // to avoid answering it twice.
            if (modal && modal != m_last) {
                // Set before the answer runs: if the answer itself spins an event loop, the next
                // tick finds the window already noted.
                m_last = modal;
                ++m_count;
                m_answer(modal);
            }
        });
        m_timer.start(5);
    }
    int count() const { return m_count; }

private:
    std::function<void(QWidget *)> m_answer;
    QTimer m_timer;
    // A QPointer goes null when its window is destroyed. A later window that happens to get the
    // same address is therefore still taken as a new one, which a plain pointer would miss.
    QPointer<QWidget> m_last;
    int m_count = 0;
};

// Boxes' texts, each box closed; a lab dialog accepted (its take button clicked).
struct Answers
{
    QStringList boxes;
    QStringList dialogs; // the value lines each dialog showed
    // Overwritten by each lab dialog, so it tells of the latest one only.
    bool takeEnabled = false;
    // Declared last so that the lists and the flag exist before the timer starts, and are
    // destroyed after it. The lambda captures the enclosing object, which has to stay in place for
    // as long as it lives.
    ModalAnswerer answerer{[this](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->text();
            // Clicking a button ends the box's event loop, which gives control back to the import
            // call that opened it. The text is stored first, while the box surely exists.
            box->buttons().first()->click();
        } else if (auto *dialog = qobject_cast<LabImportDialog *>(modal)) {
            dialogs << valueTexts(*dialog).join(QLatin1Char('\n'));
            auto *take = dialog->findChild<QPushButton *>(QStringLiteral("takeButton"));
            // A disabled button ignores click(), so the dialog would stay open and the test would
            // hang. Hence the rejection below, which closes it with nothing taken.
            takeEnabled = take->isEnabled();
            if (takeEnabled)
                take->click();
            else
                dialog->reject();
        }
    }};
};

// A drag entering `widget` and dropped there; true when both were accepted.
bool dropOn(QWidget *widget, const QMimeData &data)
{
    // The events are built by hand and sent straight to the widget, with no real drag by the
    // window system. sendEvent() returns once they are handled, so acceptance can be read at once.
    // The events only point to the mime data, which the caller keeps alive.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

} // namespace

void TestLabImport::shown_data()
{
    // The rows give plain literals for this column; Qt Test turns them into QString from UTF-8, so
    // accented letters come through in expected texts too.
    QTest::addColumn<QString>("file");
    QTest::addColumn<LabPatient>("onScreen");
    QTest::addColumn<QStringList>("values");

    // Liver values are shown as a multiple of the upper normal limit, to two decimals at most: 74
    // / 35 = 2.114 gives 2,11 and 88 / 104 = 0.846 gives 0,85. Haemoglobin goes from g/dL to g/l,
    // 11,9 × 10 = 119, with the printed figure kept in the brackets.
    QTest::newRow("paste-01 dotted leaders, mg/L and its « soit » line")
        << "paste-01-points-conducteurs.txt" << patient(QStringLiteral("BRASSAC"), QStringLiteral("Hélène"), 12, 6, 1944)
        << QStringList{
               QStringLiteral("Créatinine 92 µmol/l (lu : « 92 µmol/L ») le 14/11/2026"),
               QStringLiteral("DFG estimé (CKD-EPI) 50 ml/min/1,73 m² (lu : « 50 mL/min/1,73m² ») le 14/11/2026"),
               QStringLiteral("Clairance de la créatinine (Cockcroft-Gault) 40 ml/min (lu : « 40 mL/min ») le 14/11/2026"),
               QStringLiteral("Hémoglobine 119 g/l (lu : « 11,9 g/dL ») le 14/11/2026"),
               QStringLiteral("Hématocrite 36,2 % (lu : « 36,2 % ») le 14/11/2026"),
               QStringLiteral("Plaquettes 231 G/l (lu : « 231 G/L ») le 14/11/2026"),
               QStringLiteral("INR 2,6 (lu : « 2,6 ») le 14/11/2026"),
               QStringLiteral("ASAT 0,8 × N (lu : « 28 UI/L », normale jusqu'à 35) le 14/11/2026"),
               QStringLiteral("ALAT 2,11 × N (lu : « 74 UI/L », normale jusqu'à 35) le 14/11/2026"),
               QStringLiteral("Bilirubine totale 0,71 × N (lu : « 15 µmol/L », normale jusqu'à 21) le 14/11/2026"),
               QStringLiteral("Phosphatases alcalines 0,85 × N (lu : « 88 UI/L », normale jusqu'à 104) le 14/11/2026"),
           };
    // Covers three more changes of scale: a haematocrit of 0,41 L/L becomes 41 %, platelets of 212
    // 000 /mm3 become 212 G/l, and ASAT of 31 against a limit of 40 is 0.775, shown as 0,78. Only
    // the current result's date appears in the expected lines.
    QTest::newRow("paste-02 portal table with previous results")
        << "paste-02-colonnes-tab.txt" << patient(QStringLiteral("TOURNADRE"), QStringLiteral("Gilles"), 30, 9, 1951)
        << QStringList{
               QStringLiteral("Créatinine 118 µmol/l (lu : « 118 µmol/L ») le 02/12/2026"),
               QStringLiteral("DFG estimé (CKD-EPI) 52 ml/min/1,73 m² (lu : « 52 mL/min/1,73 m² ») le 02/12/2026"),
               QStringLiteral("Hémoglobine 138 g/l (lu : « 138 g/L ») le 02/12/2026"),
               QStringLiteral("Hématocrite 41 % (lu : « 0,41 L/L ») le 02/12/2026"),
               QStringLiteral("Plaquettes 212 G/l (lu : « 212 000 /mm3 ») le 02/12/2026"),
               QStringLiteral("INR 2,3 (lu : « 2,3 ») le 02/12/2026"),
               QStringLiteral("ASAT 0,78 × N (lu : « 31 UI/L », normale jusqu'à 40) le 02/12/2026"),
               QStringLiteral("ALAT 0,66 × N (lu : « 27 UI/L », normale jusqu'à 41) le 02/12/2026"),
           };
    // Creatinine in mg/dL is multiplied by 88.42: 1,2 gives 106.1, shown as 106. The alkaline
    // phosphatase is printed as a multiple of normal already, so 3,1 N stays 3,1 with no limit
    // quoted.
    QTest::newRow("paste-03 viewer, sampled over three months before")
        << "paste-03-visionneuse.txt" << patient(QStringLiteral("MERCADIER"), QStringLiteral("Josette"), 4, 5, 1939)
        << QStringList{
               QStringLiteral("Hémoglobine 98 g/l (lu : « 9,8 g/dl ») le 02/10/2026 — prélevé il y a plus de trois mois"),
               QStringLiteral("Plaquettes 45 G/l (lu : « 45 x 10^9/L ») le 02/10/2026 — prélevé il y a plus de trois mois"),
               QStringLiteral("Créatinine 106 µmol/l (lu : « 1,2 mg/dL ») le 02/10/2026 — prélevé il y a plus de trois mois"),
               QStringLiteral("DFG estimé (CKD-EPI) 43 ml/min/1,73 m² (lu : « 43 mL/min/1,73 m² ») le 02/10/2026 — prélevé il y a plus de trois mois"),
               QStringLiteral("INR 3,4 (lu : « 3,4 ») le 02/10/2026 — prélevé il y a plus de trois mois"),
               QStringLiteral("Albumine 28 g/l (lu : « 28 g/L ») le 02/10/2026 — prélevé il y a plus de trois mois"),
               QStringLiteral("ALAT 3 × N (lu : « 120 UI/L », normale jusqu'à 40) le 02/10/2026 — prélevé il y a plus de trois mois"),
               QStringLiteral("Phosphatases alcalines 3,1 × N (lu : « 3,1 N ») le 02/10/2026 — prélevé il y a plus de trois mois"),
           };
    // An empty patient on screen has to count as matching for this report, since shown() requires
    // identityMatches(). The sign of a censored result survives the conversion: < 5 against a
    // limit of 35 becomes < 0,14. The doubtful figures of the same report are missing here because
    // they come as questions, tested in questionAnswered().
    QTest::newRow("paste-04 units to check, censored values")
        << "paste-04-unites-a-verifier.txt" << LabPatient{} << QStringList{
               QStringLiteral("DFG estimé (CKD-EPI) > 90 ml/min/1,73 m² (lu : « > 90 mL/min/1,73 m² ») le 18/01/2027"),
               QStringLiteral("ASAT < 0,14 × N (lu : « < 5 UI/L », normale jusqu'à 35) le 18/01/2027"),
           };
    // The report prints decimal points. The converted value is shown with a comma, while the
    // quoted text keeps the point as printed: 12.8 g/dl gives 128 g/l.
    QTest::newRow("hprim-05 text and RES lines")
        << "hprim-05-res.hpm" << patient(QStringLiteral("DELAHOUSSE"), QStringLiteral("Bernadette"), 23, 8, 1947)
        << QStringList{
               QStringLiteral("Créatinine 79 µmol/l (lu : « 79 µmol/l ») le 08/01/2027"),
               QStringLiteral("DFG estimé (CKD-EPI) 62 ml/min/1,73 m² (lu : « 62 ml/min/1,73m² ») le 08/01/2027"),
               QStringLiteral("Hémoglobine 128 g/l (lu : « 12.8 g/dl ») le 08/01/2027"),
               QStringLiteral("Hématocrite 38,9 % (lu : « 38.9 % ») le 08/01/2027"),
               QStringLiteral("Plaquettes 287 G/l (lu : « 287 G/l ») le 08/01/2027"),
               QStringLiteral("INR 2,4 (lu : « 2.4 ») le 08/01/2027"),
               QStringLiteral("ASAT 1,17 × N (lu : « 41 UI/l », normale jusqu'à 35) le 08/01/2027"),
               QStringLiteral("ALAT 0,94 × N (lu : « 33 UI/l », normale jusqu'à 35) le 08/01/2027"),
           };
    QTest::newRow("hprim-08 Windows-1252, CR/LF")
        << "hprim-08-cp1252-crlf.hpm" << patient(QStringLiteral("LE GOUËFF"), QStringLiteral("Maïwenn"), 19, 4, 1958)
        << QStringList{
               QStringLiteral("Créatinine 96 µmol/l (lu : « 96 µmol/l ») le 15/01/2027"),
               QStringLiteral("DFG estimé (CKD-EPI) 56 ml/min/1,73 m² (lu : « 56 ml/min/1,73 m² ») le 15/01/2027"),
               QStringLiteral("Bilirubine totale 0,57 × N (lu : « 12 µmol/l », normale jusqu'à 21) le 15/01/2027"),
               QStringLiteral("Phosphatases alcalines 0,68 × N (lu : « 71 UI/l », normale jusqu'à 104) le 15/01/2027"),
               QStringLiteral("Hémoglobine 131 g/l (lu : « 131 g/l ») le 15/01/2027"),
               QStringLiteral("Hématocrite 40,2 % (lu : « 40,2 % ») le 15/01/2027"),
               QStringLiteral("Plaquettes 176 G/l (lu : « 176 G/L ») le 15/01/2027"),
               QStringLiteral("INR 3,1 (lu : « 3,1 ») le 15/01/2027"),
           };
    // The expected order differs from the other rows, with the DFG after the platelets. The lists
    // are compared in order, so the dialog may not sort the values into one fixed sequence.
    QTest::newRow("hprim-10 Latin-1, text only, no end line")
        << "hprim-10-latin1-sans-lab.hpm" << patient(QStringLiteral("VASSEUR"), QStringLiteral("André"), 5, 3, 1941)
        << QStringList{
               QStringLiteral("Créatinine 150 µmol/l (lu : « 150 µmol/l ») le 11/01/2027"),
               QStringLiteral("Hémoglobine 102 g/l (lu : « 10,2 g/dl ») le 11/01/2027"),
               QStringLiteral("Plaquettes 98 G/l (lu : « 98 000 /mm3 ») le 11/01/2027"),
               QStringLiteral("DFG estimé (CKD-EPI) 27 ml/min/1,73 m² (lu : « 27 ml/min/1,73m2 ») le 11/01/2027"),
               QStringLiteral("INR 1,1 (lu : « 1,1 ») le 11/01/2027"),
           };
    // One value only, with a suffix that marks it as partial. The remainder of this report is
    // checked in shown() through the refused lines, questions and warnings.
    QTest::newRow("hprim-11 damaged")
        << "hprim-11-abime.hpm" << patient(QStringLiteral("FONTAINE"), QStringLiteral("Claire"), 12, 12, 1950)
        << QStringList{
               QStringLiteral("Hémoglobine 87 g/l (lu : « 8.7 g/dl ») le 19/01/2027 — résultat partiel"),
           };
}

void TestLabImport::shown()
{
    QFETCH(QString, file);
    QFETCH(LabPatient, onScreen);
    QFETCH(QStringList, values);
    const LabReport report = reportOf(file);
    QVERIFY2(!report.refused(), qPrintable(report.error));
    LabImportDialog dialog(report, onScreen);

    // The patient on screen is the report's: nothing in the way of taking.
    QVERIFY(dialog.identityMatches());
    // The warning must not exist at all when the patient matches; a hidden widget would still be
    // found here and fail the test.
    QVERIFY(!dialog.findChild<QWidget *>(QStringLiteral("identityWarning")));
    QCOMPARE(valueTexts(dialog), values);

    // Every line the reader refused is listed with its number and its reason, and nothing else.
    const QStringList lines = listed(dialog);
    // Compared first because the loop below uses the same index in both lists.
    QCOMPARE(lines.size(), report.unread.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QVERIFY2(lines.at(i).startsWith(QStringLiteral("Ligne %1 : ").arg(report.unread.at(i).line)), qPrintable(lines.at(i)));
        QVERIFY2(lines.at(i).endsWith(QStringLiteral(" — ") + report.unread.at(i).reason), qPrintable(lines.at(i)));
    }
    // Every question is asked; one with conversions to offer is left out unless one is chosen, one
    // without says it is not taken.
    for (qsizetype i = 0; i < report.questions.size(); ++i) {
        const LabQuestion &asked = report.questions.at(i);
        auto *text = dialog.findChild<QLabel *>(QStringLiteral("questionText_%1").arg(i));
        QVERIFY(text);
        // The label is checked at its start only, because a question with no conversion adds a
        // closing sentence after the message.
        QVERIFY(text->text().startsWith(asked.message));
        auto *question = dialog.findChild<QComboBox *>(QStringLiteral("question_%1").arg(i));
        if (asked.offers.isEmpty()) {
            QVERIFY(!question);
            QVERIFY(text->text().endsWith(QStringLiteral("Non pris : à saisir dans le bilan.")));
            continue;
        }
        // Index 0 stands for leaving the value out and is the initial choice, so the combo box
        // holds one entry more than the offers: one offer makes two entries.
        QVERIFY(question);
        QCOMPARE(question->currentIndex(), 0);
        QCOMPARE(question->count(), asked.offers.size() + 1);
        // The buddy link ties the question's text to its combo box, which is what a mnemonic or a
        // screen reader follows.
        QCOMPARE(text->buddy(), question);
    }
    // One index past the last question must find nothing, which catches a label that belongs to no
    // question.
    QVERIFY(!dialog.findChild<QLabel *>(QStringLiteral("questionText_%1").arg(report.questions.size())));
    auto *warnings = dialog.findChild<QLabel *>(QStringLiteral("warnings"));
    // No label counts as an empty text, so a report without warnings passes whether the dialog
    // leaves the label out or shows it empty.
    QCOMPARE(warnings ? warnings->text() : QString(), report.warnings.join(QLatin1Char('\n')));

    // Taken as shown: each value read, canonical, with its sample date; no question.
    const QList<TakenLabValue> taken = dialog.takenValues();
    // Equal sizes prove two things at once: the values start ticked, and no question counts until
    // it is answered. The loop then relies on the order being that of the report.
    QCOMPARE(taken.size(), report.values.size());
    for (qsizetype i = 0; i < taken.size(); ++i) {
        QCOMPARE(taken.at(i).quantity, report.values.at(i).quantity);
        QCOMPARE(taken.at(i).value, report.values.at(i).value);
        QCOMPARE(taken.at(i).comparator, report.values.at(i).comparator);
        QCOMPARE(taken.at(i).sampleDate, report.values.at(i).sampleDate);
        // The source must carry the figure as printed, so that a converted value can still be
        // traced back to the paper.
        QVERIFY(taken.at(i).source.contains(report.values.at(i).valueText));
    }
    // A value unticked is not taken.
    if (!taken.isEmpty()) {
        dialog.findChild<QCheckBox *>(QStringLiteral("value_0"))->setChecked(false);
        const QList<TakenLabValue> rest = dialog.takenValues();
        QCOMPARE(rest.size(), taken.size() - 1);
        // Identifies the dropped value by its quantity, which works as long as a fixture gives the
        // first quantity only once.
        for (const TakenLabValue &value : rest)
            QVERIFY(value.quantity != taken.constFirst().quantity);
    }
}

void TestLabImport::otherPatient_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<LabPatient>("onScreen");
    QTest::addColumn<QString>("differences");
    QTest::addColumn<int>("values");

    // The third column must appear as one run of text in the warning, so the wording, the order
    // and the comma of several differences matter. The fourth is the number of value lines still
    // shown, such as the same 8 for hprim-05 as in shown_data().
    QTest::newRow("one letter of the surname and the year of birth")
        << "hprim-07-autre-patient.hpm" << patient(QStringLiteral("MARTINEL"), QStringLiteral("Odile"), 3, 2, 1948)
        << "nom, date de naissance" << 4;
    QTest::newRow("the first name alone")
        << "hprim-05-res.hpm" << patient(QStringLiteral("DELAHOUSSE"), QStringLiteral("Bernadine"), 23, 8, 1947)
        << "prénom" << 8;
    // The year agrees with the report's birth date, as the matching row in shown_data() has it,
    // yet a partial date is not enough to count as the same patient.
    QTest::newRow("a year of birth alone on screen")
        << "hprim-08-cp1252-crlf.hpm" << LabPatient{QStringLiteral("LE GOUËFF"), QStringLiteral("Maïwenn"), Age::BirthDate{1958, {}, {}}}
        << "date de naissance" << 8;
    // A birth date missing on screen is a difference too, unlike the wholly empty patient used
    // with paste-04.
    QTest::newRow("no birth date on screen, pasted report")
        << "paste-01-points-conducteurs.txt" << LabPatient{QStringLiteral("BRASSAC"), QStringLiteral("Hélène"), {}}
        << "date de naissance" << 11;
}

void TestLabImport::otherPatient()
{
    QFETCH(QString, file);
    QFETCH(LabPatient, onScreen);
    QFETCH(QString, differences);
    QFETCH(int, values);
    LabImportDialog dialog(reportOf(file), onScreen);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QVERIFY(!dialog.identityMatches());
    auto *warning = dialog.findChild<QLabel *>(QStringLiteral("identityWarning"));
    QVERIFY(warning);
    QVERIFY2(warning->text().contains(differences), qPrintable(warning->text()));
    QVERIFY(warning->text().contains(onScreen.surname));
    // What was read is still shown, but nothing can be taken, not even by Enter.
    QCOMPARE(valueTexts(dialog).size(), values);
    auto *take = dialog.findChild<QPushButton *>(QStringLiteral("takeButton"));
    QVERIFY(!take->isEnabled());
    QVERIFY(dialog.takenValues().isEmpty());
    QTest::keyClick(&dialog, Qt::Key_Return);
    // A dialog's result is Rejected from the start, so the next check alone could not tell an
    // ignored Enter from a cancelled dialog. Being still visible makes the difference.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    auto *confirm = dialog.findChild<QCheckBox *>(QStringLiteral("identityConfirm"));
    QVERIFY(confirm);
    // The ampersand makes B the shortcut letter of the box; it belongs to the text property
    // although it is not drawn.
    QCOMPARE(confirm->text(), QStringLiteral("Il s'agit &bien de ce patient"));
    QVERIFY(!confirm->isChecked());
    confirm->setChecked(true);
    QVERIFY(take->isEnabled());
    QCOMPARE(dialog.takenValues().size(), values);
    // Unticking must withdraw the permission as well: the gate follows the present state of the
    // box, not the fact that it was once ticked.
    confirm->setChecked(false);
    QVERIFY(dialog.takenValues().isEmpty());
    confirm->setChecked(true);
    QTest::keyClick(&dialog, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestLabImport::questionAnswered_data()
{
    // Serves both as the index into the report's questions and as the number in the combo box's
    // object name, so the dialog has to keep the report's order.
    QTest::addColumn<int>("question");
    QTest::addColumn<Quantity>("quantity");
    QTest::addColumn<double>("value");

    // paste-04: each figure reads as the unit beside the one printed.
    QTest::newRow("creatinine 1,5 µmol/l read as mg/dl") << 0 << Quantity::Creatinine << 1.5 * 88.42;
    // The printed figure is kept and its unit replaced, then converted to the field's unit: 15
    // g/dl × 10 = 150 g/l, 210 000 /mm³ / 1000 = 210 G/l, 0,38 l/l × 100 = 38 %.
    QTest::newRow("haemoglobin 15 g/l read as g/dl") << 1 << Quantity::Haemoglobin << 150.0;
    QTest::newRow("platelets 210 000 G/l read as /mm³") << 2 << Quantity::Platelets << 210.0;
    QTest::newRow("haematocrit 0,38 % read as l/l") << 3 << Quantity::Haematocrit << 38.0;
}

void TestLabImport::questionAnswered()
{
    QFETCH(int, question);
    QFETCH(Quantity, quantity);
    QFETCH(double, value);
    const LabReport report = reportOf(QStringLiteral("paste-04-unites-a-verifier.txt"));
    LabImportDialog dialog(report, LabPatient{});
    // Taken before answering, so the test measures the effect of the answer alone: paste-04 shows
    // two values, and one answer must make three.
    const qsizetype read = dialog.takenValues().size();
    auto *choice = dialog.findChild<QComboBox *>(QStringLiteral("question_%1").arg(question));
    QVERIFY(choice && choice->isEnabled());
    QCOMPARE(choice->count(), 2);
    choice->setCurrentIndex(1);
    QList<TakenLabValue> taken = dialog.takenValues();
    QCOMPARE(taken.size(), read + 1);
    // An answered question comes after the values read, hence the last element.
    QCOMPARE(taken.constLast().quantity, quantity);
    // QCOMPARE allows doubles only a tiny relative error, so the value must be handed over
    // unrounded: 1.5 × 88.42 is 132.63, and 132.6 would fail.
    QCOMPARE(taken.constLast().value, value);
    QCOMPARE(taken.constLast().sampleDate, QDate(2027, 1, 18));
    QVERIFY(taken.constLast().source.contains(report.questions.at(question).valueText));
    // Left out again.
    choice->setCurrentIndex(0);
    QCOMPARE(dialog.takenValues().size(), read);
}

void TestLabImport::answerReplacesValue()
{
    // A conversion chosen for a measurement also read as a value replaces it: one value each.
    LabReport report;
    // Built by hand to put a read value and two questions on the same quantity in one report. The
    // figures are filled in directly, so no reader takes part.
    report.kind = LabReport::Kind::Pasted;
    LabValue creatinine;
    creatinine.quantity = Quantity::Creatinine;
    creatinine.value = 92;
    creatinine.valueText = QStringLiteral("92");
    creatinine.unitText = QStringLiteral("µmol/l");
    creatinine.unit = &canonicalUnit(Quantity::Creatinine);
    report.values << creatinine;
    LabQuestion question;
    question.quantity = Quantity::Creatinine;
    question.valueText = QStringLiteral("1,5");
    question.unitText = QStringLiteral("µmol/l");
    question.message = QStringLiteral("?");
    question.offers << MeasurementReading::Offer{unitBySymbol(Quantity::Creatinine, QStringLiteral("mg/dl")), 132.6};
    // The same question twice gives two answers that compete for creatinine.
    report.questions << question << question;
    LabImportDialog dialog(report, LabPatient{});
    auto *value = dialog.findChild<QCheckBox *>(QStringLiteral("value_0"));
    auto *first = dialog.findChild<QComboBox *>(QStringLiteral("question_0"));
    auto *second = dialog.findChild<QComboBox *>(QStringLiteral("question_1"));
    first->setCurrentIndex(1);
    // Choosing an answer unticks the value it replaces, so the physician sees which one will be
    // used.
    QVERIFY(!value->isChecked());
    second->setCurrentIndex(1);
    // Answering the second question sends the first back to index 0, left out. Otherwise two
    // creatinine values would be taken.
    QCOMPARE(first->currentIndex(), 0);
    value->setChecked(true); // ticked again by hand: the answer still wins
    const QList<TakenLabValue> taken = dialog.takenValues();
    QCOMPARE(taken.size(), 1);
    QCOMPARE(taken.constFirst().value, 132.6);
}

void TestLabImport::keyboard_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("values and questions") << "paste-04-unites-a-verifier.txt";
    QTest::newRow("values, questions, lines not read, warnings") << "hprim-11-abime.hpm";
    QTest::newRow("another patient") << "hprim-07-autre-patient.hpm";
}

void TestLabImport::keyboard()
{
    QFETCH(QString, file);
    const LabReport report = reportOf(file);
    const LabPatient onScreen = patient(QStringLiteral("FONTAINE"), QStringLiteral("Claire"), 12, 12, 1950);
    LabImportDialog dialog(report, onScreen);
    dialog.show();
    // An active window is needed, not merely a visible one: QApplication::focusWidget() is null
    // while no window of the program has the focus, and the key clicks below are sent to it.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    // Tab reaches every control that answers something.
    QList<QWidget *> controls;
    // The list is built once, before any confirmation. With another patient's report the take
    // button is still disabled here, so it is neither expected in the Tab order nor tried in the
    // Enter loop.
    for (QWidget *widget : dialog.findChildren<QWidget *>()) {
        if (widget->isEnabled() && (qobject_cast<QCheckBox *>(widget) || qobject_cast<QComboBox *>(widget)
                                    || qobject_cast<QPushButton *>(widget) || qobject_cast<QListWidget *>(widget)))
            controls << widget;
    }
    QVERIFY(!controls.isEmpty());
    QSet<QWidget *> reached;
    // Focus wraps round at the end of the Tab chain. Four rounds' worth of presses, 20 for five
    // controls, leaves room for focus stops that are not in the list.
    for (int i = 0; i < 4 * controls.size(); ++i) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QWidget *control : controls) {
        QVERIFY2(reached.contains(control), qPrintable(control->objectName()));
        // A push button may rely on its own text. A check box must have its accessible name set
        // explicitly, since the property stays empty when only the text is given.
        QVERIFY2(!control->accessibleName().isEmpty() || qobject_cast<QPushButton *>(control), qPrintable(control->objectName()));
    }

    // Escape cancels wherever the focus is.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());

    // Enter takes from each control (once the patient is confirmed where it is not the one on screen).
    for (QWidget *control : controls) {
        if (control->objectName() == QLatin1String("cancelButton"))
            continue;
        // QDialog keeps its result after closing. Without this reset, the Accepted from the
        // previous control would let one on which Enter does nothing pass.
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        if (auto *confirm = dialog.findChild<QCheckBox *>(QStringLiteral("identityConfirm")))
            confirm->setChecked(true);
        control->setFocus();
        // Sent to the control itself, so the test also covers widgets that could keep the key for
        // themselves instead of letting it reach the dialog.
        QTest::keyClick(control, Qt::Key_Return);
        QVERIFY2(dialog.result() == QDialog::Accepted, qPrintable(control->objectName()));
    }
}

void TestLabImport::refused_data()
{
    // A keyword that selects a branch in refused(), not a file name. A keyword without a branch
    // shows no box, so the count of one box there makes the row fail.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");

    QTest::newRow("binary file") << "binary" << "données binaires";
    // The size is told in units of 1024 × 1024 bytes: the file has 209 715 200 bytes, which is 200
    // such units.
    QTest::newRow("file of 200 MB, refused before it is read") << "huge" << "« résultats.hpm » fait 200 Mo";
    QTest::newRow("directory") << "directory" << "est un dossier";
    QTest::newRow("pipe") << "pipe" << "n'est pas un fichier de résultats";
    QTest::newRow("missing file") << "missing" << "n'existe pas";
    QTest::newRow("two files dropped") << "two files" << "un seul fichier";
    QTest::newRow("web address dropped") << "web" << "enregistré sur cet ordinateur";
    QTest::newRow("paste past the reader's bound") << "long paste" << "trop long";
    QTest::newRow("empty clipboard") << "empty clipboard" << "ne contient pas de texte";
    QTest::newRow("text without a result") << "no result" << "Aucun résultat";
}

void TestLabImport::refused()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("résultats.hpm"));
    QWidget window;
    LabImport import(&window, [] { return LabPatient{}; }, [] { return kExamination; });
    int taken = 0;
    connect(&import, &LabImport::valuesTaken, this, [&taken] { ++taken; });
    // Must exist before any import call: a refusal opens a message box that blocks until someone
    // closes it, and here that is the timer inside.
    Answers answers;

    QMimeData data;
    if (input == QLatin1String("binary")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given because the literal contains null bytes, at the first of which
        // QByteArray would otherwise stop. It is 11 bytes for the name and line feed, 4 for the
        // values 0 to 3, 1 for \x7f and 2 nulls, 18 in all, repeated to 720.
        file.write(QByteArray("DELAHOUSSE\n\0\1\2\3\x7f\0\0", 18).repeated(40));
        file.close();
        import.importFile(path);
    } else if (input == QLatin1String("huge")) {
        // Sparse: nothing of it may be read into memory.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(200) * 1024 * 1024));
        file.close();
        data.setUrls({QUrl::fromLocalFile(path)});
        import.importMimeData(&data);
    } else if (input == QLatin1String("directory")) {
        data.setUrls({QUrl::fromLocalFile(folder.path())});
        import.importMimeData(&data);
    } else if (input == QLatin1String("pipe")) {
        // Opening a pipe with no writer would wait for ever.
#ifdef Q_OS_WIN
        QSKIP("a named pipe is not a file of the Windows file system");
#else
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        import.importFile(path);
#endif
    } else if (input == QLatin1String("missing")) {
        import.setFileChooser([path](QWidget *) { return path; });
        import.openFile();
    } else if (input == QLatin1String("two files")) {
        // Each of these files is accepted alone in shown(), so it is their number that causes the
        // refusal.
        data.setUrls({QUrl::fromLocalFile(fixture(QStringLiteral("hprim-05-res.hpm"))),
                      QUrl::fromLocalFile(fixture(QStringLiteral("hprim-08-cp1252-crlf.hpm")))});
        import.importMimeData(&data);
    } else if (input == QLatin1String("web")) {
        data.setUrls({QUrl(QStringLiteral("https://labo.example/resultats.hpm"))});
        import.importMimeData(&data);
    } else if (input == QLatin1String("long paste")) {
        // The line has 21 characters and is repeated one time for every 20 units of the bound,
        // which puts the text about 5 % above it, whether counted in characters or in UTF-8 bytes.
        QGuiApplication::clipboard()->setText(QStringLiteral("Créatinine 92 µmol/l\n").repeated(kMaximumLabBytes / 20));
        import.pasteFromClipboard();
    } else if (input == QLatin1String("empty clipboard")) {
        QGuiApplication::clipboard()->clear();
        import.pasteFromClipboard();
    } else if (input == QLatin1String("no result")) {
        data.setText(QStringLiteral("Bonjour,\nvoici le compte rendu promis.\n"));
        import.importMimeData(&data);
    }
    // Read without waiting: the import calls above have to return only after their message was
    // closed. Exactly one box also rules out a second message for the same refusal.
    QCOMPARE(answers.boxes.size(), 1);
    QVERIFY2(answers.boxes.constFirst().contains(message), qPrintable(answers.boxes.constFirst()));
    QVERIFY(answers.dialogs.isEmpty());
    QCOMPARE(taken, 0);
}

void TestLabImport::clipboardAndDrop()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(&window);
    auto *other = new QLabel(QStringLiteral("Bilan"), &window);
    layout->addWidget(field);
    layout->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    LabPatient onScreen = patient(QStringLiteral("BRASSAC"), QStringLiteral("Hélène"), 12, 6, 1944);
    // The patient is captured by reference and asked for through the callback, so assigning
    // onScreen later in the test changes whom the next report is compared with.
    LabImport import(&window, [&onScreen] { return onScreen; }, [] { return kExamination; });
    import.watch();
    QList<QList<TakenLabValue>> taken;
    connect(&import, &LabImport::valuesTaken, this, [&taken](const QList<TakenLabValue> &values) { taken << values; });
    Answers answers;
    QClipboard *clipboard = QGuiApplication::clipboard();

    // Ctrl+V in a field with a report on the clipboard: the report is read, the field left alone.
    clipboard->setText(fixtureText(QStringLiteral("paste-01-points-conducteurs.txt")));
    // Checks the clipboard itself first, so that a platform where setting it fails is not mistaken
    // for an import that ignores Ctrl+V.
    QCOMPARE(clipboard->text(), fixtureText(QStringLiteral("paste-01-points-conducteurs.txt")));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(taken.size(), 1);
    QCOMPARE(taken.constLast().size(), 11);
    QCOMPARE(taken.constLast().constFirst().quantity, Quantity::Creatinine);
    QCOMPARE(taken.constLast().constFirst().value, 92.0);
    QCOMPARE(taken.constLast().constFirst().sampleDate, QDate(2026, 11, 14));
    // Still empty, so the import took the key before the line edit could insert the text.
    QCOMPARE(field->text(), QString());

    // One line pasted in a field is the field's.
    clipboard->setText(QStringLiteral("150"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("150"));
    // Time for about ten ticks of the answering timer, so a dialog opened late by mistake would be
    // seen. The count of 1 is the dialog of the first paste.
    QTest::qWait(50);
    QCOMPARE(answers.dialogs.size(), 1);
    QVERIFY(answers.boxes.isEmpty());

    // A file dropped on a field: read as the file it is.
    onScreen = patient(QStringLiteral("DELAHOUSSE"), QStringLiteral("Bernadette"), 23, 8, 1947);
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(fixture(QStringLiteral("hprim-05-res.hpm")))});
    QVERIFY(LabImport::acceptsMimeData(&file));
    QVERIFY(dropOn(field, file));
    QTRY_COMPARE(taken.size(), 2);
    QCOMPARE(taken.constLast().size(), 8);
    // Unchanged since the single-line paste: the field neither inserted the file's address nor
    // lost its content.
    QCOMPARE(field->text(), QStringLiteral("150"));

    // Another patient's file dropped: shown, nothing taken without the confirmation.
    onScreen = patient(QStringLiteral("MARTINEL"), QStringLiteral("Odile"), 3, 2, 1948);
    QMimeData wrong;
    wrong.setUrls({QUrl::fromLocalFile(fixture(QStringLiteral("hprim-07-autre-patient.hpm")))});
    QVERIFY(dropOn(other, wrong));
    // The third dialog, after the paste and the first dropped file. The dialog is awaited rather
    // than the values, since none may come.
    QTRY_COMPARE(answers.dialogs.size(), 3);
    QVERIFY(!answers.takeEnabled);
    QTest::qWait(50);
    QCOMPARE(taken.size(), 2);

    // A report's text dropped on the window.
    onScreen = patient(QStringLiteral("TOURNADRE"), QStringLiteral("Gilles"), 30, 9, 1951);
    QMimeData text;
    text.setText(fixtureText(QStringLiteral("paste-02-colonnes-tab.txt")));
    QVERIFY(dropOn(&window, text));
    QTRY_COMPARE(taken.size(), 3);
    QCOMPARE(taken.constLast().size(), 8);

    // One line of text dropped is not a report: the import leaves it to the field.
    QMimeData line;
    line.setText(QStringLiteral("98"));
    QVERIFY(!LabImport::acceptsMimeData(&line));

    // "Ouvrir des résultats…".
    onScreen = patient(QStringLiteral("LE GOUËFF"), QStringLiteral("Maïwenn"), 19, 4, 1958);
    import.setFileChooser([](QWidget *) { return fixture(QStringLiteral("hprim-08-cp1252-crlf.hpm")); });
    import.openFile();
    // Compared at once, without waiting: openFile() returns only after the dialog has been
    // answered and the signal sent.
    QCOMPARE(taken.size(), 4);
    QCOMPARE(taken.constLast().size(), 8);
    QCOMPARE(taken.constLast().constFirst().value, 96.0);

    // Ctrl+V elsewhere in the window, once the import stops watching, does nothing.
    import.stopWatching();
    clipboard->setText(fixtureText(QStringLiteral("paste-01-points-conducteurs.txt")));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::qWait(50);
    // The five reports that opened a dialog: paste-01, hprim-05, hprim-07, paste-02 and hprim-08.
    // A sixth would mean the import still reacts after stopWatching().
    QCOMPARE(answers.dialogs.size(), 5);
    QVERIFY(answers.boxes.isEmpty());
}

void TestLabImport::picture()
{
    // Same report and patient as the first row of otherPatient_data(), so this dialog shows the
    // identity warning.
    LabImportDialog other(reportOf(QStringLiteral("hprim-07-autre-patient.hpm")),
                          patient(QStringLiteral("MARTINEL"), QStringLiteral("Odile"), 3, 2, 1948));
    LabImportDialog questions(reportOf(QStringLiteral("hprim-11-abime.hpm")),
                              patient(QStringLiteral("FONTAINE"), QStringLiteral("Claire"), 12, 12, 1950));
    for (LabImportDialog *dialog : {&other, &questions}) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QImage image = dialog->grab().toImage();
        QVERIFY(!image.isNull());
        // Nothing is cut: the dialog's size holds every line.
        QVERIFY(dialog->size().width() >= dialog->minimumSizeHint().width());
        // Layouts report as minimum size hint what their content needs, so a window smaller than
        // that would squeeze or clip some line.
        QVERIFY(dialog->size().height() >= dialog->minimumSizeHint().height());
        const QString name = dialog == &other ? QStringLiteral("labimport-other-patient.png") : QStringLiteral("labimport-questions.png");
        // Written to the current directory under a fixed name, so each run replaces the pictures
        // of the one before.
        QVERIFY(image.save(name));
    }
}

// Supplies main() with a QApplication, which widgets and the clipboard need. The include after it
// brings in the generated meta-object code, necessary here because the Q_OBJECT class is defined
// in a source file and not in a header.
QTEST_MAIN(TestLabImport)
#include "tst_labimport.moc"
