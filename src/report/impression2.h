#pragma once

#include "report/scorereports.h"

namespace Quilbran {

// The printed Ducrocq score.
class TQuickReportImage2 : public ScoreReport
{
    Q_OBJECT
public:
    explicit TQuickReportImage2(QObject *parent = nullptr);
};

} // namespace Quilbran
