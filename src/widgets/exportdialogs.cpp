#include "widgets/exportdialogs.h"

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

QString proposedFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QFileInfo info(documents);
    if (!documents.isEmpty() && info.isAbsolute() && info.isDir() && info.isWritable() && !info.isRoot())
        return info.absoluteFilePath();
    return QDir::tempPath();
}

QString savePdfFileName(QWidget *parent, const QString &proposedPath)
{
    if (saveProvider())
        return saveProvider()(parent, proposedPath);
    QFileDialog dialog(parent, QStringLiteral("Enregistrer le compte rendu en PDF"));
    dialog.setObjectName(QStringLiteral("SavePdfDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Documents PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    const QFileInfo proposed(proposedPath);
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

bool choosePrinter(QWidget *parent, QPrinter &printer)
{
    if (printerProvider())
        return printerProvider()(parent, printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setWindowTitle(QStringLiteral("Imprimer la fiche"));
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
