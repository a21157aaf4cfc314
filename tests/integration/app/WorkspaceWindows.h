#pragma once

#include "DisplayWindows.h"

#include <optional>
#include <vector>

// The program's workspace windows on the test display, told apart by their
// WM_CLASS and their shape: the floating panels are untitled.
class WorkspaceWindows {
 public:
  explicit WorkspaceWindows(DisplayWindows& windows) : windows_(windows) {}

  // The shown control bar in its full layout: at least 880 wide, narrower
  // than the screen, in the lower half.
  std::optional<xcb_window_t> controlBar();
  // The shown capture overlays: each covers the whole screen.
  std::vector<xcb_window_t> captureOverlays();

 private:
  std::vector<xcb_window_t> programWindows();

  DisplayWindows& windows_;
};
