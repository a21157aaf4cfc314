/*
 * Paints a soft halo under a stroke: the stroke's outline is filled into an 8-bit coverage image,
 * blurred by three box passes along rows and then columns, tinted with the glow colour and drawn
 * back in device pixels. The image spans the outline's bounds plus three box radii on each side,
 * as far as three passes can spread coverage.
 */
#include "overlay/area/SoftGlow.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One pass of a box blur along a line of `count` bytes `step` apart; what
// lies beyond the ends counts as empty.
void blurLine(uchar* line, int count, int step, int radius, std::vector<int>& scratch) {
  // Results go to scratch and are copied back afterwards; writing in place would feed already
  // blurred values into the running sum.
  scratch.assign(static_cast<size_t>(count), 0);
  int sum = 0;
  // The sum starts with the first radius values, and the first step adds index radius, so at i the
  // window covers i - radius to i + radius.
  for (int i = 0; i < std::min(radius, count); ++i) sum += line[i * step];
  const int window = 2 * radius + 1;
  for (int i = 0; i < count; ++i) {
    if (i + radius < count) sum += line[(i + radius) * step];
    if (i - radius - 1 >= 0) sum -= line[(i - radius - 1) * step];
    scratch[static_cast<size_t>(i)] = sum / window;
  }
  for (int i = 0; i < count; ++i) line[i * step] = static_cast<uchar>(scratch[static_cast<size_t>(i)]);
}

// Three box passes each way come close to a Gaussian blur.
void blurCoverage(QImage& coverage, int radius) {
  std::vector<int> scratch;
  const int width = coverage.width(), height = coverage.height();
  const int stride = static_cast<int>(coverage.bytesPerLine());
  uchar* bits = coverage.bits();
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < height; ++y) blurLine(bits + y * stride, width, 1, radius, scratch);
    for (int x = 0; x < width; ++x) blurLine(bits + x, height, stride, radius, scratch);
  }
}

}  // namespace

namespace SoftGlow {

void paint(QPainter& painter, const QPainterPath& path, const QPen& pen, const QColor& color, double blurRadius) {
  QPainterPathStroker stroker(pen);
  // Mapped through the painter's transform so the image is built in device pixels; the transform
  // is reset before the image is drawn.
  const QPainterPath outline = painter.transform().map(stroker.createStroke(path));
  // Each box pass gets 0.45 of the blur radius, at least 1: a blurRadius of 10 gives a box radius
  // of 5 and a margin of 15.
  const int boxRadius = std::max(1, static_cast<int>(std::lround(blurRadius * 0.45)));
  const QRect area = outline.boundingRect().toAlignedRect().adjusted(-3 * boxRadius, -3 * boxRadius, 3 * boxRadius,
                                                                     3 * boxRadius);
  if (area.isEmpty()) return;

  QImage coverage(area.size(), QImage::Format_Alpha8);
  coverage.fill(0);
  {
    QPainter shape(&coverage);
    shape.setRenderHint(QPainter::Antialiasing);
    shape.translate(-area.topLeft());
    shape.fillPath(outline, Qt::black);
  }
  blurCoverage(coverage, boxRadius);

  QImage glow(area.size(), QImage::Format_ARGB32_Premultiplied);
  const QRgb tint = qPremultiply(color.rgba());
  for (int y = 0; y < area.height(); ++y) {
    const uchar* alpha = coverage.constScanLine(y);
    auto* out = reinterpret_cast<QRgb*>(glow.scanLine(y));
    for (int x = 0; x < area.width(); ++x) {
      const int a = alpha[x];
      // The premultiplied tint is scaled by coverage, so a coverage of 128 gives about half the
      // tint's alpha and channels.
      out[x] = qRgba(qRed(tint) * a / 255, qGreen(tint) * a / 255, qBlue(tint) * a / 255, qAlpha(tint) * a / 255);
    }
  }
  painter.save();
  painter.resetTransform();
  painter.drawImage(area.topLeft(), glow);
  painter.restore();
}

}  // namespace SoftGlow
