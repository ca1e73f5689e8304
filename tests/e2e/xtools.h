#pragma once

// What the end-to-end programs share to drive the real program on an X server: its environment and
// a bounded run of an X tool (xdotool, import), and where the visible windows it finds are.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace XTools {

// The test's environment on display `display`, where the program itself talks to the X server.
inline QProcessEnvironment environment(const QString &display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

// Runs `program` on that display for at most ten seconds; its output, or nothing if it failed.
inline std::optional<QByteArray> run(const QString &display, const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(environment(display));
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished();
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

// The screen geometry of each visible window that `xdotool search --onlyvisible` finds with
// `criteria` ("--name", "QUILBRAN"; "--pid", N), in the order it lists them.
inline QList<QRect> visibleWindows(const QString &display, const QStringList &criteria)
{
    QList<QRect> windows;
    const auto ids = run(display, QStringLiteral("xdotool"),
                         QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible")} + criteria);
    if (!ids)
        return windows;
    static const QRegularExpression pattern(QStringLiteral("Position: (-?\\d+),(-?\\d+).*Geometry: (\\d+)x(\\d+)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    for (const QByteArray &id : ids->split('\n')) {
        if (id.trimmed().isEmpty())
            continue;
        const auto geometry = run(display, QStringLiteral("xdotool"),
                                  {QStringLiteral("getwindowgeometry"), QString::fromLatin1(id.trimmed())});
        if (!geometry)
            continue;
        const QRegularExpressionMatch m = pattern.match(QString::fromLatin1(*geometry));
        if (m.hasMatch())
            windows << QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    }
    return windows;
}

} // namespace XTools
