#pragma once

#include "platform/display/ScreenCapture.h"
#include "platform/display/x11/TopLevelWindows.h"
#include "platform/display/x11/capture/CaptureSource.h"

#include <QRect>
#include <QRegion>

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

class ImageGrabber;
class XcbConnection;

// The picture of a rectangle of the root with some top-level windows left
// out. One grab of the root is right wherever no left-out window lies, and
// that and a look at where the left-out windows are is all it costs while
// none lies over the rectangle. Where one does, the
// picture is rebuilt from the other windows: with the root's children
// redirected by XComposite (automatically, so the screen stays exactly as it
// was) every window keeps its whole picture in a pixmap even where it is
// covered. Going down the stacking order, each pixel of the left-out area is
// read once from the highest window kept there (skipping the left-out
// windows with their window manager frames), the rest from the root's
// background. So the cost follows the left-out area, plus a listing of the
// top-level windows and a round trip for each rectangle read.
// Limits: shaped windows are painted as their bounding rectangles and
// translucent ones as opaque; the background is the wallpaper pixmap a
// wallpaper setter published in _XROOTPMAP_ID, else black.
class ExclusionCompositor {
 public:
  // The filter says which windows to leave out; asked again at every grab.
  ExclusionCompositor(XcbConnection& connection, ImageGrabber& grabber, CaptureFilter filter);

  // Redirects the root's children when there is anything to leave out. False
  // when nothing was redirected; without Composite the left-out areas show
  // only the background.
  bool redirect();
  // The root's `area` without the left-out windows, in the target when one
  // is given, else in the grabber's slot 0; null when the root cannot be read.
  uint8_t* grab(const QRect& area, const std::optional<GrabTarget>& target);
  // Whether a left-out window lies over the area now.
  bool coversAnything(const QRect& area) const;

 private:
  std::set<xcb_window_t> leftOutTopLevels() const;
  // Where the left-out windows lie over the area.
  QRegion holesIn(const QRect& area, const std::set<xcb_window_t>& leftOut) const;
  void rebuild(uint8_t* canvas, const QRect& area, QRegion holes, const std::vector<TopLevelWindow>& windows,
               const std::set<xcb_window_t>& leftOut);
  // Copies `part` (root coordinates) of a drawable whose top left lies at
  // `origin` into the canvas; false when it cannot be read.
  bool paint(uint8_t* canvas, const QRect& area, xcb_drawable_t drawable, const QRect& part, const QPoint& origin);
  xcb_pixmap_t rootBackground();

  XcbConnection& connection_;
  ImageGrabber& grabber_;
  const CaptureFilter filter_;
  bool redirected_ = false;
  xcb_atom_t wallpaperAtom_ = XCB_ATOM_NONE;
};
