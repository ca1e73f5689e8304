#pragma once

#include "scores/scoredefinition.h"

#include <QString>

namespace Quilbran {

// The sheet whose score name starts with `name` ("Ducrocq" for "Ducrocq (REACH)"), or null.
inline const ScoreDefinition *sheetNamed(const QString &name)
{
    for (const ScoreDefinition *def : sheetDefinitions()) {
        if (QString::fromUtf8(def->scoreName).section(u' ', 0, 0) == name)
            return def;
    }
    return nullptr;
}

} // namespace Quilbran
