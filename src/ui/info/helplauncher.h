#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QWidget;

namespace Quilbran {

// The help of the main window: "Aide" opens the help file on its index, F1 anywhere in the window
// opens it on its default topic, and every help window closes when the launcher goes with its
// window.
//
// Qt has no key preview; the launcher watches the key presses of the whole application and takes
// F1 aimed at its window or one of the window's controls, before the focused control sees it.
class HelpLauncher : public QObject
{
    Q_OBJECT
public:
    // Serves `window`: the help file is `fileName` in the executable's folder, the path computed
    // here, once.
    HelpLauncher(QWidget *window, const QString &fileName);
    // Closes every help window of the process.
    ~HelpLauncher() override;

    QString fileName() const { return m_fileName; }
    // The installed help file: `fileName` beside the executable, whatever the current folder.
    QString installedPath() const { return m_installedPath; }

    // What "Aide" does: the installed help file on its index tab.
    void showIndex();

    // The SHA-256 digest of the help file the build made: the viewer shows no other file.
    static QByteArray shippedDigest();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *const m_window;
    const QString m_fileName;
    const QString m_installedPath;
};

} // namespace Quilbran
