#include "platform/fonts.h"

#include <QStringList>

namespace Fonts {

QFont arial(int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont msSansSerif(int pixelSize, bool bold)
{
    QFont font;
    // Where the bitmap face is missing, Liberation Sans is closest in width at this size: wider faces
    // would cut captions laid out for MS Sans Serif.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace Fonts
