#include "base/systempath.h"

#include <QDir>
#include <QFileInfo>

namespace Quilbran {

QByteArray systemFileName(const QString &path)
{
    return QDir::toNativeSeparators(path).toUtf8();
}

QString userHomeFolder()
{
    // Qt reads USERPROFILE, then the profile folder the system keeps for the account.
    const QString folder = QDir::homePath();
    const QFileInfo info(folder);
    if (!folder.isEmpty() && info.isAbsolute() && info.isDir() && !QDir(folder).isRoot())
        return QDir::cleanPath(folder);
    return QString();
}

FileNameLength fileNameLength(const QString &path)
{
    // NTFS, FAT32 and exFAT take names of 255 UTF-16 units.
    FileNameLength result;
    result.length = int(QFileInfo(path).fileName().size());
    result.limit = 255;
    result.fits = result.length <= result.limit;
    return result;
}

} // namespace Quilbran
