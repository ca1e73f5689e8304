#pragma once

#include <QAction>
#include <QKeyCombination>
#include <QString>

namespace Quilbran {

// The main window's commands: the eight of the command bar and "Bilan" in its order, then the three
// that take the result out of the program, from the keyboard only.
enum class Command {
    New,             // Nouveau
    Previous,        // Précédent
    Next,            // Suivant
    Print,           // Imprimer
    Results,         // Résultats
    About,           // A propos
    Help,            // Aide
    Quit,            // Quitter
    Bilan,           // Bilan du patient
    SaveAsPdf,       // Enregistrer en PDF
    PrintWithDialog, // Imprimer…
    CopyResult,      // Copier le résultat
};
inline constexpr int kCommandCount = int(Command::CopyResult) + 1;

// A key combination as the French keyboard names it: "Alt+Gauche", "Ctrl+Page précédente", "Ctrl+Maj+P".
QString frenchKeyText(QKeyCombination keys);

// The action of one command: its French name, its keyboard shortcuts (they work wherever the focus
// is in the window the action is added to, without repeat) and, when it has shortcuts, the tooltip
// that names them: "Suivant (Alt+Droite / Ctrl+Page suivante)". While a modal window is open (a
// question, the reference window) its shortcuts do nothing; trigger() always runs it.
class CommandAction : public QAction
{
    Q_OBJECT
public:
    CommandAction(const QString &text, const QList<QKeySequence> &shortcuts, QObject *parent);

    // The shortcuts as the tooltip names them, "Alt+Gauche / Ctrl+Page précédente"; empty for none.
    QString shortcutText() const;

protected:
    bool event(QEvent *event) override;
};

} // namespace Quilbran
