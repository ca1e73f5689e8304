#include "platform/systempath.h"

#include <QDir>

QByteArray systemFileName(const QString &path)
{
    return QDir::toNativeSeparators(path).toUtf8();
}
