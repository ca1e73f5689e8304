#pragma once

#include "base/firstframe.h"
#include "scores/scoredefinition.h"

#include <QDialog>

class QContextMenuEvent;
class QMenu;
class QStackedWidget;

namespace Quilbran {

class ClickableImage;

// The score reference window: one page of fixed explanations per score, in the order of the main
// window's sheets, stepped with two arrow buttons and closed by a right-click. The page in view is
// the window's own; it survives closing and is never reset.
class ReferenceWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ReferenceWindow(QWidget *parent = nullptr, Contents contents = Contents::Built);

    static constexpr int kPageCount = int(kSheetCount);

    // Event handlers. Each ignores its sender.
    void previousPage();     // previous page
    void nextPage();    // next page
    void closeFromMenu(); // closes the window

    // Builds the pages of a window created with deferred contents, once; showing it does this first.
    void buildPages();
    void setVisible(bool visible) override;

    QStackedWidget *const Notebook1;
    ClickableImage *const Image9;
    ClickableImage *const Image10;
    // The window's context menu. It has no items and is never shown: asking for it closes the window.
    QMenu *const PopupMenu1;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void showPage(int target);

    bool m_built = false;
};

} // namespace Quilbran
