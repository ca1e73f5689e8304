#pragma once

#include <QFont>

// Fonts by face and character height in pixels, as the window layouts give them. Arial is served by
// Liberation Sans (same metrics); "MS Sans Serif" falls back to a sans-serif face of the same height.
namespace Fonts {

QFont arial(int pixelSize, bool bold = false);
QFont msSansSerif(int pixelSize = 11, bool bold = false);

} // namespace Fonts
