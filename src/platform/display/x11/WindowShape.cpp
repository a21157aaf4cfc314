/*
 * Sets the bounding shape of a Qt window through the X SHAPE extension on Qt's own xcb connection,
 * either cutting the window down to a region or giving it back its whole rectangle. Both functions
 * do nothing when there is no such connection. They flush at once, so the change reaches the
 * server without waiting for Qt's next flush.
 */
#include "platform/display/WindowShape.h"

#include "platform/display/x11/QtXcbConnection.h"

#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cmath>
#include <vector>

namespace WindowShape {

void showOnly(QWindow& window, const QRegion& region) {
  xcb_connection_t* connection = qtXcbConnection();
  if (!connection) return;
  const double scale = window.devicePixelRatio();
  std::vector<xcb_rectangle_t> rectangles;
  rectangles.reserve(region.rectCount());
  for (const QRect& rect : region) {
    const int left = static_cast<int>(std::floor(rect.left() * scale));
    const int top = static_cast<int>(std::floor(rect.top() * scale));
    // Qt's right() and bottom() are inclusive, so +1 gives the edge past the last pixel. Flooring
    // the start and ceiling the end makes a scaled rectangle cover every device pixel it touches:
    // left 1, right 2 at scale 1.5 gives 1 to ceil(4.5) = 5, a width of 4.
    const int right = static_cast<int>(std::ceil((rect.right() + 1) * scale));
    const int bottom = static_cast<int>(std::ceil((rect.bottom() + 1) * scale));
    rectangles.push_back({static_cast<int16_t>(left), static_cast<int16_t>(top),
                          static_cast<uint16_t>(right - left), static_cast<uint16_t>(bottom - top)});
  }
  // SET replaces any earlier bounding shape. A QRegion promises the server no order for its
  // rectangles. An empty region sends zero rectangles and so leaves no part of the window.
  xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED,
                       static_cast<xcb_window_t>(window.winId()), 0, 0, static_cast<uint32_t>(rectangles.size()),
                       rectangles.data());
  xcb_flush(connection);
}

void showWhole(QWindow& window) {
  xcb_connection_t* connection = qtXcbConnection();
  if (!connection) return;
  // Setting the bounding shape to no pixmap removes the shape, and the window is its plain
  // rectangle again.
  xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, static_cast<xcb_window_t>(window.winId()), 0, 0,
                 XCB_NONE);
  xcb_flush(connection);
}

}  // namespace WindowShape
