#pragma once

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <QRect>

#include <chrono>
#include <optional>

class XcbConnection;

// Whether a part of a drawable changed, from XDamage. Notifications come
// whenever the bounding box of the damage grows and the damage is cleared as
// each one arrives, so every later change notifies again; damage that slips
// in before the clearing lies inside a box that was notified. Without the
// Damage extension the drawable always counts as changed.
class DamageWatch {
 public:
  using Clock = std::chrono::steady_clock;

  DamageWatch(XcbConnection& connection, xcb_drawable_t drawable);
  ~DamageWatch();

  DamageWatch(const DamageWatch&) = delete;
  DamageWatch& operator=(const DamageWatch&) = delete;

  // Changes elsewhere on the drawable are ignored; all count by default.
  void watchOnly(const QRect& area) { area_ = area; }
  // Takes the notification if it is this watch's; false for other events.
  bool handle(const xcb_generic_event_t& event);
  bool hasChanged() const { return changed_; }
  // Called just before reading the drawable: changes from here on count for
  // the next read.
  void markRead() { changed_ = damage_ == XCB_NONE; }
  Clock::time_point lastChange() const { return lastChange_; }

 private:
  XcbConnection& connection_;
  xcb_damage_damage_t damage_ = XCB_NONE;
  std::optional<QRect> area_;
  bool changed_ = true;
  Clock::time_point lastChange_;
};
