#pragma once

#include "scores/scoring.h"

#include <QList>
#include <QLocale>
#include <QRectF>
#include <QString>

class QPaintDevice;
class QPainter;

namespace Quilbran {

// The scores side by side as one figure: a row per score, each a horizontal bar of its total on the
// score's own scale (0 to its maximum), filled in its class's colour and pattern, then the total,
// the class in words, the risk and its horizon. A score whose facts are not all known shows the
// range of totals they allow as a lighter, hatched extension of its bar and a bracket under it.
// The class reads without colour too: each class has its own tone and pattern besides its word, so
// the figure stays readable printed in grey.

// One row, as the assessment gives it. Totals are on the score's scale (a weighted score's decimals
// included); the classes are the program's three bands.
struct ScoreFigureRow
{
    QString label;              // "HAS-BLED", "grille REACH"
    double total = 0;           // the total the answers give
    double minimum = 0;         // the lowest and highest totals the unknown facts allow; both equal
    double maximum = 0;         //   to `total` when every fact is known
    double scaleMaximum = 1;    // the highest total the score can reach
    Band band = Band::Low;      // the class of `total`
    Band lowestBand = Band::Low;   // the classes of `minimum` and `maximum`
    Band highestBand = Band::Low;
    QString classWords;         // "faible", "faible à élevé"; empty: told from the bands
    QString risk;               // "3,74 hémorragies majeures pour 100 patients-années"
    QString horizon;            // what the figure covers and where it comes from, "(Pisters 2010)"
    bool incomplete = false;
    bool grid = false;          // a grid that goes with the row above it (REACH beside Ducrocq): indented
    bool classless = false;     // a total without a published class: a neutral bar, no class sample

    bool operator==(const ScoreFigureRow &) const = default;
};

// Where the figure puts a row, in the painter's coordinates.
struct ScoreFigureRowGeometry
{
    QRectF row;
    QRectF track;    // the scale from 0 (its left edge) to the score's maximum (its right edge)
    QRectF text;
    double xOf(double total, double scaleMaximum) const;
};

namespace ScoreFigure {

// The row's first text line: "3 / 9 — élevé", "de 1 à 5 / 7 — faible à élevé (incomplet)".
QString totalText(const ScoreFigureRow &row, const QLocale &locale = QLocale());
// The row's second line: the risk and its horizon.
QString riskText(const ScoreFigureRow &row);

// The height the figure takes on `device` at its natural size (its text at kPointSize), in the
// device's units. A smaller rect gets the same figure scaled down, text included.
double naturalHeight(int rowCount, const QPaintDevice *device);
inline constexpr double kPointSize = 8.5;

// The rows' places when the figure is drawn into `rect` on `device`.
QList<ScoreFigureRowGeometry> layout(const QRectF &rect, const QList<ScoreFigureRow> &rows, const QPaintDevice *device);

// Whether every row's texts fit on their lines when the figure is drawn into `rect` on `device`
// (otherwise they are cut short with "…").
bool textsFit(const QRectF &rect, const QList<ScoreFigureRow> &rows, const QPaintDevice *device,
              const QLocale &locale = QLocale());
// The width, in the device's units, at which the figure at its natural height shows every text whole.
double naturalWidth(const QList<ScoreFigureRow> &rows, const QPaintDevice *device, const QLocale &locale = QLocale());

// Draws the figure into `rect` (device units of the painter's device; its physical sizes, pens,
// patterns and fonts, come from the device's resolution, so a screen and a page draw the same figure).
void render(QPainter &painter, const QRectF &rect, const QList<ScoreFigureRow> &rows,
            const QLocale &locale = QLocale());

} // namespace ScoreFigure

} // namespace Quilbran
