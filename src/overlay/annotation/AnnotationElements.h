#pragma once

#include <QColor>
#include <QPointF>
#include <QUuid>

#include <vector>

// The elements of the presenter's annotation. Points are global, on the
// root; times are seconds of the overlay's clock.

struct AnnotationStroke {
  enum class Kind { pen, highlighter, arrow, rect };

  QUuid id = QUuid::createUuid();
  Kind kind = Kind::pen;
  QColor color{};  // with the alpha its tool gives
  // Freehand: the polyline in drawing order. Arrow: tail and head. Box: two
  // opposite corners.
  std::vector<QPointF> points{};

  bool isFreehand() const { return kind == Kind::pen || kind == Kind::highlighter; }
};

struct LaserTrailPoint {
  QPointF point{};
  double timestamp = 0;
};

struct ClickRippleEvent {
  QUuid id = QUuid::createUuid();
  QPointF point{};
  bool isRightClick = false;
  double createdAt = 0;
};
