#include "ui/info/helplauncher.h"

#include "helpviewer/helpviewer.h"
#include "helpdigest.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QWidget>

namespace Quilbran {

namespace {

QString executableFolder()
{
    QString folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

// F1 alone (a keypad or group-switch flag does not count), with no mouse button held down.
bool isHelpKey(const QKeyEvent *press)
{
    constexpr Qt::KeyboardModifiers kChords = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return press->key() == Qt::Key_F1 && !(press->modifiers() & kChords) && QApplication::mouseButtons() == Qt::NoButton;
}

} // namespace

HelpLauncher::HelpLauncher(QWidget *window, const QString &fileName)
    : QObject(window)
    , m_window(window)
    , m_fileName(fileName)
    , m_installedPath(executableFolder() + fileName)
{
    HelpViewer::setShippedDigest(shippedDigest());
    QCoreApplication::instance()->installEventFilter(this);
}

HelpLauncher::~HelpLauncher()
{
    HelpViewer::htmlHelp(nullptr, m_installedPath, HelpViewer::Command::CloseAll, 0);
}

void HelpLauncher::showIndex()
{
    // The installed file beside the executable, as for F1: a file of that name in the current
    // folder is never the program's help.
    HelpViewer::htmlHelp(nullptr, m_installedPath, HelpViewer::Command::showIndex, 0);
}

QByteArray HelpLauncher::shippedDigest()
{
    return QByteArray::fromHex(QByteArrayLiteral(QUILBRAN_HELP_SHA256));
}

bool HelpLauncher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    if (static_cast<QWidget *>(watched)->window() != m_window)
        return false;
    // While a modal window is up the main window takes no keys.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != m_window)
        return false;
    if (!isHelpKey(static_cast<QKeyEvent *>(event)))
        return false;
    // The help file has no map of context numbers: every control's help is the default topic.
    if (!m_fileName.isEmpty())
        HelpViewer::htmlHelp(nullptr, m_installedPath, HelpViewer::Command::HelpContext, 0);
    return true;
}

} // namespace Quilbran
