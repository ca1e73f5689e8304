#include "platform/systempath.h"

#include <QFile>

QByteArray systemFileName(const QString &path)
{
    return QFile::encodeName(path);
}
