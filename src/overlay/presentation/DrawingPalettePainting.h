#pragma once

#include "overlay/presentation/DrawingPaletteLayout.h"

#include <QChar>
#include <QRegion>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

// How the palette draws a named symbol: one glyph of an icon font.
struct PaletteSymbol {
  QString fontFamily;
  QChar glyph;
};
using PaletteSymbolSource = std::function<std::optional<PaletteSymbol>(const QString& symbolName)>;

// The palette's look: dark capsule, lit tool in the system yellow, ringed
// swatch, undo, clear and close; tool titles in the interface language.
namespace DrawingPalettePainting {

struct Selection {
  AnnotationToolMode tool;
  AnnotationInkColor color;
};

// The layout with the titles measured in the palette's font.
DrawingPaletteLayout layout(const QSizeF& windowSize);
QRegion capsuleRegion(const QRectF& capsule);
// Icons are left out where the source is empty or does not know a symbol.
void paint(QPainter& painter, const DrawingPaletteLayout& layout, const Selection& selection,
           const PaletteSymbolSource& symbols);

}  // namespace DrawingPalettePainting
