#include "base/systempath.h"

#include <QDir>

namespace Quilbran {

QByteArray systemFileName(const QString &path)
{
    return QDir::toNativeSeparators(path).toUtf8();
}

} // namespace Quilbran
