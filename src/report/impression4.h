#pragma once

#include "report/scorereports.h"

namespace Quilbran {

// The printed Shireman score.
class TQuickReportImage4 : public ScoreReport
{
    Q_OBJECT
public:
    explicit TQuickReportImage4(QObject *parent = nullptr);
};

} // namespace Quilbran
