#include "base/fonts.h"

#include "base/systemintegration.h"

#include <QFontDatabase>
#include <QStringList>

#include <initializer_list>

namespace Quilbran {

namespace Fonts {

namespace {

// The first of `faces` installed here, else the last one (the system's rules then choose for it).
// A font asked for by the face it will get is resolved once, and every size of it shares that
// face's fallback list; asked for by a missing name, each request would first look for that name.
QString installedFace(std::initializer_list<QLatin1StringView> faces)
{
    const QStringList installed = QFontDatabase::families();
    for (QLatin1StringView face : faces) {
        if (installed.contains(face, Qt::CaseInsensitive))
            return face;
    }
    return *(faces.end() - 1);
}

QFont font(const QString &face, int pixelSize, bool bold)
{
    QFont font(face);
    font.setPixelSize(pixelSize);
    font.setHintingPreference(SystemIntegration::textHinting());
    font.setBold(bold);
    return font;
}

} // namespace

QFont arial(int pixelSize, bool bold)
{
    // Liberation Sans has Arial's metrics.
    static const QString face = installedFace({QLatin1StringView("Arial"), QLatin1StringView("Liberation Sans")});
    return font(face, pixelSize, bold);
}

QFont msSansSerif(int pixelSize, bool bold)
{
    // Where the bitmap face is missing, Liberation Sans is closest in width at this size: wider faces
    // would cut captions laid out for MS Sans Serif.
    static const QString face = installedFace({QLatin1StringView("MS Sans Serif"),
                                               QLatin1StringView("Microsoft Sans Serif"),
                                               QLatin1StringView("Liberation Sans")});
    return font(face, pixelSize, bold);
}

} // namespace Fonts

} // namespace Quilbran
