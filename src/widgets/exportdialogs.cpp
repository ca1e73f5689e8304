#include "widgets/exportdialogs.h"

#include "base/systempath.h"

#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QPrintDialog>
#include <QPrinter>

namespace Quilbran {

namespace ExportDialogs {

namespace {

SaveFileNameProvider &saveProvider()
{
    static SaveFileNameProvider provider;
    return provider;
}

PrinterChoiceProvider &printerProvider()
{
    static PrinterChoiceProvider provider;
    return provider;
}

} // namespace

namespace {

bool writableFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isAbsolute() && info.isDir() && info.isWritable() && !info.isRoot();
}

} // namespace

QString proposedFolder()
{
    // A patient's page never goes to the system's temporary folder, which every account reads.
    const QString home = userHomeFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without HOME the documents folder is looked for in the account's own folder.
    for (const QString &candidate : {documents, home.isEmpty() ? QString() : QDir(home).filePath(QStringLiteral("Documents")), home}) {
        if (writableFolder(candidate))
            return QFileInfo(candidate).absoluteFilePath();
    }
    return QString();
}

QString savePdfFileName(QWidget *parent, const QString &proposedPath, const QString &title)
{
    if (saveProvider())
        return saveProvider()(parent, proposedPath);
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("SavePdfDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Documents PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    const QFileInfo proposed(proposedPath);
    if (proposed.isAbsolute())
        dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void setSaveFileNameProvider(SaveFileNameProvider provider)
{
    saveProvider() = std::move(provider);
}

bool choosePrinter(QWidget *parent, QPrinter &printer, const QString &title)
{
    if (printerProvider())
        return printerProvider()(parent, printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setWindowTitle(title);
    // One page, printed as it is laid out: only the printer and the number of copies are the user's.
    // Writing to a file is the "Enregistrer en PDF" command's, which never leaves half a file.
    dialog.setOptions({});
    return dialog.exec() == QDialog::Accepted;
}

void setPrinterChoiceProvider(PrinterChoiceProvider provider)
{
    printerProvider() = std::move(provider);
}

} // namespace ExportDialogs

} // namespace Quilbran
