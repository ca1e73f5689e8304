#pragma once

#include <QByteArray>
#include <QString>

namespace Quilbran {

// A file name as the C libraries the program links (chmlib) take it: in the system's file-name
// encoding on Linux; in UTF-8 on Windows, where the program's own build of chmlib opens it through
// the wide API, so that a folder of any name works.
QByteArray systemFileName(const QString &path);

// The user's own folder: the one the environment names (HOME, USERPROFILE) when it is an existing
// folder other than the root, else the one the system's user accounts give; empty when neither is.
QString userHomeFolder();

// Whether the last part of `path` (the file's own name) is short enough for the file system of the
// folder it goes in; `limit` then tells that file system's longest name, in the unit `length` counts.
struct FileNameLength
{
    bool fits = true;
    int length = 0;
    int limit = 0;
};
FileNameLength fileNameLength(const QString &path);

} // namespace Quilbran
