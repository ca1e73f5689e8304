#pragma once

#include "report/scorereports.h"

namespace Quilbran {

// The printed HEMORR2HAGES score.
class TQuickReportImage1 : public ScoreReport
{
    Q_OBJECT
public:
    explicit TQuickReportImage1(QObject *parent = nullptr);
};

} // namespace Quilbran
