/*
 * Makes transparent 72 dpi canvases, picks Hangul-capable fonts with a style-hint fallback, and
 * measures and draws single text runs. drawText sizes its box with textSize, so text placed at a
 * corner lands exactly where a caller's own measurement put it.
 */
#include "capture/compositor/CardCanvas.h"

#include <QFontMetricsF>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// QImage stores whole dots per metre; 2835 reads back as exactly 72 dpi.
constexpr int dotsPerMetreAt72Dpi = 2835;

QFont font(const QStringList& families, QFont::StyleHint fallback, double size, QFont::Weight weight) {
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(fallback);
  font.setPointSizeF(size);
  font.setWeight(weight);
  return font;
}

}  // namespace

namespace CardCanvas {

QImage create(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;
  image.setDotsPerMeterX(dotsPerMetreAt72Dpi);
  image.setDotsPerMeterY(dotsPerMetreAt72Dpi);
  image.fill(Qt::transparent);
  return image;
}

QFont systemFont(double size, QFont::Weight weight) {
  return font({u"Noto Sans CJK KR"_s}, QFont::SansSerif, size, weight);
}

QFont monospacedSystemFont(double size, QFont::Weight weight) {
  return font({u"Noto Sans Mono CJK KR"_s, u"DejaVu Sans Mono"_s}, QFont::Monospace, size, weight);
}

QSizeF textSize(const QFont& font, const QString& text) {
  // Metrics are taken against a 1 x 1 canvas so they use the same 72 dpi as the drawing; the
  // static is built once, on the first call.
  static const QImage measuringDevice = create({1, 1});
  return QFontMetricsF(font, &measuringDevice).size(0, text);
}

void drawText(QPainter& painter, QPointF topLeft, const QFont& font, const QColor& color, const QString& text) {
  painter.setFont(font);
  painter.setPen(color);
  // TextDontClip keeps any glyph parts that fall outside the measured box from being cut off.
  painter.drawText(QRectF(topLeft, textSize(font, text)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

}  // namespace CardCanvas
