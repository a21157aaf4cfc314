/*
 * Owns one pointer-catching strip window per strip kind and keeps the strips placed and stacked
 * around the area. Each strip has a GrabStripView that turns its events into drags. update shows,
 * hides, levels and repositions the strips. The views report back through dragStepped and
 * draggingChanged, which forward to the optional callbacks.
 */
#include "overlay/area/AreaGrabHandlesController.h"

#include "overlay/area/GrabStripView.h"

#include <algorithm>

AreaGrabHandlesController::AreaGrabHandlesController(ScreenSource screens, StripWindowFactory makeStrip)
    : screens_(screens ? std::move(screens) : applicationScreens) {
  for (const StripKind kind : allCases(StripKind{})) {
    Strip strip{kind, makeStrip(), nullptr, normalLevel(kind)};
    // The view is made after makeStrip so it can hold the panel; the callback captures the raw
    // view pointer, whose object stays put when the unique_ptr moves with the Strip into strips_.
    strip.view = std::make_unique<GrabStripView>(kind, *this, *strip.panel);
    strip.panel->setGeometry(QRect(0, 0, 24, 24));
    strip.panel->onEvent = [view = strip.view.get()](const PointerCatchWindow::Event& event) { view->handle(event); };
    strips_.push_back(std::move(strip));
  }
}

AreaGrabHandlesController::~AreaGrabHandlesController() = default;

const AreaGrabHandlesController::Strip& AreaGrabHandlesController::strip(StripKind kind) const {
  // Dereferenced without a check: the constructor makes one strip for each allCases value, so
  // every kind is found.
  return *std::find_if(strips_.begin(), strips_.end(), [kind](const Strip& s) { return s.kind == kind; });
}

const PointerCatchWindow& AreaGrabHandlesController::stripPanel(StripKind kind) const { return *strip(kind).panel; }

int AreaGrabHandlesController::stripLevel(StripKind kind) const { return strip(kind).level; }

void AreaGrabHandlesController::update(const QRectF& areaRect, bool visible, bool dropBehindNormalWindows,
                                       bool currentlyDragging) {
  currentAreaRect_ = areaRect;
  if (visible) {
    bool raised = false;
    for (Strip& strip : strips_) raised |= applyLevel(strip, dropBehindNormalWindows ? 0 : normalLevel(strip.kind));
    // During a drag the strips keep their geometry; only the stored area rect changes.
    if (!currentlyDragging) repositionStrips(areaRect);
    if (!isVisibleState_) {
      // Shown in kind order, so the corners and the move strip end up above
      // the edges they overlap.
      for (Strip& strip : strips_) {
        strip.panel->show();
        // Level 0 means behind normal windows, so a newly shown strip at that level is lowered and
        // does not count as raised.
        if (strip.level == 0) strip.panel->lower();
        raised |= strip.level > 0;
      }
      isVisibleState_ = true;
    }
    if (raised && onStripsRaised) onStripsRaised();
  } else if (isVisibleState_) {
    for (Strip& strip : strips_) strip.panel->hide();
    isVisibleState_ = false;
  }
}

// Returns whether the strip was raised; a hidden strip only records the level, which update
// applies when it shows the strip.
bool AreaGrabHandlesController::applyLevel(Strip& strip, int level) {
  if (strip.level == level) return false;
  strip.level = level;
  if (!strip.panel->isShown()) return false;
  if (level == 0) {
    strip.panel->lower();
    return false;
  }
  strip.panel->raise();
  return true;
}

void AreaGrabHandlesController::stackRaisedStripsBelow(uint32_t sibling) {
  // Each goes right below the sibling, so the later kinds end up above the
  // earlier ones, as when they were shown.
  for (Strip& strip : strips_) {
    if (strip.panel->isShown() && strip.level > 0) strip.panel->stackBelow(sibling);
  }
}

void AreaGrabHandlesController::repositionStrips(const QRectF& area) {
  const std::vector<Screen> current = screens();
  for (Strip& strip : strips_) {
    strip.panel->setGeometry(stripFrame(strip.kind, area, current).toRect());
  }
}

void AreaGrabHandlesController::dragStepped(const QRectF& area) {
  currentAreaRect_ = area;
  if (onAreaRectChanged) onAreaRectChanged(area);
}

void AreaGrabHandlesController::draggingChanged(bool dragging) {
  if (onDraggingStateChanged) onDraggingStateChanged(dragging);
}
