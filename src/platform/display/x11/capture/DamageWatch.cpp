#include "platform/display/x11/capture/DamageWatch.h"

#include "platform/display/x11/XcbConnection.h"

DamageWatch::DamageWatch(XcbConnection& connection, xcb_drawable_t drawable)
    : connection_(connection), lastChange_(Clock::now()) {
  if (!connection.hasDamage()) return;
  damage_ = xcb_generate_id(connection.get());
  xcb_damage_create(connection.get(), damage_, drawable, XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX);
}

DamageWatch::~DamageWatch() {
  if (damage_ != XCB_NONE) xcb_damage_destroy(connection_.get(), damage_);
}

bool DamageWatch::handle(const xcb_generic_event_t& event) {
  if (damage_ == XCB_NONE || (event.response_type & 0x7f) != connection_.damageEventBase() + XCB_DAMAGE_NOTIFY) {
    return false;
  }
  const auto& notify = reinterpret_cast<const xcb_damage_notify_event_t&>(event);
  if (notify.damage != damage_) return false;
  // Emptied again so that the next change notifies too; every read comes
  // after this request, so nothing drawn before it can be missed.
  xcb_damage_subtract(connection_.get(), damage_, XCB_NONE, XCB_NONE);
  xcb_flush(connection_.get());
  const QRect box(notify.area.x, notify.area.y, notify.area.width, notify.area.height);
  if (area_ && !area_->intersects(box)) return true;
  changed_ = true;
  lastChange_ = Clock::now();
  return true;
}
