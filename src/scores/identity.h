#pragma once

#include <QString>

namespace Quilbran {

// Who the assessment is about and when, as the identification fields hold it: the names as typed, the
// dates as their masked fields return them ("18/05/1965", "  /  /    " when empty). Every reader (the
// sheets' pages, the summary, the bilan, its page and note, the file names) takes this one shape.
struct Identity
{
    QString surname;
    QString firstName;
    QString birthDate;
    QString examinationDate;

    bool operator==(const Identity &) const = default;
};

} // namespace Quilbran
