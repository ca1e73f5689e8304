#pragma once

#include "report/scorereports.h"

namespace Quilbran {

// The printed ORBIT score.
class TQuickReportImage5 : public ScoreReport
{
    Q_OBJECT
public:
    explicit TQuickReportImage5(QObject *parent = nullptr);
};

} // namespace Quilbran
