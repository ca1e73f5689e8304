#pragma once

#include "scores/labresults.h"
#include "ui/main/labimportdialog.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QMimeData;
class QWidget;

namespace Quilbran {

// Brings lab results into a window: a report pasted from the clipboard, a file opened or a file or
// text dropped. Each input is read by the engine's lab reader; a refused one is told in a message
// box, otherwise "Résultats de laboratoire" (LabImportDialog) shows what was read and the values the
// physician takes leave through valuesTaken(). Nothing here knows the window's fields.
class LabImport : public QObject
{
    Q_OBJECT
public:
    using PatientSource = std::function<LabPatient()>;
    using DateSource = std::function<QDate()>;
    // `window` is the parent of the boxes and the dialog; `patient` gives the patient on screen and
    // `examination` the date each value's age is counted to, both asked at each import.
    LabImport(QWidget *window, PatientSource patient, DateSource examination, QObject *parent = nullptr);
    ~LabImport() override;

    // Watches `window` (the one given above): Ctrl+V anywhere in it reads the clipboard, except a
    // single line pasted into a text field, which stays the field's; a file, or a text of several
    // lines, dropped anywhere on it is read. Until stopWatching() or the object's end.
    void watch();
    void stopWatching();

    // "Coller des résultats".
    void pasteFromClipboard();
    // "Ouvrir des résultats…": asks for an HPRIM or text file, then reads it.
    void openFile();
    // Reads the file at `path`: a directory, a special file (a pipe, a device) or a file larger than
    // the reader's bound is refused before anything of it is read.
    void importFile(const QString &path);
    // Reads pasted or dropped text.
    void importText(const QString &text);
    // Reads what was dropped: one local file, else the text.
    void importMimeData(const QMimeData *data);
    // Whether a drop of `data` is one this reads (files, or text of more than one line).
    static bool acceptsMimeData(const QMimeData *data);

    // The file dialog's answer, for tests: the provider is asked instead of the dialog.
    using FileChooser = std::function<QString(QWidget *parent)>;
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    // The filter of the file dialog.
    static QString fileFilter();

signals:
    // The values the physician took, in the order the dialog lists them.
    void valuesTaken(const QList<TakenLabValue> &values);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inWindow(QObject *object) const;
    void importUrls(const QList<QUrl> &urls);
    void show(const LabReport &report);
    void refuse(const QString &message);

    QPointer<QWidget> m_window;
    PatientSource m_patient;
    DateSource m_examination;
    FileChooser m_chooser;
    bool m_watching = false;
};

} // namespace Quilbran
