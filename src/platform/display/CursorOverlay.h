#pragma once

#include "platform/display/XcbReply.h"

#include <QPoint>
#include <QRect>

#include <xcb/xfixes.h>

#include <cstdint>
#include <optional>

class XcbConnection;

// The pointer, drawn over captured pictures: the server never puts it into
// an image, so its shape and position come from XFixes (premultiplied ARGB,
// placed by its hotspot) and it is blended in before the picture is scaled,
// so it scales with the picture.
class CursorOverlay {
 public:
  explicit CursorOverlay(XcbConnection& connection);

  // Reads the pointer's shape and position as they are now; keeps the last
  // ones when that fails.
  void update();
  // Whether the pointer over `area` (root coordinates) differs from the last
  // drawing: it moved, changed shape, came or left.
  bool hasChangedOver(const QRect& area) const;
  // Blends the pointer onto a picture of the root's `area` (BGRX rows of
  // area.width() * 4 bytes).
  void drawOnto(uint8_t* pixels, const QRect& area);

 private:
  struct Placement {
    QPoint topLeft;  // in the picture
    uint32_t serial = 0;
    bool operator==(const Placement&) const = default;
  };

  // None when no part of the pointer lies over the area.
  std::optional<Placement> placementOver(const QRect& area) const;

  XcbConnection& connection_;
  XcbReply<xcb_xfixes_get_cursor_image_reply_t> image_;
  std::optional<Placement> drawn_;
};
