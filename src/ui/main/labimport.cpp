/*
 * Takes laboratory results from the clipboard, a file or a drop, and passes the values the user
 * accepts on through a signal. While watching, an event filter on the whole application catches
 * pastes and drops meant for the window and defers the work until the event is over. Files and
 * text then go through their reader to show(), which either explains a refusal or opens the
 * dialog. The examination date and the patient are asked for at each import, so they are those on
 * screen at that moment.
 */
#include "ui/main/labimport.h"

#include "widgets/messagebox.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace Quilbran {

namespace {

// Trimming first means that a line copied with its line end still counts as one: "92\n" is a
// single line, "92\n105" is several. A lone carriage return separates lines too.
bool severalLines(const QString &text)
{
    return text.trimmed().contains(QLatin1Char('\n')) || text.trimmed().contains(QLatin1Char('\r'));
}

// A field where a paste of one line is typed into it.
bool isTextField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget);
}

} // namespace

LabImport::LabImport(QWidget *window, PatientSource patient, DateSource examination, QObject *parent)
    : QObject(parent), m_window(window), m_patient(std::move(patient)), m_examination(std::move(examination))
{
}

LabImport::~LabImport()
{
    stopWatching();
}

QString LabImport::fileFilter()
{
    return QStringLiteral("Résultats de laboratoire (*.hpm *.hpr *.hprim *.txt);;Tous les fichiers (*)");
}

void LabImport::watch()
{
    // A second call must not install the filter again, and the QPointer is null once the window
    // has been destroyed.
    if (m_watching || !m_window)
        return;
    m_watching = true;
    // Drops reach the window from any child that takes none itself; the text fields, which take
    // drops of their own, and Ctrl+V in them are seen through the application's filter.
    m_window->setAcceptDrops(true);
    qApp->installEventFilter(this);
}

void LabImport::stopWatching()
{
    if (!m_watching)
        return;
    m_watching = false;
    qApp->removeEventFilter(this);
}

// The application's filter also sees objects that are not widgets, for which the cast gives null.
// isAncestorOf() is false across separate windows, so a dialog opened over this window keeps its
// own pastes and drops.
bool LabImport::inWindow(QObject *object) const
{
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && m_window && (widget == m_window || m_window->isAncestorOf(widget));
}

bool LabImport::acceptsMimeData(const QMimeData *data)
{
    if (!data)
        return false;
    // Any URL is accepted at this stage, several or remote ones included; importUrls() then tells
    // the user why it cannot take them, which a silent refusal of the drop would not.
    if (data->hasUrls())
        return true;
    return data->hasText() && severalLines(data->text());
}

// Returning true consumes the event, so the widget under the cursor or with the focus never sees
// it. Each break leads to the base class, which lets the event go on to its target.
bool LabImport::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->matches(QKeySequence::Paste) || !inWindow(watched))
            break;
        auto *widget = static_cast<QWidget *>(watched);
        // One line pasted into a text field is left to that field. The same line pasted elsewhere
        // in the window is read as results.
        if (isTextField(widget) && !severalLines(QGuiApplication::clipboard()->text()))
            break;
        // After the key's delivery: the dialog's own event loop must not run inside a key event.
        QTimer::singleShot(0, this, &LabImport::pasteFromClipboard);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so this one cast serves both events. Both
        // have to be accepted, or the drop is not delivered.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!inWindow(watched) || !acceptsMimeData(drag->mimeData()))
            break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!inWindow(watched) || !acceptsMimeData(drop->mimeData()))
            break;
        drop->acceptProposedAction();
        // The drag's source waits for the drop to end: read what was dropped once it has.
        const QList<QUrl> urls = drop->mimeData()->hasUrls() ? drop->mimeData()->urls() : QList<QUrl>();
        // The URLs and the text are copied out now because the mime data belongs to the drag and
        // may be gone when the timer fires. Text is taken only when there are no URLs.
        const QString text = urls.isEmpty() ? drop->mimeData()->text() : QString();
        // With this object as the timer's context, the call is dropped if the object is destroyed
        // first.
        QTimer::singleShot(0, this, [this, urls, text] {
            if (!urls.isEmpty())
                importUrls(urls);
            else
                importText(text);
        });
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void LabImport::pasteFromClipboard()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.trimmed().isEmpty()) {
        refuse(QStringLiteral("Le presse-papiers ne contient pas de texte : copiez le compte rendu d'analyses, puis collez-le."));
        return;
    }
    importText(text);
}

void LabImport::openFile()
{
    QString path;
    // A cancelled choice leaves the path empty by either route, and nothing is imported or told.
    if (m_chooser) {
        path = m_chooser(m_window);
    } else {
        QFileDialog dialog(m_window, QStringLiteral("Ouvrir des résultats de laboratoire"));
        dialog.setObjectName(QStringLiteral("openLabResultsDialog"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(fileFilter());
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().constFirst();
    }
    if (!path.isEmpty())
        importFile(path);
}

void LabImport::importFile(const QString &path)
{
    // The checks run from the most basic to the most specific so that each refusal names the real
    // reason: a folder would also fail the isFile() test, but with a vaguer message.
    const QFileInfo info(path);
    if (!info.exists()) {
        refuse(QStringLiteral("Le fichier « %1 » n'existe pas.").arg(path));
        return;
    }
    if (info.isDir()) {
        refuse(QStringLiteral("« %1 » est un dossier : ouvrez ou déposez un fichier de résultats.").arg(path));
        return;
    }
    // A pipe or a device would block or never end: only a file of the disk is read.
    if (!info.isFile()) {
        refuse(QStringLiteral("« %1 » n'est pas un fichier de résultats : il ne peut être lu.").arg(path));
        return;
    }
    if (info.size() > kMaximumLabBytes) {
        // Rounds up to whole megabytes: 10 485 761 bytes, one more than 10 Mo, is told as 11 Mo.
        // Rounding down could show a refused file as no larger than the limit.
        const qint64 megabytes = (info.size() + 1024 * 1024 - 1) / (1024 * 1024);
        refuse(QStringLiteral("« %1 » fait %2 Mo : c'est trop gros pour un compte rendu d'analyses (au plus %3 Mo). "
                              "Il n'a pas été lu.")
                   .arg(info.fileName()).arg(megabytes).arg(kMaximumLabBytes / (1024 * 1024)));
        return;
    }
    show(readLabFile(path, m_examination()));
}

void LabImport::importText(const QString &text)
{
    show(readPastedLabText(text, m_examination()));
}

void LabImport::importUrls(const QList<QUrl> &urls)
{
    // An empty list is refused here too, so constFirst() below always has an element.
    if (urls.size() != 1) {
        refuse(QStringLiteral("Déposez un seul fichier de résultats à la fois."));
        return;
    }
    if (!urls.constFirst().isLocalFile()) {
        refuse(QStringLiteral("Seul un fichier enregistré sur cet ordinateur peut être lu : enregistrez d'abord le compte rendu."));
        return;
    }
    importFile(urls.constFirst().toLocalFile());
}

void LabImport::importMimeData(const QMimeData *data)
{
    if (data && data->hasUrls())
        importUrls(data->urls());
    else if (data && data->hasText())
        importText(data->text());
    else
        refuse(QStringLiteral("Ce qui a été déposé n'est ni un fichier ni un texte de résultats."));
}

void LabImport::refuse(const QString &message)
{
    MessageBox::warning(m_window, message);
}

void LabImport::show(const LabReport &report)
{
    if (report.refused()) {
        refuse(report.error);
        return;
    }
    // Warnings alone do not open the dialog, as there would be nothing to take or look into; they
    // are shown in the message box instead.
    if (report.values.isEmpty() && report.questions.isEmpty() && report.unread.isEmpty()) {
        refuse(report.warnings.isEmpty() ? QStringLiteral("Aucun résultat d'analyse n'a été reconnu dans ce texte.")
                                         : report.warnings.join(QLatin1Char('\n')));
        return;
    }
    LabImportDialog dialog(report, m_patient(), m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The choices are read from the dialog's widgets, so this has to happen while the dialog still
    // exists. If everything was unticked, no signal is sent.
    const QList<TakenLabValue> values = dialog.takenValues();
    if (!values.isEmpty())
        emit valuesTaken(values);
}

} // namespace Quilbran
