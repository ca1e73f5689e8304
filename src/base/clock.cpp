/*
 * Answers today's date from one function-local source, built on first use and replaced through the
 * reference source() returns.
 */
#include "base/clock.h"

namespace Quilbran {

namespace Clock {

namespace {

TodaySource &source()
{
    static TodaySource today;
    return today;
}

} // namespace

QDate today()
{
    return source() ? source()() : QDate::currentDate();
}

void setTodaySource(TodaySource today)
{
    source() = std::move(today);
}

} // namespace Clock

} // namespace Quilbran
