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

} // namespace

HelpLauncher::HelpLauncher(QWidget *form, const QString &helpFile, KeyDownHandler previousKeyDown)
    : QObject(form)
    , m_form(form)
    , m_helpFile(helpFile)
    , m_fullHelpPath(executableFolder() + helpFile)
    , m_previousKeyDown(std::move(previousKeyDown))
{
    setObjectName(QStringLiteral("HHComp1"));
    HelpViewer::setShippedDigest(shippedDigest());
    QCoreApplication::instance()->installEventFilter(this);
}

HelpLauncher::~HelpLauncher()
{
    HelpViewer::htmlHelp(nullptr, m_fullHelpPath, HelpViewer::Command::CloseAll, 0);
}

void HelpLauncher::showIndex()
{
    // The installed file beside the executable, as for F1: a file of that name in the current
    // folder is never the program's help.
    HelpViewer::htmlHelp(nullptr, m_fullHelpPath, HelpViewer::Command::showIndex, 0);
}

QByteArray HelpLauncher::shippedDigest()
{
    return QByteArray::fromHex(QByteArrayLiteral(QUILBRAN_HELP_SHA256));
}

int HelpLauncher::helpContext(const QObject *control)
{
    return control ? control->property("helpContext").toInt() : 0;
}

int HelpLauncher::contextNumber() const
{
    if (const QWidget *active = m_form->focusWidget()) {
        if (const int context = helpContext(active))
            return context;
        if (const int context = helpContext(active->parentWidget()))
            return context;
    }
    return helpContext(m_form);
}

bool HelpLauncher::handleKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_F1 && Shift == Qt::NoModifier && QApplication::mouseButtons() == Qt::NoButton) {
        const int context = contextNumber();
        if (!m_helpFile.isEmpty())
            HelpViewer::htmlHelp(nullptr, m_fullHelpPath, HelpViewer::Command::HelpContext,
                                 static_cast<quintptr>(static_cast<unsigned>(context)));
        Key = 0;
    }
    if (m_previousKeyDown)
        m_previousKeyDown(Sender, Key, Shift);
    return Key == 0;
}

bool HelpLauncher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != m_form)
        return false;
    auto *press = static_cast<QKeyEvent *>(event);
    // The same press climbing from the control that ignored it to its parents.
    if (press == m_lastKey && m_lastReceiver && m_lastReceiver != widget && widget->isAncestorOf(m_lastReceiver)
        && press->key() == m_lastKeyCode && press->modifiers() == m_lastModifiers)
        return false;
    m_lastKey = press;
    m_lastKeyCode = press->key();
    m_lastModifiers = press->modifiers();
    m_lastReceiver = widget;
    // While a modal window is up the main window takes no keys.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != m_form)
        return false;

    int key = press->key();
    const Qt::KeyboardModifiers shift =
        press->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return handleKeyDown(m_form, key, shift);
}

} // namespace Quilbran
