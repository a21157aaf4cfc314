// Drawing gestures on the canvases.
#include "overlay/presentation/PresentationOverlayController.h"

namespace {
constexpr double highlighterAlpha = 0.42;
}  // namespace

void PresentationOverlayController::beginPointerDraw(const QPointF& point) {
  const QColor ink = inkColor(selectedColor_);
  activeStrokeThinning_.reset();
  switch (selectedTool_) {
    case AnnotationToolMode::cursor:
      break;
    case AnnotationToolMode::laser:
      scene_.activeLaserHead = point;
      scene_.laserPoints.push_back({point, now()});
      ensureAnimationLoopRunning();
      break;
    case AnnotationToolMode::highlighter: {
      QColor translucent = ink;
      translucent.setAlphaF(highlighterAlpha);
      scene_.activeStroke = AnnotationStroke{.kind = AnnotationStroke::Kind::highlighter, .color = translucent,
                                             .points = {point}};
      break;
    }
    case AnnotationToolMode::pen:
      scene_.activeStroke = AnnotationStroke{.kind = AnnotationStroke::Kind::pen, .color = ink, .points = {point}};
      break;
    case AnnotationToolMode::arrow:
      scene_.activeStroke =
          AnnotationStroke{.kind = AnnotationStroke::Kind::arrow, .color = ink, .points = {point, point}};
      break;
    case AnnotationToolMode::rect:
      scene_.activeStroke =
          AnnotationStroke{.kind = AnnotationStroke::Kind::rect, .color = ink, .points = {point, point}};
      break;
  }
  redrawAllCanvases();
}

void PresentationOverlayController::continuePointerDraw(const QPointF& point) {
  auto& stroke = scene_.activeStroke;
  switch (selectedTool_) {
    case AnnotationToolMode::arrow:
    case AnnotationToolMode::rect:
      if (stroke && !stroke->points.empty()) stroke->points = {stroke->points.front(), point};
      break;
    case AnnotationToolMode::pen:
    case AnnotationToolMode::highlighter:
      // Only the points that shape the line: fewer to draw at every frame.
      if (stroke) activeStrokeThinning_.append(stroke->points, point);
      break;
    case AnnotationToolMode::laser:
      scene_.activeLaserHead = point;
      scene_.laserPoints.push_back({point, now()});
      ensureAnimationLoopRunning();
      break;
    case AnnotationToolMode::cursor:
      break;
  }
  redrawAllCanvases();
}

void PresentationOverlayController::endPointerDraw(const QPointF& point) {
  if (selectedTool_ == AnnotationToolMode::laser) {
    scene_.activeLaserHead.reset();
    redrawAllCanvases();
    return;
  }
  if (!scene_.activeStroke) return;
  AnnotationStroke stroke = std::move(*scene_.activeStroke);
  scene_.activeStroke.reset();
  auto& points = stroke.points;
  // A click without movement leaves a dot with the freehand tools; an arrow
  // or a box without extent would be invisible and only burden undo.
  const bool hasNoExtent = !stroke.isFreehand() && points.size() == 2 && points[0] == points[1];
  if (!hasNoExtent) {
    // The dot runs half a point right and up (the rule is stated with y up).
    if (points.size() == 1) points.push_back(point + QPointF(0.5, -0.5));
    scene_.completedStrokes.push_back(std::move(stroke));
    emit completedStrokesChanged();
  }
  redrawAllCanvases();
}
