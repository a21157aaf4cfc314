#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

// The test's own X connection to the test display, making the windows the
// capture is to see. Windows get a solid background colour that the server
// paints by itself (0xRRGGBB), so they need no event loop. Everything made here is
// destroyed with the object.
class TestDisplay {
 public:
  TestDisplay();
  ~TestDisplay();

  TestDisplay(const TestDisplay&) = delete;
  TestDisplay& operator=(const TestDisplay&) = delete;

  bool isConnected() const;
  // Without a window manager the newest mapped window is on top.
  xcb_window_t createWindow(const QRect& rect, uint32_t rgb, bool mapped = true);
  // Sets the title (_NET_WM_NAME and WM_NAME), WM_CLASS and _NET_WM_PID.
  void describe(xcb_window_t window, const QString& title, const QString& className, const QString& instanceName,
                std::optional<int32_t> pid);
  void unmap(xcb_window_t window);
  void destroy(xcb_window_t window);
  void raise(xcb_window_t window);
  void setColour(xcb_window_t window, uint32_t rgb);
  void resize(xcb_window_t window, int width, int height);
  // Sets an atom list property, e.g. _NET_WM_STATE to {_NET_WM_STATE_ABOVE}.
  void setAtoms(xcb_window_t window, const char* property, const std::vector<const char*>& values);
  // Publishes a root-sized pixmap of one colour as the wallpaper
  // (_XROOTPMAP_ID), taken back with the object.
  void setWallpaper(uint32_t rgb);
  // Changes the screen and its one output to that size through RandR; the
  // first size comes back with the object.
  void setScreenSize(int width, int height);
  // Puts the pointer there as a request of a program: no device moves.
  void warpPointer(int x, int y);
  // Moves the pointer there as a mouse would (XTEST), so that the move is an
  // input event.
  void movePointer(int x, int y);
  // The window's parent, or none when it does not exist.
  std::optional<xcb_window_t> parentOf(xcb_window_t window);
  // The root's child holding the window: a window manager's frame.
  xcb_window_t topLevelOf(xcb_window_t window);
  // The window's inside (without border) in root coordinates.
  QRect rootRectOf(xcb_window_t window);
  // The outside, with the border, in root coordinates.
  QRect outerRectOf(xcb_window_t window);
  bool isViewable(xcb_window_t window);
  // Waits until the server has handled everything sent.
  void sync();

 private:
  xcb_atom_t atom(const char* name);
  QSize screenSize();
  void setText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const QByteArray& text);

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = XCB_NONE;
  std::vector<xcb_window_t> windows_;
  xcb_pixmap_t wallpaper_ = XCB_NONE;
  std::optional<QSize> originalScreenSize_;
};
