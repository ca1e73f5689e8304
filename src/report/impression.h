#pragma once

#include "report/scorereports.h"

namespace Quilbran {

// The printed HAS-BLED score.
class TQuickReportImage : public ScoreReport
{
    Q_OBJECT
public:
    explicit TQuickReportImage(QObject *parent = nullptr);
};

} // namespace Quilbran
