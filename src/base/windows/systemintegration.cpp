#include "base/systemintegration.h"

#include <QByteArray>
#include <QtGlobal>

namespace Quilbran {

namespace SystemIntegration {

// Text is drawn with Qt's FreeType engine from Windows' own font files (Arial, MS Sans Serif): the
// glyphs then have the shapes and advances the layouts were measured with, the same as on Linux. A
// platform chosen by the user (QT_QPA_PLATFORM, or -platform on the command line, which wins) is kept.
int &beforeApplication(int &argc)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("windows:fontengine=freetype"));
    return argc;
}

// Vertical only, as the Linux desktop's slight hinting: the FreeType engine would otherwise fit
// glyphs fully, and accents and capitals would reach a pixel higher than in the layouts.
QFont::HintingPreference textHinting()
{
    return QFont::PreferVerticalHinting;
}

} // namespace SystemIntegration

} // namespace Quilbran
