#include "base/systemintegration.h"

namespace Quilbran {

namespace SystemIntegration {

// The X11 or Wayland session's own settings (fontconfig's rendering, the locale) are the program's.
int &beforeApplication(int &argc)
{
    return argc;
}

// The desktop's own choice, through fontconfig (Debian's: slight, vertical only).
QFont::HintingPreference textHinting()
{
    return QFont::PreferDefaultHinting;
}

} // namespace SystemIntegration

} // namespace Quilbran
