#pragma once

#include <QRect>
#include <QString>

#include <xcb/xcb.h>

#include <optional>
#include <vector>

// The test display's (or the named display's, ":N") top-level windows as the
// X server stacks them, read on the test's own connection. Without a window
// manager the program's windows are children of the root.
class DisplayWindows {
 public:
  explicit DisplayWindows(const QString& display = {});
  ~DisplayWindows();

  DisplayWindows(const DisplayWindows&) = delete;
  DisplayWindows& operator=(const DisplayWindows&) = delete;

  // As given: empty for the test display.
  const QString& display() const { return display_; }
  xcb_window_t root() const { return root_; }
  // Bottom to top.
  std::vector<xcb_window_t> stacking();
  // The mapped top-level whose title (_NET_WM_NAME) is `title`.
  std::optional<xcb_window_t> viewableWindowTitled(const QString& title);
  // Whether `upper` is stacked above `lower`; either may be a window
  // manager's frame or the window inside it.
  bool isAbove(xcb_window_t upper, xcb_window_t lower);
  // The mapped top-levels, bottom to top.
  std::vector<xcb_window_t> viewableTopLevels();
  // Whether the window only takes input and draws nothing.
  bool isInputOnly(xcb_window_t window);
  // The mapped top-levels stacked above the one holding `window`, bottom to
  // top.
  std::vector<xcb_window_t> viewableAbove(xcb_window_t window);
  // The mapped windows whose WM_CLASS class is `className`, top-levels and
  // the windows inside a window manager's frames, bottom to top.
  std::vector<xcb_window_t> viewableWindowsOfClass(const QString& className);
  // The window's inside in root coordinates.
  QRect rootRectOf(xcb_window_t window);
  // The root's child holding the window: the window itself, or a window
  // manager's frame.
  xcb_window_t topLevelOf(xcb_window_t window);
  // Whether the keys typed now go to the window or one inside it.
  bool hasKeyboard(xcb_window_t window);

 private:
  QString titleOf(xcb_window_t window);
  QString classOf(xcb_window_t window);
  std::vector<xcb_window_t> childrenOf(xcb_window_t window);
  bool isViewable(xcb_window_t window);

  const QString display_;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = XCB_NONE;
  xcb_atom_t netWmName_ = XCB_NONE;
  xcb_atom_t utf8String_ = XCB_NONE;
};
