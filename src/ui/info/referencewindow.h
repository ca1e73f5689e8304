#pragma once

#include "base/firstframe.h"
#include "scores/scoredefinition.h"
#include "ui/info/infowindow.h"

class QStackedWidget;

namespace Quilbran {

class ClickableImage;

// The score reference window: one page of fixed explanations per score, in the order of the main
// window's sheets, stepped with two arrow buttons and closed by a right-click. The page in view is
// the window's own; it survives closing and is never reset.
class ReferenceWindow : public InfoWindow
{
    Q_OBJECT
public:
    explicit ReferenceWindow(QWidget *parent = nullptr, Contents contents = Contents::Built);

    static constexpr int kPageCount = int(kSheetCount);

    // What the arrows do: the page before, the page after; nothing past the first or the last.
    void previousPage();
    void nextPage();

    // One page a score, built with the window's contents.
    QStackedWidget *pageStack() const { return m_pageStack; }
    ClickableImage *previousButton() const { return m_previousButton; }
    ClickableImage *nextButton() const { return m_nextButton; }

protected:
    void buildDeferredContents() override;

private:
    void showPage(int target);

    QStackedWidget *const m_pageStack;
    ClickableImage *const m_previousButton;
    ClickableImage *const m_nextButton;
};

} // namespace Quilbran
