#pragma once

#include "overlay/annotation/AnnotationElements.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QTransform>
#include <QUuid>

#include <optional>
#include <vector>

class QPainter;

// The committed strokes of one viewport, kept as a picture and as the pixels
// they cover, so an animation frame puts them down at once instead of
// drawing every stroke again. What is kept is redone when the strokes
// change (undo, clear), or the viewport, the scale or the device; strokes
// appended since are drawn on top of it. A committed stroke never changes,
// so its id stands for its look. One thread at a time.
class CommittedStrokesCache {
 public:
  // Paints the strokes with the painter's transform, as drawing them one by
  // one would.
  void paint(QPainter& painter, const std::vector<AnnotationStroke>& strokes, const QRectF& viewportGlobalRect);
  // The pixels they touch in the viewport's own coordinates (see CoverageSink).
  const QRegion& coverage(const std::vector<AnnotationStroke>& strokes, const QRectF& viewportGlobalRect);

  // How often the picture was drawn from the first stroke on.
  int pictureRedraws() const { return pictureRedraws_; }

 private:
  // What a kept result was made of and for.
  struct Contents {
    std::vector<QUuid> strokeIds;
    QRectF viewport;
    QTransform deviceTransform;
    QRect deviceRect;

    // How many leading strokes the result already holds for this target;
    // none when it must be made afresh. Then takes the strokes and target
    // as what the result holds.
    std::optional<size_t> update(const std::vector<AnnotationStroke>& strokes, const QRectF& viewport,
                                 const QTransform& deviceTransform, const QRect& deviceRect);
  };

  Contents pictureContents_;
  QImage picture_;
  int pictureRedraws_ = 0;
  Contents coverageContents_;
  QRegion coverage_;
};
