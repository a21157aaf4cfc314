#pragma once

#include "DisplayWindows.h"

#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

// Places on the English control bar, from the bottom left of its window
// (which has room above the bar for what it opens), as its accessibility
// tree gives them.
namespace ControlBarPlaces {
inline constexpr QPoint fullScreenChip{66, -38};
inline constexpr QPoint windowChip{141, -38};
inline constexpr QPoint areaChip{205, -38};
inline constexpr QPoint mixerButton{480, -38};
inline constexpr QPoint liveButton{844, -38};
inline constexpr QPoint setupButton{1244, -38};
// In the open live drawer: its "Go Live".
inline constexpr QPoint goLiveButton{84, -50};
// In the open mixer drawer, with a window picked: the listening card's "15%".
inline constexpr QPoint listeningAt15Percent{840, -50};
inline QPoint on(const QRect& bar, const QPoint& place) { return bar.bottomLeft() + place; }
}  // namespace ControlBarPlaces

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
