#pragma once

#include "platform/display/x11/XcbReply.h"

#include <QPoint>
#include <QRect>

#include <xcb/xfixes.h>

#include <chrono>
#include <cstdint>
#include <optional>

class XcbConnection;

// The pointer, drawn over captured pictures: the server never puts it into
// an image, so its shape and position come from XFixes (premultiplied ARGB,
// placed by its hotspot) and it is blended in before the picture is scaled,
// so it scales with the picture.
//
// Asking for them costs a round trip, which a still screen would pay at
// every frame; so they are asked for only when the server said the pointer
// may have changed: XFixes tells of a new shape, XInput 2 of every move of a
// pointing device. A warp moves no device and is told by nothing, so the
// pointer is also asked for every `warpCheckInterval`. Without those
// extensions it is asked for every time.
class CursorOverlay {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds warpCheckInterval{250};

  explicit CursorOverlay(XcbConnection& connection);

  // Takes the event if it tells of the pointer; false for other events.
  bool handleEvent(const xcb_generic_event_t& event);
  // Reads the pointer's shape and position as they are now if they may have
  // changed since the last reading; keeps the last ones when that fails.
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
  const bool toldOfChanges_;
  bool mayHaveChanged_ = true;
  Clock::time_point nextWarpCheck_;
  XcbReply<xcb_xfixes_get_cursor_image_reply_t> image_;
  std::optional<Placement> drawn_;
};
