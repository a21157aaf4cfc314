#pragma once

#include "overlay/annotation/AnnotationElements.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

// Everything the overlay draws at one moment. The controller keeps the live
// one on the main thread and hands copies to window recordings.
struct AnnotationScene {
  std::vector<AnnotationStroke> completedStrokes;
  std::optional<AnnotationStroke> activeStroke;
  std::vector<LaserTrailPoint> laserPoints;
  std::optional<QPointF> activeLaserHead;
  std::vector<ClickRippleEvent> clickRipples;
  bool isCursorHaloEnabled = false;
  QPointF currentCursorGlobalPoint;
  std::optional<QString> latestKeystrokeLabel;
  double latestKeystrokeTime = 0;
  // The rectangle being captured, which places the keystroke text; without
  // one each viewport places it in itself.
  std::optional<QRectF> captureFocusRect;

  // Whether anything would be drawn (the laser head alone does not count:
  // it never shows without its trail).
  bool isRenderable() const;
  // Whether something fades or follows the pointer.
  bool isAnimating() const;

  // Keeps the newest ripples within the bound.
  void addClickRipple(const ClickRippleEvent& ripple);
  // Drops the ripples, laser samples and keystroke text that have run out.
  void removeExpired(double now);
  // Strokes and the laser; ripples and the keystroke text stay.
  void clearDrawings();
};
