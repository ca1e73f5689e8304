#pragma once

// What the end-to-end programs share to drive the real program on an X server: its environment and
// a bounded run of an X tool (xdotool, import).

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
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

} // namespace XTools
