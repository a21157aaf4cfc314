// The geometry rules of the area frame: the screens that bound it, the
// strips around it and what a drag makes of it.
#include "overlay/area/AreaGrabHandlesController.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// The smallest size a side or corner drag can leave the area; a move keeps the start size.
constexpr double minimumWidth = 160;
constexpr double minimumHeight = 120;
// On an edge strip, a press within 36 of a corner, by straight-line distance, takes that corner's
// role.
constexpr double cornerReach = 36;
// The bounds used when no screen is known, including when the process has no GUI application.
const QRectF screenlessBounds(0, 0, 1920, 1080);

// Zero for rectangles that do not overlap or only touch, so such a screen never wins the overlap
// comparison.
double overlapArea(const QRectF& a, const QRectF& b) {
  const QRectF overlap = a.intersected(b);
  return overlap.isEmpty() ? 0.0 : overlap.width() * overlap.height();
}

// The smallest rectangle with integer edges that holds `rect`.
QRectF integral(const QRectF& rect) {
  // For example, (10.4, 5.6, 100.2, 50) has right 110.6 and bottom 55.6, which gives (10, 5, 101,
  // 51).
  const double left = std::floor(rect.left());
  const double top = std::floor(rect.top());
  return {left, top, std::ceil(rect.right()) - left, std::ceil(rect.bottom()) - top};
}

bool changesLeft(AreaDragRole role) {
  return role == AreaDragRole::left || role == AreaDragRole::topLeft || role == AreaDragRole::bottomLeft;
}
bool changesRight(AreaDragRole role) {
  return role == AreaDragRole::right || role == AreaDragRole::topRight || role == AreaDragRole::bottomRight;
}
bool changesTop(AreaDragRole role) {
  return role == AreaDragRole::top || role == AreaDragRole::topLeft || role == AreaDragRole::topRight;
}
bool changesBottom(AreaDragRole role) {
  return role == AreaDragRole::bottom || role == AreaDragRole::bottomLeft || role == AreaDragRole::bottomRight;
}

}  // namespace

std::vector<AreaGrabHandlesController::Screen> AreaGrabHandlesController::applicationScreens() {
  std::vector<Screen> screens;
  // Without a GUI application instance, the screen list stays empty, and later bounds fall back to
  // screenlessBounds.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return screens;
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* screen : QGuiApplication::screens()) {
    screens.push_back({QRectF(screen->geometry()), screen == primary});
  }
  return screens;
}

QRectF AreaGrabHandlesController::allDisplaysUnionBounds(const std::vector<Screen>& screens) {
  if (screens.empty()) return screenlessBounds;
  QRectF united = screens.front().frame;
  for (const Screen& screen : screens) united = united.united(screen.frame);
  return united;
}

// Picks the bounding screen in this order: the given screen; else the screen overlapping the rect
// most, if any overlaps at all; else the main screen, the first screen, or screenlessBounds.
QRectF AreaGrabHandlesController::clampedSafeBounds(const std::optional<QRectF>& rect,
                                                    const std::optional<Screen>& screen,
                                                    const std::vector<Screen>& screens) {
  if (screen) return screen->frame;
  if (rect && !screens.empty()) {
    const Screen* best = &screens.front();
    double bestArea = overlapArea(best->frame, *rect);
    for (const Screen& candidate : screens) {
      const double area = overlapArea(candidate.frame, *rect);
      if (area > bestArea) {
        best = &candidate;
        bestArea = area;
      }
    }
    // Needed because when nothing overlaps, the first screen is still held as best with an area of
    // 0.
    if (best->frame.intersects(*rect)) return best->frame;
  }
  const auto main = std::find_if(screens.begin(), screens.end(), [](const Screen& s) { return s.isMain; });
  if (main != screens.end()) return main->frame;
  if (!screens.empty()) return screens.front().frame;
  return screenlessBounds;
}

QRectF AreaGrabHandlesController::computeMoveBadgeScreenRect(const QRectF& rect, const std::optional<Screen>& screen,
                                                             const std::vector<Screen>& screens) {
  constexpr double height = 30;
  const QRectF safe = clampedSafeBounds(rect, screen, screens);
  const double top = rect.top();
  // For example, with area top 100 and safe top 0, 0 <= 34, so y = 60 above the area; with top 20
  // the badge goes inside, at min(bottom − 54, 58).
  const double y =
      safe.top() <= top - height - 36 ? top - height - 10 : std::min(rect.bottom() - height - 24, top + 38);
  const double shrunk = rect.width() - 110;
  // For example, a 300-wide area gives 190; a 250-wide area gives 140, which is raised to 180; a
  // 500-wide area gives 390, which is capped at 280.
  const double width = shrunk >= 180 ? std::min(shrunk, 280.0) : 180;
  return {std::round(rect.center().x() - width / 2), std::round(y), std::round(width), height};
}

// Edge strips are 30 thick, with 10 outside the area and 20 inside, and run 10 past each end;
// corner squares are 44 wide, with 12 outside and 32 inside.
QRectF AreaGrabHandlesController::stripFrame(StripKind kind, const QRectF& area, const std::vector<Screen>& screens) {
  const double left = area.left(), top = area.top(), right = area.right(), bottom = area.bottom();
  const double width = area.width(), height = area.height();
  switch (kind) {
    case StripKind::leftEdge: return {left - 10, top - 10, 30, height + 20};
    case StripKind::rightEdge: return {right - 20, top - 10, 30, height + 20};
    case StripKind::topEdge: return {left - 10, top - 10, width + 20, 30};
    case StripKind::bottomEdge: return {left - 10, bottom - 20, width + 20, 30};
    case StripKind::topLeftCorner: return {left - 12, top - 12, 44, 44};
    case StripKind::topRightCorner: return {right - 32, top - 12, 44, 44};
    case StripKind::bottomLeftCorner: return {left - 12, bottom - 32, 44, 44};
    case StripKind::bottomRightCorner: return {right - 32, bottom - 32, 44, 44};
    case StripKind::moveBadge: break;
  }
  return computeMoveBadgeScreenRect(area, std::nullopt, screens);
}

AreaDragRole AreaGrabHandlesController::resolveRole(StripKind kind, const QPointF& point, const QRectF& area) {
  switch (kind) {
    case StripKind::moveBadge: return AreaDragRole::moveBox;
    case StripKind::topLeftCorner: return AreaDragRole::topLeft;
    case StripKind::topRightCorner: return AreaDragRole::topRight;
    case StripKind::bottomLeftCorner: return AreaDragRole::bottomLeft;
    case StripKind::bottomRightCorner: return AreaDragRole::bottomRight;
    default: break;
  }
  // Checked in this order, so when the area is small enough that two corners are in reach, the
  // earlier corner in the list wins.
  const std::pair<QPointF, AreaDragRole> corners[] = {
      {area.topLeft(), AreaDragRole::topLeft},
      {area.topRight(), AreaDragRole::topRight},
      {area.bottomLeft(), AreaDragRole::bottomLeft},
      {area.bottomRight(), AreaDragRole::bottomRight},
  };
  for (const auto& [corner, role] : corners) {
    if (std::hypot(point.x() - corner.x(), point.y() - corner.y()) <= cornerReach) return role;
  }
  switch (kind) {
    case StripKind::leftEdge: return AreaDragRole::left;
    case StripKind::rightEdge: return AreaDragRole::right;
    case StripKind::topEdge: return AreaDragRole::top;
    default: return AreaDragRole::bottom;
  }
}

// A move shifts the whole rectangle within the union of all screens, and then, if it fits,
// vertically within the screen it mostly overlaps. Other roles move only their own edges. The
// result is always snapped outward to integers.
QRectF AreaGrabHandlesController::draggedAreaRect(AreaDragRole role, const QRectF& start, const QPointF& delta,
                                                  const std::vector<Screen>& screens) {
  const QRectF u = allDisplaysUnionBounds(screens);
  const double dx = delta.x(), dy = delta.y();
  double left = start.left(), right = start.right(), top = start.top(), bottom = start.bottom();
  if (role == AreaDragRole::moveBox) {
    // The union's right and top edges win when the area is larger than it.
    const double x = std::min(std::max(u.left(), start.left() + dx), u.right() - start.width());
    double y = std::max(std::min(start.top() + dy, u.bottom() - start.height()), u.top());
    const QRectF safe = clampedSafeBounds(QRectF(x, y, start.width(), start.height()), std::nullopt, screens);
    // Only an area taller than its screen is left spanning screens vertically; x stays bounded by
    // the union alone.
    if (start.height() <= safe.height()) y = std::max(std::min(y, safe.bottom() - start.height()), safe.top());
    return integral({x, y, start.width(), start.height()});
  }
  // The dragged edge follows the pointer within the union; the minimum size
  // wins over the union.
  if (changesLeft(role)) left = std::min(std::max(u.left(), start.left() + dx), start.right() - minimumWidth);
  if (changesRight(role)) right = std::max(start.left() + minimumWidth, std::min(start.right() + dx, u.right()));
  if (changesTop(role)) top = std::min(std::max(u.top(), start.top() + dy), start.bottom() - minimumHeight);
  if (changesBottom(role)) bottom = std::max(start.top() + minimumHeight, std::min(start.bottom() + dy, u.bottom()));
  return integral({left, top, right - left, bottom - top});
}

// Edge strips get 27 and the others 28; update passes 0 instead of either when the strips must
// drop behind normal windows.
int AreaGrabHandlesController::normalLevel(StripKind kind) {
  switch (kind) {
    case StripKind::leftEdge:
    case StripKind::rightEdge:
    case StripKind::topEdge:
    case StripKind::bottomEdge:
      return 27;
    default:
      return 28;
  }
}
