#pragma once

#include <QDate>

#include <functional>

namespace Quilbran {

// Today's local date, from the system clock or from a source a test hands in (a day can then pass
// without waiting for midnight).
namespace Clock {

QDate today();

using TodaySource = std::function<QDate()>;
// An empty source gives the system clock back.
void setTodaySource(TodaySource source);

} // namespace Clock

} // namespace Quilbran
