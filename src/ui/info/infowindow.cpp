#include "ui/info/infowindow.h"

#include "base/colors.h"

#include <QContextMenuEvent>

namespace Quilbran {

InfoWindow::InfoWindow(QWidget *parent, const QString &objectName, const QString &title, QSize size)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setFixedSize(size);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kInfoBack);
    setPalette(pal);
    setAutoFillBackground(true);
}

void InfoWindow::completeContents()
{
    if (m_complete)
        return;
    m_complete = true;
    buildDeferredContents();
}

void InfoWindow::setVisible(bool visible)
{
    if (visible)
        completeContents();
    QDialog::setVisible(visible);
}

void InfoWindow::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    reject();
}

} // namespace Quilbran
