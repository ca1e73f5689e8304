#pragma once

#include <QtGlobal>

namespace Quilbran {

// The bound on a print's waits on the system's print service, the same on every system: a service
// that accepts the job and never answers costs that much, and then is said not to answer.
namespace PrintSpooler {

// What one print may spend waiting on the print service, all exchanges together. The time spent
// between exchanges (drawing the page) is not counted.
class Budget
{
public:
    explicit Budget(int milliseconds = kDefaultMilliseconds)
        : m_left(milliseconds)
    {
    }
    static constexpr int kDefaultMilliseconds = 5000;

    int left() const { return m_left; }
    void spend(qint64 milliseconds) { m_left = int(qMax<qint64>(0, m_left - milliseconds)); }

private:
    int m_left;
};

} // namespace PrintSpooler

} // namespace Quilbran
