#pragma once

#include <QRectF>

#include <optional>
#include <vector>

// The handles that move and resize the capture area, and the geometry rules
// they share with the model. All rectangles are in flipped screen
// coordinates (origin at the bottom left of the first screen, y up).
class AreaGrabHandlesController {
 public:
  // A screen as the geometry rules see it: its whole frame, panels and docks
  // included.
  struct Screen {
    QRectF frame;
    bool isMain = false;
  };

  // The frame of the screen that holds `rect`: the given screen's frame;
  // else the listed screen that overlaps the rectangle most (the earlier one
  // on a tie); else the main screen, the first screen, or 1920 × 1080 at the
  // origin when there is none.
  static QRectF clampedSafeBounds(const std::optional<QRectF>& rect, const std::optional<Screen>& screen,
                                  const std::vector<Screen>& screens);
};
