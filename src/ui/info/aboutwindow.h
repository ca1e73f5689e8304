#pragma once

#include "base/firstframe.h"

#include <QDialog>

class QLabel;

namespace Quilbran {

class FilledPanel;
class LinkLabel;
class TextFader;

// The about window: who made the program, a rotating line of their qualifications, the logo on the
// red band and the links to the web site and the e-mail address. It has no border and no button; a
// right-click anywhere closes it. Created once at start-up and hidden; its fading line runs from then
// on, so every opening finds the cycle where it stands.
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *parent = nullptr, Contents contents = Contents::Built);

    // The context menu of the window, of the band and of the logo has no items: asking for it closes
    // the window (cancel result). The object stays alive for the next opening.
    void closeFromMenu();

    // Sets up the two captions sized to their text ("Site Web :", "E mail :"), in a window created
    // with deferred contents, once; showing it does this first.
    void fitLabels();
    void setVisible(bool visible) override;

    QLabel *const Image2;
    QLabel *const Label6;
    QLabel *const Label5;
    QLabel *const Label2;
    TextFader *const TextFader1;
    FilledPanel *const GradPan1;
    QLabel *const Image1;
    QLabel *const Label4;
    LinkLabel *const AsUrlLabel3;
    QLabel *const Label1;
    LinkLabel *const AsUrlLabel2;

protected:
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool m_fitted = false;
};

} // namespace Quilbran
