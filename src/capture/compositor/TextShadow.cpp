/*
 * Draws text with a Gaussian drop shadow in software. drawShadowedText paints the glyphs alone on
 * a padded transparent layer; shadowOf turns that layer's alpha into a coverage plane, blurs it
 * with two one-dimensional passes of a normalised kernel and tints it with the shadow colour. The
 * shadow is painted first, offset, and the sharp text is painted over it.
 */
#include "capture/compositor/TextShadow.h"

#include "capture/compositor/CardCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<float> gaussianKernel(double sigma) {
  // A zero or negative sigma gives the identity kernel, so the shadow is the unblurred coverage.
  if (sigma <= 0) return {1.0f};
  // Weights beyond three standard deviations are dropped: sigma 2 gives reach 6 and 13 taps.
  const int reach = static_cast<int>(std::ceil(3 * sigma));
  std::vector<float> kernel(2 * reach + 1);
  float sum = 0;
  for (int i = -reach; i <= reach; ++i) {
    kernel[i + reach] = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
    sum += kernel[i + reach];
  }
  // Normalising makes the weights sum to 1, so a fully covered area stays at coverage 1 after
  // blurring.
  for (float& weight : kernel) weight /= sum;
  return kernel;
}

// One pass of a separable blur over a coverage plane; outside is empty.
std::vector<float> blurPass(const std::vector<float>& plane, int width, int height, const std::vector<float>& kernel,
                            bool horizontal) {
  const int reach = static_cast<int>(kernel.size() / 2);
  std::vector<float> out(plane.size(), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float sum = 0;
      for (int i = -reach; i <= reach; ++i) {
        const int sx = horizontal ? x + i : x;
        const int sy = horizontal ? y : y + i;
        // Samples outside the plane count as zero, so coverage fades at the layer's edges; the
        // caller's padding keeps the text far enough inside.
        if (sx >= 0 && sx < width && sy >= 0 && sy < height) sum += plane[sy * width + sx] * kernel[i + reach];
      }
      out[y * width + x] = sum;
    }
  }
  return out;
}

// The layer's coverage blurred and painted in `color`.
QImage shadowOf(const QImage& layer, double sigma, const QColor& color) {
  const int width = layer.width();
  const int height = layer.height();
  std::vector<float> coverage(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
    for (int x = 0; x < width; ++x) coverage[y * width + x] = qAlpha(row[x]) / 255.0f;
  }
  const std::vector<float> kernel = gaussianKernel(sigma);
  // A horizontal pass followed by a vertical one gives the full two-dimensional Gaussian, because
  // the kernel is separable.
  coverage = blurPass(blurPass(coverage, width, height, kernel, true), width, height, kernel, false);

  QImage shadow = CardCanvas::create(layer.size());
  if (shadow.isNull()) return shadow;
  const QRgb premultiplied = qPremultiply(color.rgba());
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const float c = std::clamp(coverage[y * width + x], 0.0f, 1.0f);
      // Scaling every premultiplied channel by the coverage keeps the pixel premultiplied and
      // multiplies the shadow colour's own alpha by that coverage.
      const auto scaled = [c](int channel) { return static_cast<int>(std::lround(channel * c)); };
      row[x] = qRgba(scaled(qRed(premultiplied)), scaled(qGreen(premultiplied)), scaled(qBlue(premultiplied)),
                     scaled(qAlpha(premultiplied)));
    }
  }
  return shadow;
}

}  // namespace

void drawShadowedText(QPainter& painter, QPointF topLeft, const QFont& font, const QColor& color, const QString& text,
                      const TextShadow& shadow) {
  // A blur radius of 4 gives sigma 2 and a pad of 7.
  const double sigma = shadow.blurRadius / 2;
  // The layer leaves room for the blur around the text.
  const int pad = static_cast<int>(std::ceil(3 * sigma)) + 1;
  const QSizeF size = CardCanvas::textSize(font, text);
  // Flooring keeps the layer on whole pixels, so a whole-pixel offset needs no resampling; the
  // text keeps its fractional position inside the layer.
  const QPoint origin(static_cast<int>(std::floor(topLeft.x())) - pad, static_cast<int>(std::floor(topLeft.y())) - pad);
  // The extra pixel covers the fraction lost when topLeft is floored.
  QImage glyphs = CardCanvas::create({static_cast<int>(std::ceil(size.width())) + 2 * pad + 1,
                                      static_cast<int>(std::ceil(size.height())) + 2 * pad + 1});
  if (!glyphs.isNull()) {
    {
      // The inner scope ends this painter before the layer is read.
      QPainter glyphPainter(&glyphs);
      CardCanvas::drawText(glyphPainter, topLeft - origin, font, color, text);
    }
    painter.drawImage(QPointF(origin) + shadow.offset, shadowOf(glyphs, sigma, shadow.color));
  }
  // Drawn even when the layer could not be made; the text then appears without a shadow.
  CardCanvas::drawText(painter, topLeft, font, color, text);
}
