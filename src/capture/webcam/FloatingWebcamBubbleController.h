#pragma once

#include "capture/engine/FrameProcessing.h"
#include "live/LiveSettings.h"

#include <memory>

class QWindow;
class WebcamBubbleWindow;

// Shows the presenter's camera in a small round window that floats above
// every other window, on every workspace, in one corner of the main screen.
// Main thread only.
class FloatingWebcamBubbleController final {
 public:
  FloatingWebcamBubbleController();
  ~FloatingWebcamBubbleController();

  // Shows the bubble in that corner, or moves the shown one there (a dragged
  // bubble goes back to its corner); hides it when `visible` is false. A
  // shown bubble keeps the frame source it was made with; a bubble shown
  // after a hide is a new window.
  void setVisible(bool visible, WebcamCorner corner, WebcamFrameSource& camera);

  // The bubble's window while it is shown.
  QWindow* window() const;

 private:
  std::unique_ptr<WebcamBubbleWindow> panel_;
};
