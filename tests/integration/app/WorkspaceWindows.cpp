/*
 * Picks the program's shown windows out of the display by their WM_CLASS and tells them apart by
 * geometry alone: one covering the whole screen counts as a capture overlay, and a wide one lying
 * below the screen's middle counts as the control bar.
 */
#include "WorkspaceWindows.h"

using namespace Qt::StringLiterals;

std::vector<xcb_window_t> WorkspaceWindows::programWindows() { return windows_.viewableWindowsOfClass(u"brivora"_s); }

std::optional<xcb_window_t> WorkspaceWindows::controlBar() {
  const QRect screen = windows_.rootRectOf(windows_.root());
  for (const xcb_window_t window : programWindows()) {
    const QRect rect = windows_.rootRectOf(window);
    // The first match in listing order wins, and a bar narrower than 880 matches nothing, so
    // callers keep waiting until it is laid out in full.
    if (rect.width() >= 880 && rect.width() < screen.width() && rect.top() > screen.center().y()) return window;
  }
  return std::nullopt;
}

std::vector<xcb_window_t> WorkspaceWindows::captureOverlays() {
  const QRect screen = windows_.rootRectOf(windows_.root());
  std::vector<xcb_window_t> overlays;
  for (const xcb_window_t window : programWindows()) {
    if (windows_.rootRectOf(window) == screen) overlays.push_back(window);
  }
  return overlays;
}
