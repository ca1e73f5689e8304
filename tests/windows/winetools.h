#pragma once

// What the Wine tests share: a Windows program run under Wine to its end, on the X server and in the
// Wine prefix that scripts/windows-test sets up, and the prefix's Windows paths as Linux ones.

#include "xtools.h"

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace WineTools {

// The environment of a Windows program on `display`: the fonts of its prefix's Windows folder
// alone, none of this machine's (scripts/windows-test names the fontconfig that has none).
inline QProcessEnvironment environment(const QString &display)
{
    QProcessEnvironment env = XTools::environment(display);
    if (qEnvironmentVariableIsSet("QUILBRAN_WINE_FONTCONFIG"))
        env.insert(QStringLiteral("FONTCONFIG_FILE"), qEnvironmentVariable("QUILBRAN_WINE_FONTCONFIG"));
    return env;
}

// Runs a Windows program under Wine (QUILBRAN_WINE) to its end: its exit status, or -1 when it hung.
// Wine hands Linux only the status's low byte (1150 comes back as 126).
inline int run(const QString &display, const QStringList &arguments, int milliseconds = 60000, QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(environment(display));
    process.start(qEnvironmentVariable("QUILBRAN_WINE"), arguments);
    if (!process.waitForFinished(milliseconds)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A Windows path of the prefix (C:\...) as a Linux one.
inline QString linuxPath(const QString &windowsPath)
{
    QString path = windowsPath.trimmed();
    if (path.startsWith(QLatin1String("C:\\"), Qt::CaseInsensitive))
        path = qEnvironmentVariable("WINEPREFIX") + QStringLiteral("/drive_c/") + path.mid(3);
    return QDir::cleanPath(path.replace(QLatin1Char('\\'), QLatin1Char('/')));
}

// A variable of the Windows environment (LOCALAPPDATA, ProgramData...), empty when unknown.
inline QString variable(const QString &display, const QString &name)
{
    QByteArray out;
    if (run(display, {QStringLiteral("cmd"), QStringLiteral("/c"), QStringLiteral("echo %%1%").arg(name)}, 30000, &out) != 0)
        return QString();
    return QString::fromLocal8Bit(out).trimmed();
}

} // namespace WineTools
