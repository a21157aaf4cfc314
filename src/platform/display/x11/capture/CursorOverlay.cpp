/*
 * Reads the pointer image through XFixes and blends it onto grabbed pictures. When both XFixes and
 * XInput 2 exist, the constructor subscribes to shape and raw-motion events, and handleEvent()
 * turns them into a flag. update() spends a round trip only when that flag is set or a warp check
 * is due, or on every call without the subscriptions. hasChangedOver() compares the current
 * placement with the one drawOnto() last recorded.
 */
#include "platform/display/x11/capture/CursorOverlay.h"

#include "platform/display/x11/XcbConnection.h"

#include <xcb/xinput.h>

#include <algorithm>

namespace {

// An XI event mask header followed by its one word of mask bits, laid out as
// xcb_input_xi_select_events reads them; mask_len 1 counts that word.
struct RawMotionMask {
  xcb_input_event_mask_t head;
  uint32_t bits;
};

}  // namespace

CursorOverlay::CursorOverlay(XcbConnection& connection)
    : connection_(connection), toldOfChanges_(connection.hasXFixes() && connection.hasXInput2()) {
  if (!toldOfChanges_) return;
  xcb_connection_t* c = connection.get();
  xcb_xfixes_select_cursor_input(c, connection.root(), XCB_XFIXES_CURSOR_NOTIFY_MASK_DISPLAY_CURSOR);
  // Raw motion from all master devices, so a move of any pointing device is told.
  RawMotionMask mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_MOTION};
  xcb_input_xi_select_events(c, connection.root(), 1, &mask.head);
}

bool CursorOverlay::handleEvent(const xcb_generic_event_t& event) {
  if (!toldOfChanges_) return false;
  // The high bit marks events sent by SendEvent, so it is cleared before the type is compared.
  const uint8_t type = event.response_type & 0x7f;
  const bool newShape = type == connection_.xfixesEventBase() + XCB_XFIXES_CURSOR_NOTIFY;
  // XInput 2 events arrive as generic events; only those carrying XInput's opcode count as moves.
  const bool moved = type == XCB_GE_GENERIC &&
                     reinterpret_cast<const xcb_ge_generic_event_t&>(event).extension == connection_.xinputOpcode();
  // The flag only accumulates here; update() clears it.
  mayHaveChanged_ = mayHaveChanged_ || newShape || moved;
  return newShape || moved;
}

void CursorOverlay::update() {
  // Without XFixes no image is ever read, so image_ stays empty and nothing is drawn.
  if (!connection_.hasXFixes()) return;
  const Clock::time_point now = Clock::now();
  // Skips the round trip when no event told of a change and no warp check is due; e.g. a still
  // pointer is re-read at most every 250 ms.
  if (toldOfChanges_ && !mayHaveChanged_ && now < nextWarpCheck_) return;
  // Changes from here on are in the answer or tell again.
  mayHaveChanged_ = false;
  nextWarpCheck_ = now + warpCheckInterval;
  xcb_connection_t* c = connection_.get();
  // A failed reply keeps the previous image.
  if (auto image = replyTo(xcb_xfixes_get_cursor_image_reply, c, xcb_xfixes_get_cursor_image(c))) {
    image_ = std::move(image);
  }
}

bool CursorOverlay::hasChangedOver(const QRect& area) const { return placementOver(area) != drawn_; }

std::optional<CursorOverlay::Placement> CursorOverlay::placementOver(const QRect& area) const {
  if (!image_ || area.isEmpty()) return std::nullopt;
  // x, y give the hotspot position, so the image starts at that position minus the hotspot; e.g.
  // pointer at (100, 50) with hotspot (4, 2) starts at (96, 48).
  const QRect bounds(image_->x - image_->xhot, image_->y - image_->yhot, image_->width, image_->height);
  if (!bounds.intersects(area)) return std::nullopt;
  // The serial is part of the placement, so a new shape at the same spot still counts as a change.
  return Placement{bounds.topLeft() - area.topLeft(), image_->cursor_serial};
}

void CursorOverlay::drawOnto(uint8_t* pixels, const QRect& area) {
  drawn_ = placementOver(area);
  if (!drawn_) return;
  const uint32_t* cursor = xcb_xfixes_get_cursor_image_cursor_image(image_.get());
  const int width = image_->width;
  // Clips the pointer to the picture, so a pointer partly outside the area draws only its inside
  // part.
  const QRect visible = QRect(drawn_->topLeft, QSize(width, image_->height)) & QRect(QPoint(0, 0), area.size());
  for (int y = visible.top(); y <= visible.bottom(); ++y) {
    const uint32_t* source = cursor + (y - drawn_->topLeft.y()) * width + (visible.left() - drawn_->topLeft.x());
    uint8_t* target = pixels + (static_cast<size_t>(y) * area.width() + visible.left()) * 4;
    for (int x = 0; x < visible.width(); ++x, ++source, target += 4) {
      // Premultiplied: result = cursor + picture * (1 - cursor alpha).
      const uint32_t argb = *source;
      const uint32_t inverse = 255 - (argb >> 24);
      for (int channel = 0; channel < 3; ++channel) {
        const uint32_t over = (argb >> (8 * channel)) & 0xff;
        // Adds 127 to round the division by 255; min keeps the sum within a byte. The fourth byte
        // is left as it was.
        target[channel] = static_cast<uint8_t>(std::min(255u, over + (target[channel] * inverse + 127) / 255));
      }
    }
  }
}
