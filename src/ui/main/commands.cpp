/*
 * Gives window commands their shortcuts and shows those keys in French. The constructor registers
 * the shortcuts, then builds the tooltip from them through the key translation. On activation, the
 * event handler swallows shortcuts while a modal window is open.
 */
#include "ui/main/commands.h"

#include <QApplication>
#include <QHash>
#include <QKeySequence>

namespace Quilbran {

QString frenchKeyText(QKeyCombination keys)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("Shift"), QStringLiteral("Maj")},
        {QStringLiteral("Left"), QStringLiteral("Gauche")},
        {QStringLiteral("Right"), QStringLiteral("Droite")},
        {QStringLiteral("Up"), QStringLiteral("Haut")},
        {QStringLiteral("Down"), QStringLiteral("Bas")},
        {QStringLiteral("PgUp"), QStringLiteral("Page précédente")},
        {QStringLiteral("PgDown"), QStringLiteral("Page suivante")},
        {QStringLiteral("Del"), QStringLiteral("Suppr")},
        {QStringLiteral("Ins"), QStringLiteral("Inser")},
        {QStringLiteral("Home"), QStringLiteral("Origine")},
        {QStringLiteral("End"), QStringLiteral("Fin")},
        {QStringLiteral("Esc"), QStringLiteral("Echap")},
        {QStringLiteral("Return"), QStringLiteral("Entrée")},
        {QStringLiteral("Space"), QStringLiteral("Espace")},
    };
    // Portable text keeps Qt's English key names whatever the locale, so the table matches:
    // "Ctrl+PgUp" becomes "Ctrl+Page précédente". A plus key survives too, as "Ctrl++" splits into
    // "Ctrl" and two empty parts, which rejoin unchanged.
    QStringList parts = QKeySequence(keys).toString(QKeySequence::PortableText).split(u'+');
    for (QString &part : parts)
        part = names.value(part, part);
    return parts.join(u'+');
}

CommandAction::CommandAction(const QString &text, const QList<QKeySequence> &shortcuts, QObject *parent)
    : QAction(text, parent)
{
    setShortcuts(shortcuts);
    setShortcutContext(Qt::WindowShortcut);
    // Holding the keys down runs the command once.
    setAutoRepeat(false);
    // Reads the shortcuts back, so it must follow setShortcuts().
    const QString keys = shortcutText();
    if (!keys.isEmpty())
        setToolTip(QStringLiteral("%1 (%2)").arg(text, keys));
}

QString CommandAction::shortcutText() const
{
    QStringList texts;
    for (const QKeySequence &keys : shortcuts()) {
        // Only the first chord of a multi-key sequence is shown.
        if (!keys.isEmpty())
            texts << frenchKeyText(keys[0]);
    }
    return texts.join(QStringLiteral(" / "));
}

bool CommandAction::event(QEvent *event)
{
    // The shortcut is taken (no other control sees the key) and does nothing.
    if (event->type() == QEvent::Shortcut && QApplication::activeModalWidget())
        return true;
    return QAction::event(event);
}

} // namespace Quilbran
