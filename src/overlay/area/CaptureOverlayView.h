#pragma once

#include "overlay/area/CaptureOverlayPainter.h"
#include "overlay/area/CaptureOverlayState.h"

#include <functional>

// The content of a capture overlay: the state the shell copies from the
// model, the picking callbacks, and what the pointer and keys do while a
// window is picked. Every field assignment but the screen's own id redraws.
class CaptureOverlayView {
 public:
  // `setNeedsDisplay` is how the view asks its window to paint again.
  explicit CaptureOverlayView(std::function<void()> setNeedsDisplay = {});

  const CaptureOverlayState& state() const { return state_; }
  // Every field at once, with one redraw.
  void setState(const CaptureOverlayState& state) { assign(state_, state); }

  void setScreenDisplayID(uint32_t id) { state_.screenDisplayID = id; }
  void setActiveFullScreenDisplayID(uint32_t id) { assign(state_.activeFullScreenDisplayID, id); }
  void setDisplayIndexBadge(const QString& badge) { assign(state_.displayIndexBadge, badge); }
  void setMode(CaptureTargetMode mode) { assign(state_.mode, mode); }
  void setIsRecording(bool recording) { assign(state_.isRecording, recording); }
  void setIsPaused(bool paused) { assign(state_.isPaused, paused); }
  void setIsPickingWindow(bool picking) { assign(state_.isPickingWindow, picking); }
  void setIsActivelyDraggingArea(bool dragging) { assign(state_.isActivelyDraggingArea, dragging); }
  void setSelectionScreenRect(const QRectF& rect) { assign(state_.selectionScreenRect, rect); }
  void setHoveredWindow(const std::optional<WindowCandidate>& window) { assign(state_.hoveredWindow, window); }
  void setSelectedWindow(const std::optional<WindowCandidate>& window) { assign(state_.selectedWindow, window); }
  void setPresetRatioLabel(const QString& label) { assign(state_.presetRatioLabel, label); }

  // The pointer's place on the root while picking.
  std::function<void(const QPointF&)> onWindowHoverPoint;
  std::function<void()> onWindowClicked;
  std::function<void()> onCancelWindowPick;

  // True when the move was taken as a picking hover.
  bool mouseMoved(const QPointF& screenLocation);
  void mouseDown();
  // True when the key was consumed: Escape while picking.
  bool keyDown(int key);

  void draw(QPainter& painter, const CaptureOverlayPlacement& placement) const;

 private:
  template <typename T>
  void assign(T& field, const T& value) {
    field = value;
    if (setNeedsDisplay_) setNeedsDisplay_();
  }
  bool isPickingInWindowMode() const;

  std::function<void()> setNeedsDisplay_;
  CaptureOverlayState state_;
};
