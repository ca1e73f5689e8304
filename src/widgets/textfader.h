#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QTimer;

namespace Quilbran {

// A strip that shows its lines one at a time and cross-fades from each line to the next. A timer
// drives it: after a start delay the next line fades in over the previous one, a fade step every fade
// delay, then stays fully shown for the line delay before the following line begins. After the last
// line it starts again at the first; a repeat count of 0 means it never stops.
//
// The strip has no background of its own: what lies beneath it shows through. The text takes the
// widget's font and its WindowText colour, centred and word-wrapped.
//
// tick() is the whole state machine; the timer only calls it, and painting only reads the state, so
// the cycle can be stepped without waiting for the timer.
class TextFader : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStartDelay = 5;      // ms from activation to the first tick
    static constexpr int kDefaultLineDelay = 1250;
    static constexpr int kDefaultFadeDelay = 30;
    static constexpr int kDefaultFadeStep = 4; // per cent

    // Active from creation: the first tick comes kStartDelay ms later, shown or not.
    explicit TextFader(QWidget *parent = nullptr);
    ~TextFader() override;

    void setLines(const QStringList &lines);
    QStringList lines() const { return m_lines; }

    void setLineDelay(int ms);
    int lineDelay() const { return m_lineDelay; }
    void setFadeDelay(int ms);
    int fadeDelay() const { return m_fadeDelay; }
    void setFadeStep(int percent);
    int fadeStep() const { return m_fadeStep; }
    // Number of full passes over the lines before the display stops on the last one; 0: endless.
    void setRepeatCount(int count);
    int repeatCount() const { return m_repeatCount; }
    int completedCycles() const { return m_cycles; }

    // Starting (again) waits kStartDelay ms and goes on from wherever the cycle stands.
    void setActive(bool active);
    bool isActive() const;

    // The cycle's state: index of the line shown (-1 before the first tick), the line fading out and
    // the line fading in, and how far the fade has gone (0..100; 100 when the current line is fully shown).
    int currentIndex() const { return m_index; }
    QString previousText() const { return m_previousText; }
    QString currentText() const { return m_currentText; }
    int progress() const { return m_progress; }
    // The delay until the next tick as the timer has it now.
    int interval() const;

public slots:
    void tick();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage textLayer(const QString &text, qreal opacity) const;

    QTimer *const m_timer;
    QStringList m_lines;
    int m_lineDelay = kDefaultLineDelay;
    int m_fadeDelay = kDefaultFadeDelay;
    int m_fadeStep = kDefaultFadeStep;
    int m_repeatCount = 0;
    int m_cycles = 0;
    int m_index = -1;
    QString m_previousText;
    QString m_currentText;
    int m_progress = 100;
};

} // namespace Quilbran
