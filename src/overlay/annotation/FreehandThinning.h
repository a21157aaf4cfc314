#pragma once

#include <QPointF>

#include <vector>

// Takes the drag points of a freehand stroke and keeps only those that shape
// it: a point closer than a pixel to the one kept before it, or one lying on
// the straight line from there to the next point, adds nothing visible. The
// first point is always kept and the newest point always ends the line; a
// point in between is dropped only while every point dropped since the last
// kept one still lies on the line, so a long gentle curve is not cut short.
class FreehandThinning {
 public:
  static constexpr double minimumSpacing = 1.0;
  // How far off the line a dropped point may lie.
  static constexpr double lineTolerance = 0.1;

  // Starts a new stroke.
  void reset() { dropped_.clear(); }
  // Adds `point` as the stroke's newest point.
  void append(std::vector<QPointF>& points, const QPointF& point);

 private:
  // The points dropped for lying on the line since the last kept point.
  std::vector<QPointF> dropped_;
};
