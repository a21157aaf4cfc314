/*
 * Keeps one viewport's committed strokes as a device-pixel image and as a coverage region, and
 * extends each of them while the stroke list only grows. Contents::update compares the stored
 * stroke ids and target with the new ones and returns how many leading strokes are already drawn.
 * paint and coverage then draw only the rest through AnnotationPainter::drawSingleStroke. The
 * image and the region have separate Contents, so refreshing one leaves the other as it was.
 */
#include "overlay/annotation/CommittedStrokesCache.h"

#include "overlay/annotation/AnnotationPainter.h"
#include "overlay/annotation/AnnotationSink.h"
#include "overlay/annotation/CoverageSink.h"

#include <QPainter>

#include <algorithm>

std::optional<size_t> CommittedStrokesCache::Contents::update(const std::vector<AnnotationStroke>& strokes,
                                                             const QRectF& newViewport,
                                                             const QTransform& newDeviceTransform,
                                                             const QRect& newDeviceRect) {
  const bool sameTarget =
      viewport == newViewport && deviceTransform == newDeviceTransform && deviceRect == newDeviceRect;
  // The kept ids must be a prefix of the new list: [a, b] against [a, b, c] keeps 2 and draws only
  // c, while an undo to [a] fails and forces a full redraw.
  const bool onlyAppended =
      strokeIds.size() <= strokes.size() &&
      std::equal(strokeIds.begin(), strokeIds.end(), strokes.begin(),
                 [](const QUuid& id, const AnnotationStroke& stroke) { return id == stroke.id; });
  const size_t kept = strokeIds.size();
  // The ids and target are stored before returning, so a nullopt result obliges the caller to
  // rebuild its result from the first stroke.
  strokeIds.resize(strokes.size());
  std::transform(strokes.begin(), strokes.end(), strokeIds.begin(),
                 [](const AnnotationStroke& stroke) { return stroke.id; });
  viewport = newViewport;
  deviceTransform = newDeviceTransform;
  deviceRect = newDeviceRect;
  if (sameTarget && onlyAppended) return kept;
  return std::nullopt;
}

void CommittedStrokesCache::paint(QPainter& painter, const std::vector<AnnotationStroke>& strokes,
                                  const QRectF& viewportGlobalRect) {
  if (strokes.empty()) return;  // what is kept shows strokes that are gone; the next ones start afresh
  // The viewport's area in device pixels: the picture lies on the device's
  // own pixel grid, so putting it down adds no resampling.
  const QTransform device = painter.deviceTransform();
  // For example, a 100×50 viewport at device scale 2 gives a 200×100 device rect, and fractional
  // edges are rounded outward.
  const QRect deviceRect = device.mapRect(QRectF(QPointF(0, 0), viewportGlobalRect.size())).toAlignedRect();
  if (deviceRect.isEmpty()) return;
  const std::optional<size_t> kept = pictureContents_.update(strokes, viewportGlobalRect, device, deviceRect);
  if (!kept) {
    picture_ = QImage(deviceRect.size(), QImage::Format_ARGB32_Premultiplied);
    if (picture_.isNull()) return;
    picture_.fill(Qt::transparent);
    ++pictureRedraws_;
  }
  const size_t first = kept.value_or(0);
  if (first < strokes.size()) {
    QPainter picturePainter(&picture_);
    // Shifting by the device rect's origin puts its top left at image pixel (0, 0).
    picturePainter.setTransform(device * QTransform::fromTranslate(-deviceRect.x(), -deviceRect.y()));
    PainterSink sink(picturePainter);
    const AnnotationPainter::Viewport viewport{viewportGlobalRect};
    for (size_t i = first; i < strokes.size(); ++i) AnnotationPainter::drawSingleStroke(strokes[i], viewport, sink);
  }
  painter.save();
  // Device pixels one to one: without a world transform only the device's
  // own pixel ratio remains, which the target rectangle undoes.
  painter.setTransform(QTransform());
  const double ratio = painter.device()->devicePixelRatioF();
  // For example, with ratio 2 a 200×100 device rect at the origin becomes a 100×50 target, which
  // the device maps back to 200×100 pixels.
  painter.drawImage(QRectF(QPointF(deviceRect.topLeft()) / ratio, QSizeF(deviceRect.size()) / ratio), picture_);
  painter.restore();
}

const QRegion& CommittedStrokesCache::coverage(const std::vector<AnnotationStroke>& strokes,
                                               const QRectF& viewportGlobalRect) {
  const std::optional<size_t> kept = coverageContents_.update(strokes, viewportGlobalRect, QTransform(), QRect());
  if (!kept) coverage_ = QRegion();
  const size_t first = kept.value_or(0);
  if (first < strokes.size()) {
    CoverageSink sink;
    const AnnotationPainter::Viewport viewport{viewportGlobalRect};
    for (size_t i = first; i < strokes.size(); ++i) AnnotationPainter::drawSingleStroke(strokes[i], viewport, sink);
    coverage_ += sink.region();
  }
  return coverage_;
}
