#pragma once

#include <QByteArray>
#include <QString>

namespace Quilbran {

// A file name as the C libraries the program links (chmlib) take it: in the system's file-name
// encoding on Linux; in UTF-8 on Windows, where the program's own build of chmlib opens it through
// the wide API, so that a folder of any name works.
QByteArray systemFileName(const QString &path);

} // namespace Quilbran
