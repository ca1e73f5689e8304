#pragma once

#include "report/scorereports.h"

namespace Quilbran {

// The printed Beyth score.
class TQuickReportImage3 : public ScoreReport
{
    Q_OBJECT
public:
    explicit TQuickReportImage3(QObject *parent = nullptr);
};

} // namespace Quilbran
