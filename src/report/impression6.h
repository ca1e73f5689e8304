#pragma once

#include "report/scorereports.h"

namespace Quilbran {

// The printed ATRIA score.
class TQuickReportImage6 : public ScoreReport
{
    Q_OBJECT
public:
    explicit TQuickReportImage6(QObject *parent = nullptr);
};

} // namespace Quilbran
