#pragma once

#include "base/firstframe.h"
#include "ui/info/infowindow.h"

class QLabel;

namespace Quilbran {

class FilledPanel;
class LinkLabel;
class TextFader;

// The about window: who made the program, a rotating line of their qualifications, the logo on the
// red band and the links to the web site and the e-mail address. It has no border and no button; a
// right-click anywhere closes it. Its fading line runs from creation on, so every opening finds the
// cycle where it stands.
class AboutWindow : public InfoWindow
{
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *parent = nullptr, Contents contents = Contents::Built);

    TextFader *qualificationsFader() const { return m_qualifications; }
    FilledPanel *band() const { return m_band; }
    LinkLabel *siteLink() const { return m_siteLink; }
    LinkLabel *mailLink() const { return m_mailLink; }

protected:
    // The two captions sized to their text ("Site Web :", "E mail :").
    void buildDeferredContents() override;
    void showEvent(QShowEvent *event) override;

private:
    // In creation order, so the disc lies under the labels and the fading line.
    QLabel *const m_disc;
    QLabel *const m_credit;
    QLabel *const m_authorName;
    QLabel *const m_specialty;
    TextFader *const m_qualifications;
    FilledPanel *const m_band;
    QLabel *const m_logo;
    QLabel *const m_siteCaption;
    LinkLabel *const m_siteLink;
    QLabel *const m_mailCaption;
    LinkLabel *const m_mailLink;
};

} // namespace Quilbran
