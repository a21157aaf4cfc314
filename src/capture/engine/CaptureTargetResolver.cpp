/*
 * Turns a capture target and the current list of displays and windows into a capture filter, a
 * frame configuration and a pixel size. resolve fails only when no display is listed. Otherwise it
 * picks the found window, the display that overlaps an area the most, or the preferred display. It
 * then scales that frame's logical size by the display's factor, held to 1 to 2, and
 * finalPixelSize caps and evens it. Display captures leave out this process's windows unless they
 * are listed as capturable annotation windows.
 */
#include "capture/engine/CaptureTargetResolver.h"

#include "core/Localization.h"
#include "core/ScreenCoordConverter.h"

#include <QSize>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace CaptureTargetResolver {
namespace {

// The cap on the picture's long side. For example, a raw 5120x2880 size is scaled by 3840/5120 =
// 0.75 to 3840x2160.
constexpr double maximumLongSide = 3840;
// An area whose part on its display is narrower or shorter than this, including one that misses
// every display, records that whole display instead.
constexpr double minimumAreaSide = 32;

// A factor of 3.0 becomes 2.0 and 0.5 becomes 1.0, so a picture is never scaled above twice or
// below once its logical size.
double clampedScale(double scale) { return std::clamp(scale, 1.0, 2.0); }

// Windows of our own process that must not be in the picture.
std::set<uint32_t> ownExcludedWindows(const ShareableContent& content, const std::set<uint32_t>& keep,
                                      int32_t ownPID) {
  // The result holds every window owned by `ownPID` except those in `keep`.
  std::set<uint32_t> excluded;
  for (const WindowInfo& window : content.windows) {
    if (window.ownerPID == ownPID && !keep.count(window.windowID)) excluded.insert(window.windowID);
  }
  return excluded;
}

// This falls back to the first display when no display is preferred or the preferred ID is not
// listed. It needs a non-empty list, which resolve checks first.
const DisplayInfo& chosenDisplay(const ShareableContent& content, std::optional<uint32_t> preferred) {
  if (preferred) {
    for (const DisplayInfo& display : content.displays) {
      if (display.displayID == *preferred) return display;
    }
  }
  return content.displays.front();
}

// The fallback is 2.0 with no displays, and otherwise the first display's clamped factor when the
// ID is not found.
double scaleForDisplay(const ShareableContent& content, uint32_t displayID) {
  for (const DisplayInfo& display : content.displays) {
    if (display.displayID == displayID) return clampedScale(display.scaleFactor);
  }
  return content.displays.empty() ? 2.0 : clampedScale(content.displays.front().scaleFactor);
}

// This takes the first display in list order that touches the rectangle, not the one it overlaps
// most.
double scaleForRootRect(const ShareableContent& content, const QRectF& rect) {
  for (const DisplayInfo& display : content.displays) {
    if (display.frame.intersects(rect)) return clampedScale(display.scaleFactor);
  }
  return content.displays.empty() ? 2.0 : clampedScale(content.displays.front().scaleFactor);
}

double intersectionArea(const QRectF& a, const QRectF& b) {
  const QRectF overlap = a.intersected(b);
  // Zero for disjoint rectangles, so a display the area misses never beats the current best.
  return overlap.isEmpty() ? 0.0 : overlap.width() * overlap.height();
}

// Our windows are left out as they are now and as they come and go during
// the session, except the annotation canvases.
CaptureFilter displayFilter(const DisplayInfo& display, std::set<uint32_t> excluded,
                            const std::set<uint32_t>& capturable) {
  CaptureFilter filter;
  filter.kind = CaptureFilter::Kind::display;
  filter.displayID = display.displayID;
  filter.excludedWindows = std::move(excluded);
  filter.excludesOwnWindows = true;
  filter.keptOwnWindows = capturable;
  return filter;
}

CaptureFilter windowFilter(uint32_t windowID) {
  CaptureFilter filter;
  filter.kind = CaptureFilter::Kind::window;
  filter.windowID = windowID;
  return filter;
}

const WindowInfo* findWindow(const ShareableContent& content, std::optional<uint32_t> windowID) {
  if (!windowID) return nullptr;
  for (const WindowInfo& window : content.windows) {
    if (window.windowID == *windowID) return &window;
  }
  return nullptr;
}

}  // namespace

AppError noDisplayError() {
  // The same error resolve returns when the content lists no display.
  return {u"Brivora"_s, -30,
          tr(u"캡처할 수 있는 디스플레이를 찾을 수 없습니다. X 디스플레이가 응답하는지 확인해 주세요."_s,
             u"No display can be captured. Check that the X display answers."_s)};
}

QSize finalPixelSize(double rawWidth, double rawHeight) {
  const double longSide = std::max(rawWidth, rawHeight);
  if (longSide > maximumLongSide) {
    // Both sides are scaled by the same factor, so the aspect ratio holds.
    rawWidth *= maximumLongSide / longSide;
    rawHeight *= maximumLongSide / longSide;
  }
  return {ScreenCoordConverter::makeEvenDimension(rawWidth), ScreenCoordConverter::makeEvenDimension(rawHeight)};
}

std::variant<Resolved, AppError> resolve(const Target& target, const ShareableContent& content,
                                         const std::set<uint32_t>& capturableAnnotationWindowIDs, int32_t ownPID) {
  if (content.displays.empty()) return noDisplayError();
  const std::set<uint32_t> excluded = ownExcludedWindows(content, capturableAnnotationWindowIDs, ownPID);

  Resolved result;
  CaptureConfiguration& config = result.configuration;
  // A rate below 3, including zero or a negative rate, gives 2 frames per second. For example, 30
  // fps gives 1/30 s and 1 fps gives 0.5 s.
  config.minimumFrameInterval = 1.0 / (target.fps >= 3 ? target.fps : 2);
  config.showsCursor = !target.audioOnlyMinimalVideo;
  config.queueDepth = target.audioOnlyMinimalVideo ? 2 : 6;

  const WindowInfo* window = findWindow(content, target.selectedWindowID);
  if (target.audioOnlyMinimalVideo) {
    // An audio-only session still needs a tiny 64x64 video. It uses the window when one is found
    // in window mode, and otherwise the chosen display.
    result.filter = target.mode == CaptureTargetMode::window && window
                        ? windowFilter(window->windowID)
                        : displayFilter(chosenDisplay(content, target.preferredDisplayID), excluded, capturableAnnotationWindowIDs);
    result.width = result.height = 64;
  } else {
    QSizeF raw;
    // A window mode whose window is not in the content falls through to the last branch and
    // captures the chosen display.
    if (target.mode == CaptureTargetMode::window && window) {
      result.windowFrame = window->frame;
      result.filter = windowFilter(window->windowID);
      raw = window->frame.size() * scaleForRootRect(content, window->frame);
    } else if (target.mode == CaptureTargetMode::area) {
      const QRectF& area = target.areaRect;
      const DisplayInfo* best = &content.displays.front();
      // The comparison is strict, so a tie keeps the earlier display. If no display overlaps the
      // area, the first one stays.
      for (const DisplayInfo& display : content.displays) {
        if (intersectionArea(display.frame, area) > intersectionArea(best->frame, area)) best = &display;
      }
      QRectF region = best->frame.intersected(area);
      if (region.width() < minimumAreaSide || region.height() < minimumAreaSide) region = best->frame;
      result.filter = displayFilter(*best, excluded, capturableAnnotationWindowIDs);
      // The source rectangle is relative to the display's top-left corner. For example, a display
      // at (1920,0) and an area (2000,100,800,600) give (80,100,800,600), which at scale 2 is a
      // raw 1600x1200.
      config.sourceRect = QRectF(std::max(region.x() - best->frame.x(), 0.0),
                                 std::max(region.y() - best->frame.y(), 0.0), region.width(), region.height());
      raw = region.size() * scaleForDisplay(content, best->displayID);
    } else {
      const DisplayInfo& display = chosenDisplay(content, target.preferredDisplayID);
      result.filter = displayFilter(display, excluded, capturableAnnotationWindowIDs);
      raw = display.frame.size() * scaleForDisplay(content, display.displayID);
    }
    const QSize size = finalPixelSize(raw.width(), raw.height());
    result.width = size.width();
    result.height = size.height();
  }
  // Both branches end here, so the configuration always carries the same size as the result.
  config.width = result.width;
  config.height = result.height;
  return result;
}

}  // namespace CaptureTargetResolver
