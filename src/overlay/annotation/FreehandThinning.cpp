#include "overlay/annotation/FreehandThinning.h"

#include <algorithm>
#include <cmath>

namespace {

double distance(const QPointF& a, const QPointF& b) { return std::hypot(b.x() - a.x(), b.y() - a.y()); }

// Whether `p` lies between `from` and `to`, at most `tolerance` off the line.
bool liesOnSegment(const QPointF& p, const QPointF& from, const QPointF& to, double tolerance) {
  const QPointF direction = to - from;
  const double length = std::hypot(direction.x(), direction.y());
  if (length == 0) return distance(p, from) <= tolerance;
  const QPointF offset = p - from;
  const double along = (offset.x() * direction.x() + offset.y() * direction.y()) / length;
  const double across = std::abs(offset.x() * direction.y() - offset.y() * direction.x()) / length;
  return across <= tolerance && along >= 0 && along <= length;
}

}  // namespace

void FreehandThinning::append(std::vector<QPointF>& points, const QPointF& point) {
  if (!points.empty() && points.back() == point) return;
  if (points.size() < 2) {
    points.push_back(point);
    return;
  }
  // The newest point so far ends the line until this one comes; it is kept
  // only when it shapes the line from the last kept point to this one.
  const QPointF& kept = points[points.size() - 2];
  const QPointF& last = points.back();
  const auto onLine = [&](const QPointF& p) { return liesOnSegment(p, kept, point, lineTolerance); };
  if (dropped_.empty() && distance(kept, last) < minimumSpacing) {
    points.back() = point;
  } else if (onLine(last) && std::all_of(dropped_.begin(), dropped_.end(), onLine)) {
    dropped_.push_back(last);
    points.back() = point;
  } else {
    dropped_.clear();
    points.push_back(point);
  }
}
