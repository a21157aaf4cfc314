/*
 * Keeps the last XFixes cursor image and blends it onto captured BGRX pictures. drawn_ records
 * where the last drawing placed it, and hasChangedOver compares the current placement with that.
 */
#include "platform/display/CursorOverlay.h"

#include "platform/display/XcbConnection.h"

#include <algorithm>

CursorOverlay::CursorOverlay(XcbConnection& connection) : connection_(connection) {}

void CursorOverlay::update() {
  // Without XFixes no image is ever read, so nothing is drawn.
  if (!connection_.hasXFixes()) return;
  xcb_connection_t* c = connection_.get();
  if (auto image = replyTo(xcb_xfixes_get_cursor_image_reply, c, xcb_xfixes_get_cursor_image(c))) {
    image_ = std::move(image);
  }
}

bool CursorOverlay::hasChangedOver(const QRect& area) const { return placementOver(area) != drawn_; }

std::optional<CursorOverlay::Placement> CursorOverlay::placementOver(const QRect& area) const {
  if (!image_ || area.isEmpty()) return std::nullopt;
  // The pointer position minus the hotspot gives the image's top-left corner.
  const QRect bounds(image_->x - image_->xhot, image_->y - image_->yhot, image_->width, image_->height);
  if (!bounds.intersects(area)) return std::nullopt;
  // The serial changes with the shape, so a new shape at the same place counts as a change.
  return Placement{bounds.topLeft() - area.topLeft(), image_->cursor_serial};
}

void CursorOverlay::drawOnto(uint8_t* pixels, const QRect& area) {
  // Stored even when there is none, so a pointer that has left the area counts as a change next
  // time.
  drawn_ = placementOver(area);
  if (!drawn_) return;
  const uint32_t* cursor = xcb_xfixes_get_cursor_image_cursor_image(image_.get());
  const int width = image_->width;
  // Clipped to the picture: a pointer at picture x −5 that is 24 wide covers columns 0 to 18.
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
        // Rounded division by 255: alpha 128 and value 100 over 200 gives 100 + (200·127 +
        // 127)/255 = 200.
        target[channel] = static_cast<uint8_t>(std::min(255u, over + (target[channel] * inverse + 127) / 255));
      }
    }
  }
}
