/*
 * Draws the palette from a computed layout: shadow, dark capsule, its border, dividers, then each
 * control by its kind, with the tool and colour that match the selection drawn as selected.
 * layout() measures tool titles with titleFont, the same font drawTool writes them in, so measured
 * and drawn widths agree. Icons come from the caller's symbol source as one glyph of an icon font
 * each; a missing source or symbol leaves only the background. capsuleRegion turns the same
 * capsule shape into a region for cutting a window to it.
 */
#include "overlay/presentation/DrawingPalettePainting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace DrawingPalettePainting {

namespace {

constexpr double iconSize = 12;
constexpr double closeIconSize = 11.5;
// The dark appearance's system colours, as the control bar uses them.
const QColor systemYellow(255, 214, 10);
const QColor systemRed(255, 69, 58);

QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, static_cast<float>(opacity)); }

QColor withOpacity(QColor colour, double opacity) {
  colour.setAlphaF(static_cast<float>(opacity));
  return colour;
}

// Shared by measuring in layout() and drawing in drawTool; changing it in only one place would
// make titles overflow their buttons or leave gaps.
QFont titleFont() {
  QFont font;
  font.setPixelSize(11);
  font.setBold(true);
  return font;
}

QPainterPath capsulePath(const QRectF& capsule) {
  QPainterPath path;
  const double radius = capsule.height() / 2;
  path.addRoundedRect(capsule, radius, radius);
  return path;
}

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& colour) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  painter.fillPath(path, colour);
}

// The glyph centred in `rect`, or nothing when the source has none.
void drawSymbol(QPainter& painter, const PaletteSymbolSource& symbols, const QString& name, const QRectF& rect,
                double pixelSize, const QColor& colour) {
  // An empty std::function counts as no source and is not called.
  const auto symbol = symbols ? symbols(name) : std::nullopt;
  if (!symbol) return;
  QFont font(symbol->fontFamily);
  font.setPixelSize(qRound(pixelSize));
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(rect, Qt::AlignCenter, QString(symbol->glyph));
}

void drawTool(QPainter& painter, const DrawingPaletteLayout::Control& control, AnnotationToolMode tool, bool selected,
              const PaletteSymbolSource& symbols) {
  fillRounded(painter, control.rect, 8, selected ? systemYellow : white(0.1));
  const QColor foreground = selected ? QColor(Qt::black) : white(0.9);
  // Insets of 8 and 6 match the tool padding the layout adds, so inner is the icon-and-title box
  // it measured.
  const QRectF inner = control.rect.adjusted(8, 6, -8, -6);
  drawSymbol(painter, symbols, iconName(tool), QRectF(inner.left(), inner.top(), iconSize, inner.height()), iconSize,
             foreground);
  painter.setFont(titleFont());
  painter.setPen(foreground);
  // The title starts after the icon and the 4 of spacing the layout reserved.
  painter.drawText(inner.adjusted(iconSize + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, shortTitle(tool));
}

void drawSwatch(QPainter& painter, const QRectF& rect, AnnotationInkColor colour, bool selected) {
  QPainterPath circle;
  circle.addEllipse(rect);
  painter.fillPath(circle, swatchColor(colour));
  // A selected swatch gets a ring of 2.2, the others a hairline of 0.6.
  painter.strokePath(circle, QPen(Qt::white, selected ? 2.2 : 0.6));
}

void drawButton(QPainter& painter, const QRectF& rect, DrawingPaletteLayout::Button button,
                const PaletteSymbolSource& symbols) {
  switch (button) {
    case DrawingPaletteLayout::Button::undo:
      fillRounded(painter, rect, 7, white(0.12));
      drawSymbol(painter, symbols, QStringLiteral("arrow.uturn.backward"), rect, iconSize, Qt::white);
      break;
    case DrawingPaletteLayout::Button::clear:
      fillRounded(painter, rect, 7, withOpacity(systemRed, 0.16));
      drawSymbol(painter, symbols, QStringLiteral("trash"), rect, iconSize, QColor::fromRgbF(1.0f, 0.48f, 0.48f));
      break;
    case DrawingPaletteLayout::Button::close:
      // Close has no background, only its glyph.
      drawSymbol(painter, symbols, QStringLiteral("xmark"), rect, closeIconSize, white(0.75));
      break;
  }
}

}  // namespace

DrawingPaletteLayout layout(const QSizeF& windowSize) {
  const QFontMetricsF metrics(titleFont());
  // metrics is captured by reference, which holds because make calls the lambda only while it
  // runs.
  return DrawingPaletteLayout::make(windowSize, iconSize, metrics.height(), [&metrics](AnnotationToolMode tool) {
    return metrics.horizontalAdvance(shortTitle(tool));
  });
}

QRegion capsuleRegion(const QRectF& capsule) {
  // The rounded path is flattened to a polygon and rounded to integer points for the region.
  return QRegion(capsulePath(capsule).toFillPolygon().toPolygon(), Qt::WindingFill);
}

void paint(QPainter& painter, const DrawingPaletteLayout& layout, const Selection& selection,
           const PaletteSymbolSource& symbols) {
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  // A soft shadow, black at 0.45 spread over 10 and 4 lower, in layers.
  constexpr int shadowLayers = 5;
  // From the widest layer, spread 10, down to spread 2, each at alpha 0.075; they stack so the
  // shadow darkens toward the capsule, reaching about 0.32 where all five overlap.
  for (int i = shadowLayers; i >= 1; --i) {
    const double spread = 10.0 * i / shadowLayers;
    painter.fillPath(capsulePath(layout.capsule.translated(0, 4).adjusted(-spread, -spread, spread, spread)),
                     QColor::fromRgbF(0, 0, 0, static_cast<float>(0.45 / (shadowLayers + 1))));
  }
  const QPainterPath capsule = capsulePath(layout.capsule);
  painter.fillPath(capsule, QColor::fromRgbF(0.09f, 0.11f, 0.16f, 0.92f));
  painter.strokePath(capsule, QPen(white(0.2), 1));
  for (const QRectF& divider : layout.dividers) painter.fillRect(divider, white(0.2));
  for (const auto& control : layout.controls) {
    if (const auto* tool = std::get_if<AnnotationToolMode>(&control.action)) {
      drawTool(painter, control, *tool, *tool == selection.tool, symbols);
    } else if (const auto* colour = std::get_if<AnnotationInkColor>(&control.action)) {
      drawSwatch(painter, control.rect, *colour, *colour == selection.color);
    } else {
      // Any control that is neither a tool nor a colour is a Button.
      drawButton(painter, control.rect, std::get<DrawingPaletteLayout::Button>(control.action), symbols);
    }
  }
}

}  // namespace DrawingPalettePainting
