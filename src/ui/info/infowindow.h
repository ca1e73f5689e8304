#pragma once

#include <QDialog>

class QContextMenuEvent;

namespace Quilbran {

// A window of fixed information opened over the main window: borderless, of a fixed size, on the
// information background, with no menu at all: asking for a context menu anywhere in it (a
// right-click, the menu key) closes it instead. Created once at start-up and hidden; every opening
// finds it as the last one left it.
//
// Created with deferred contents, it puts off what start-up need not wait for (pages to build, fonts
// to load) until completeContents(), at the latest until it is first shown.
class InfoWindow : public QDialog
{
    Q_OBJECT
public:
    // Builds what a window created with deferred contents put off, once.
    void completeContents();
    void setVisible(bool visible) override;

protected:
    InfoWindow(QWidget *parent, const QString &objectName, const QString &title, QSize size);

    // What the window builds late; called once, by completeContents().
    virtual void buildDeferredContents() = 0;

    // Every control of the window passes the request up to here; it closes the window with the
    // cancel result, and the object stays alive for the next opening.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool m_complete = false;
};

} // namespace Quilbran
