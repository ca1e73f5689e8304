#include "scores/scoredefinition.h"

#include <array>

namespace Quilbran {

std::span<const ScoreDefinition *const> sheetDefinitions()
{
    static const std::array<const ScoreDefinition *, kSheetCount> sheets{
        &hasBledDefinition(), &hemorrhagesDefinition(), &shiremanDefinition(), &ducrocqDefinition(),
        &beythDefinition(), &orbitDefinition(), &atriaDefinition()};
    return sheets;
}

} // namespace Quilbran
