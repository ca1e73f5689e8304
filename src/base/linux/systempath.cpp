#include "base/systempath.h"

#include <QFile>

namespace Quilbran {

QByteArray systemFileName(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace Quilbran
