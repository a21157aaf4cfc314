#include "model/capture/WindowUnderPointer.h"

namespace {

// Left and top edges belong to a frame, right and bottom ones to what lies
// beyond, so two windows side by side never both hold a point.
bool holds(const QRectF& frame, const QPointF& point) {
  return point.x() >= frame.left() && point.x() < frame.left() + frame.width() && point.y() >= frame.top() &&
         point.y() < frame.top() + frame.height();
}

bool isPickable(const WindowInfo& window, const QPointF& rootPoint, int32_t ownPID,
                const std::set<uint32_t>& ownWindows) {
  return window.isOnScreen && window.layer == 0 && window.ownerPID != ownPID &&
         ownWindows.count(window.windowID) == 0 && window.windowID != 0 &&
         window.frame.width() >= minimumPickableWidth && window.frame.height() >= minimumPickableHeight &&
         holds(window.frame, rootPoint);
}

}  // namespace

std::optional<WindowCandidate> pickableWindowAt(const std::vector<WindowInfo>& frontMostFirst, const QPointF& rootPoint,
                                                int32_t ownPID, const std::set<uint32_t>& ownWindows) {
  for (const WindowInfo& window : frontMostFirst) {
    if (!isPickable(window, rootPoint, ownPID, ownWindows)) continue;
    return WindowCandidate{window.windowID,
                           window.ownerPID,
                           window.applicationId,
                           window.appName.isEmpty() ? WindowCandidate::unnamedApp() : window.appName,
                           window.title,
                           window.frame};
  }
  return std::nullopt;
}
