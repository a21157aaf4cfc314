/*
 * Draws one symbol of the icon table as a square icon of the given colour, for use outside QML. It
 * looks up the symbol's glyph, paints it in the icon font onto a transparent pixmap and wraps that
 * in a QIcon.
 */
#include "ui/SymbolIcon.h"

#include "ui/IconFont.h"
#include "ui/SymbolGlyphs.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

QIcon symbolIcon(QStringView symbolName, const QColor& colour, int pixelSize) {
  const auto codePoint = symbolCodePoint(symbolName);
  // An unknown name returns a null icon before anything is drawn.
  if (!codePoint) return {};
  QPixmap pixmap(pixelSize, pixelSize);
  // The fill leaves every pixel not covered by the glyph transparent.
  pixmap.fill(Qt::transparent);
  QFont font(IconFont::family());
  // The font's pixel size matches the pixmap's side, so the glyph fills the square it is centred
  // in.
  font.setPixelSize(pixelSize);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(*codePoint)));
  // Painting ends here, before the pixmap is handed to QIcon.
  painter.end();
  return QIcon(pixmap);
}
