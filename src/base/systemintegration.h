#pragma once

#include <QFont>

namespace Quilbran {

// What the program settles with the window system before the application object connects to it;
// each system has its own (base/linux, base/windows). Returns `argc`, for the application's
// constructor.
namespace SystemIntegration {

int &beforeApplication(int &argc);

// How the program's fonts (base/fonts.h) fit their glyphs to the pixel grid.
QFont::HintingPreference textHinting();

} // namespace SystemIntegration

} // namespace Quilbran
