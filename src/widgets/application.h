#pragma once

#include <QApplication>
#include <QString>

namespace Quilbran {

// The application object. Besides the title it reports, like a desktop program should, an error that
// an event handler let escape: a message box captioned with the title, and the program goes on.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    // The title is the caption of the program's error and warning boxes (MessageBox).
    static QString title();
    static void setTitle(const QString &title);

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows the error box for `text`; used by notify() and by code that catches an error itself.
    static void reportError(const QString &text);
};

} // namespace Quilbran
