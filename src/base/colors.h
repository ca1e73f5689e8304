#pragma once

#include <QColor>

namespace Quilbran {

// The program's colours (the band colours of the scores are the engine's: scores/scoring.h).
inline const QColor kWindowColor(77, 77, 57);     // main window, notebook and chart
inline const QColor kDarkRed(174, 0, 0);          // banner bands, edit-field frames
inline const QColor kCreditColor(255, 255, 232);  // credit line and e-mail link of the main window
inline const QColor kLinkHoverColor(255, 255, 128);
inline const QColor kInfoBack(140, 132, 104);    // reference and about windows
inline const QColor kInfoTitle(255, 248, 179);
inline const QColor kInfoGold(255, 209, 87);

} // namespace Quilbran
