#include "base/firstframe.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace Quilbran {

namespace FirstFrame {

namespace {

// Waits for the window's first paint event; the paint is part of one update of the whole window,
// which ends with the frame handed over, so the work is queued behind it.
class Watcher : public QObject
{
public:
    Watcher(QWidget *window, std::function<void()> work)
        : QObject(window)
        , m_work(std::move(work))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_queued) {
            m_queued = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, [work = std::move(m_work)] { work(); });
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_work;
    bool m_queued = false;
};

} // namespace

void after(QWidget *window, std::function<void()> work)
{
    new Watcher(window, std::move(work));
}

} // namespace FirstFrame

} // namespace Quilbran
