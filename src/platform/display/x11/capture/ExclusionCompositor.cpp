/*
 * Builds a picture of a root rectangle with chosen windows removed. The root is grabbed first. The
 * viewable top levels holding left-out windows give the holes, and only when there are holes is
 * the whole stack listed. Holes are refilled from the redirected pictures of the other windows,
 * walking the list from its last entry back. Whatever remains is painted black and then from the
 * root's wallpaper pixmap. Without redirection no window is read, so every hole gets wallpaper or
 * black.
 */
#include "platform/display/x11/capture/ExclusionCompositor.h"

#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/XcbReply.h"
#include "platform/display/x11/capture/ImageGrabber.h"

#include <xcb/composite.h>

#include <cstring>

namespace {

constexpr int bytesPerPixel = 4;

// part lies inside area, and the canvas holds area in rows of area.width() * 4 bytes.
void fillBlack(uint8_t* canvas, const QRect& area, const QRect& part) {
  const int stride = area.width() * bytesPerPixel;
  uint8_t* row = canvas + (part.y() - area.y()) * stride + (part.x() - area.x()) * bytesPerPixel;
  for (int y = 0; y < part.height(); ++y, row += stride) std::memset(row, 0, part.width() * bytesPerPixel);
}

}  // namespace

ExclusionCompositor::ExclusionCompositor(XcbConnection& connection, ImageGrabber& grabber, CaptureFilter filter)
    : connection_(connection), grabber_(grabber), filter_(std::move(filter)) {
  // The wallpaper atom is looked up only when windows are left out, since only rebuild() uses it.
  if (filter_.leavesWindowsOut()) wallpaperAtom_ = connection.atoms({"_XROOTPMAP_ID"}).front();
}

bool ExclusionCompositor::redirect() {
  if (!filter_.leavesWindowsOut() || !connection_.hasComposite()) return false;
  // Automatic redirection leaves the server drawing the screen while each window also keeps a
  // picture of its own that can be named later.
  xcb_composite_redirect_subwindows(connection_.get(), connection_.root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC);
  redirected_ = true;
  return true;
}

uint8_t* ExclusionCompositor::grab(const QRect& area, const std::optional<GrabTarget>& target) {
  // The second slot takes the parts read from the other windows.
  grabber_.reserve(area.width(), area.height(), filter_.leavesWindowsOut() ? 2 : 1);
  uint8_t* canvas = target ? grabber_.grabInto(connection_.root(), area, target->segment, target->pixels)
                           : grabber_.grab(connection_.root(), area, 0);
  // A failed read, or nothing to leave out, returns at once.
  if (!canvas || !filter_.leavesWindowsOut()) return canvas;

  const std::set<xcb_window_t> leftOut = leftOutTopLevels();
  const QRegion holes = holesIn(area, leftOut);
  // Only now the whole stack, which costs a round trip for every window.
  if (!holes.isEmpty()) rebuild(canvas, area, holes, topLevelWindows(connection_), leftOut);
  return canvas;
}

bool ExclusionCompositor::coversAnything(const QRect& area) const {
  return filter_.leavesWindowsOut() && !holesIn(area, leftOutTopLevels()).isEmpty();
}

// Only viewable left-out top levels make holes, each clipped to the area, so a hidden window
// leaves none.
QRegion ExclusionCompositor::holesIn(const QRect& area, const std::set<xcb_window_t>& leftOut) const {
  QRegion holes;
  for (const TopLevelWindow& window : describeTopLevels(connection_, {leftOut.begin(), leftOut.end()})) {
    if (window.isViewable) holes += window.bounds & area;
  }
  return holes;
}

std::set<xcb_window_t> ExclusionCompositor::leftOutTopLevels() const {
  std::set<xcb_window_t> topLevels;
  for (const uint32_t window : filter_.leftOutWindows()) {
    // Each left-out window is raised to its top level. Windows without one are dropped, and
    // duplicates merge in the set.
    if (const std::optional<xcb_window_t> topLevel = topLevelAncestor(connection_, window)) topLevels.insert(*topLevel);
  }
  return topLevels;
}

void ExclusionCompositor::rebuild(uint8_t* canvas, const QRect& area, QRegion holes,
                                  const std::vector<TopLevelWindow>& windows, const std::set<xcb_window_t>& leftOut) {
  xcb_connection_t* c = connection_.get();
  // Each window's bounds are taken out of holes once it is painted, so entries met later fill only
  // what is still uncovered. The walk stops as soon as holes is empty.
  for (auto window = windows.rbegin(); redirected_ && window != windows.rend() && !holes.isEmpty(); ++window) {
    if (!window->isViewable || leftOut.count(window->window) != 0) continue;
    const QRegion visible = holes & window->bounds;
    if (visible.isEmpty()) continue;
    // A fresh pixmap names the window's picture for this grab only and is freed right after.
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_composite_name_window_pixmap(c, window->window, pixmap);
    for (const QRect& part : visible) {
      // A window that went away since the listing cannot be read; black
      // then, rather than what the screen showed there.
      if (!paint(canvas, area, pixmap, part, window->bounds.topLeft())) fillBlack(canvas, area, part);
    }
    xcb_free_pixmap(c, pixmap);
    // The whole bounds are removed, including parts that went black.
    holes -= window->bounds;
  }
  const xcb_pixmap_t background = rootBackground();
  for (const QRect& part : holes) {
    fillBlack(canvas, area, part);
    // Black first, so a failed wallpaper read still leaves the part filled; origin (0, 0) reads
    // the wallpaper in root coordinates.
    if (background != XCB_NONE) paint(canvas, area, background, part, QPoint(0, 0));
  }
}

bool ExclusionCompositor::paint(uint8_t* canvas, const QRect& area, xcb_drawable_t drawable, const QRect& part,
                                const QPoint& origin) {
  // Slot 1 takes the part in the drawable's own coordinates; e.g. part (300, 200, 50 x 40) of a
  // window at (250, 180) is read at (50, 20).
  const uint8_t* source = grabber_.grab(drawable, part.translated(-origin), 1);
  if (!source) return false;
  const int sourceStride = part.width() * bytesPerPixel;
  const int stride = area.width() * bytesPerPixel;
  uint8_t* row = canvas + (part.y() - area.y()) * stride + (part.x() - area.x()) * bytesPerPixel;
  for (int y = 0; y < part.height(); ++y, row += stride, source += sourceStride) {
    std::memcpy(row, source, sourceStride);
  }
  return true;
}

xcb_pixmap_t ExclusionCompositor::rootBackground() {
  if (wallpaperAtom_ == XCB_ATOM_NONE) return XCB_NONE;
  xcb_connection_t* c = connection_.get();
  const auto property = replyTo(xcb_get_property_reply, c,
                                xcb_get_property(c, 0, connection_.root(), wallpaperAtom_, XCB_ATOM_PIXMAP, 0, 1));
  // Only a 32-bit property with at least 4 bytes of value is used; anything else means no
  // wallpaper.
  if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < 4) return XCB_NONE;
  return *static_cast<const xcb_pixmap_t*>(xcb_get_property_value(property.get()));
}
