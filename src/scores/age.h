#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace Quilbran {

// The patient's age on the examination date, from a date of birth that may lack its day, its month or
// both, and the answer it gives to an item "oui from N years on".

namespace Age {

// A date of birth as the date field holds it: the year is always there; the day and the month may
// be empty. Day and month are not checked against the calendar when they are typed.
struct BirthDate
{
    int year = 0;
    std::optional<int> month;
    std::optional<int> day;
};

// Reads the date field's text ("18/05/1965", " 5/ 3/1940", "  /  /1965"). Empty when the four year
// digits are not all there.
std::optional<BirthDate> parseBirthDate(const QString &fieldText);

// True in a leap year of the Gregorian calendar.
bool isLeapYear(int year);
int daysInMonth(int year, int month);

// Age in whole years on `on` of a person born on `day`/`month`/`year` (a real calendar date, which
// may be later than `on`: the result is then negative). The birthday of someone born on
// 29 February is 1 March in a year without that day.
int exactAge(int year, int month, int day, const QDate &on);

// What the date of birth says about the age on the examination date.
struct AgeRange
{
    enum class Status {
        Known,    // the age lies within minimum..maximum (equal when the birthday is known)
        Future,   // every possible birth date is after the examination date
        TooOld,   // even the youngest possible age is over kMaximumAge
        NoDate,   // no examination date to count from
    };
    Status status = Status::NoDate;
    int minimum = 0;
    int maximum = 0;
    // The day or the month is empty or is no day of the calendar (31 April, month 13): the
    // birthday is unknown and the range covers every birth date the year allows.
    bool dayUnknown = false;
    bool monthUnknown = false;
    bool dayImpossible = false;   // a day was typed that the month (or no month) has
    bool monthImpossible = false; // a month was typed outside 1 to 12

    bool exact() const { return status == Status::Known && minimum == maximum; }
};

// Ages above this are refused as a typing error.
inline constexpr int kMaximumAge = 120;

// Birth dates after the examination date are left out of the range: a patient is born by then.
AgeRange ageRange(const BirthDate &birth, const QDate &examination);

// The answer to an item that is "oui" from `minimumAge` years on.
enum class Decision {
    Yes,
    No,
    Undecided, // the unknown birthday decides
    Refused,   // the date cannot be a patient's: born after the examination, over 120, no examination date
};
Decision decideAtLeast(const AgeRange &range, int minimumAge);

// Why an age item was left as it was (Undecided), or why the date answers nothing (Refused), in
// French for the user; empty for Yes and No.
QString undecidedReason(const AgeRange &range, int minimumAge);
QString refusalText(const AgeRange &range);

} // namespace Age

} // namespace Quilbran
