/*
 * Turns Qt paths into the bytes the system calls take, finds the user's home folder and measures
 * file names against the file system's limit. Each answer has a fallback for when the system gives
 * none.
 */
#include "base/systempath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace Quilbran {

QByteArray systemFileName(const QString &path)
{
    return QFile::encodeName(path);
}

namespace {

bool usableHome(const QString &folder)
{
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isAbsolute() && info.isDir() && !QDir(folder).isRoot();
}

} // namespace

QString userHomeFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("HOME");
    if (usableHome(fromEnvironment))
        return QDir::cleanPath(fromEnvironment);
    // An unset or unusable HOME (a service, a broken session): the account's own folder.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() returns -1 when it has no fixed size to suggest; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? size_t(size) : size_t(16384));
    passwd entry{};
    passwd *found = nullptr;
    // A missing account also returns 0, with `found` null. pw_dir points into `buffer`, so it is
    // decoded while that lives.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        const QString folder = QFile::decodeName(found->pw_dir);
        if (usableHome(folder))
            return QDir::cleanPath(folder);
    }
    return QString();
}

FileNameLength fileNameLength(const QString &path)
{
    const QFileInfo info(path);
    FileNameLength result;
    // The limit counts bytes, not characters: in UTF-8 "é.txt" has 5 characters but length 6.
    result.length = int(QFile::encodeName(info.fileName()).size());
    const long limit = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    result.limit = limit > 0 ? int(limit) : NAME_MAX;
    result.fits = result.length <= result.limit;
    return result;
}

} // namespace Quilbran
