#pragma once

#include "core/MediaTime.h"

#include <QRect>
#include <QString>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

// A window that keeps changing like a busy application's: on a thread and an
// X connection of its own, it repaints every 10 ms with a grey bar sliding
// across a dark background, so no two captured frames are alike and the
// picture stays dark on average. Shown on top, and painted, when made: on
// the test display, or on the one named (":N").
class AnimatedWindow {
 public:
  static constexpr uint32_t background = 0x202020;
  static constexpr uint32_t bar = 0x909090;

  explicit AnimatedWindow(const QRect& rect, const QString& display = {});
  ~AnimatedWindow();

  AnimatedWindow(const AnimatedWindow&) = delete;
  AnimatedWindow& operator=(const AnimatedWindow&) = delete;

  xcb_window_t id() const { return window_; }

  // Stops the animation and fills the window white; returns once the X
  // server has done so, with that moment on the capture's clock.
  MediaTime turnWhite();
  // Takes up the animation again after turnWhite().
  void animateAgain();

 private:
  void animate();
  void fill(uint32_t rgb, const xcb_rectangle_t& rectangle);
  void sync();

  const QRect rect_;
  xcb_connection_t* connection_;
  xcb_window_t window_;
  xcb_gcontext_t gc_;
  std::mutex paintMutex_;  // one painter at a time on the connection
  bool white_ = false;
  std::atomic<bool> running_{true};
  std::thread animator_;
};
