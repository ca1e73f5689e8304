#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace Quilbran {

// The help component of the main window: "Aide" opens the help file on its index, F1 anywhere in the
// window opens it on the topic of the active control's help context, and every help window closes
// when the component goes with its window.
//
// Qt has no key preview; the component watches the key presses of the whole application and keeps
// those aimed at its window or one of the window's controls, before the focused control sees them.
class HelpLauncher : public QObject
{
    Q_OBJECT
public:
    // A key-down handler: the key may be set to 0 to consume it.
    using KeyDownHandler = std::function<void(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)>;

    // Loads the component on `form`: the full help path is computed here, once, from the
    // executable's folder and `helpFile`. `previousKeyDown` is the form's own key-down handler, if
    // it has one; it is called after the component's, for every key.
    HelpLauncher(QWidget *form, const QString &helpFile, KeyDownHandler previousKeyDown = {});
    // Closes every help window of the process.
    ~HelpLauncher() override;

    QString helpFile() const { return m_helpFile; }
    QString fullHelpPath() const { return m_fullHelpPath; }
    const KeyDownHandler &previousKeyDown() const { return m_previousKeyDown; }

    // The show operation behind "Aide": the installed help file, beside the executable, on its index
    // tab.
    void showIndex();

    // The SHA-256 digest of the help file the build made: the viewer shows no other file.
    static QByteArray shippedDigest();

    // The component's key-down handler. Returns whether the key ended up consumed.
    bool handleKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);

    // The help context of a control: its "helpContext" property, 0 when none is set.
    static int helpContext(const QObject *control);
    // Of the form's active control, else of its owner, else of the form itself.
    int contextNumber() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *const m_form;
    const QString m_helpFile;
    const QString m_fullHelpPath;
    const KeyDownHandler m_previousKeyDown;
    // The key press last seen and where: a press a control ignores is offered again to each of its
    // parents, and the form must see each key once.
    const QEvent *m_lastKey = nullptr;
    int m_lastKeyCode = 0;
    Qt::KeyboardModifiers m_lastModifiers;
    QPointer<QWidget> m_lastReceiver;
};

} // namespace Quilbran
