#pragma once

#include <QFont>

namespace Quilbran {

// Fonts by face and character height in pixels, as the window layouts give them. Each is asked for
// by the first of its faces installed here: Arial, else Liberation Sans (same metrics); MS Sans
// Serif, else Microsoft Sans Serif, else Liberation Sans. Call them once the application exists.
namespace Fonts {

QFont arial(int pixelSize, bool bold = false);
QFont msSansSerif(int pixelSize = 11, bool bold = false);

} // namespace Fonts

} // namespace Quilbran
