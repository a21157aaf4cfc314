#pragma once

#include <QRect>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <thread>

// A window that, like a real application's, has no background for the server
// to paint: its own thread fills whatever gets exposed, on a connection of
// its own, late as a busy application would, yet well within the time the
// capture waits for a repaint (at most 100 ms). Shown on top, and painted,
// when made.
class PaintingWindow {
 public:
  PaintingWindow(const QRect& rect, uint32_t rgb);
  ~PaintingWindow();

  PaintingWindow(const PaintingWindow&) = delete;
  PaintingWindow& operator=(const PaintingWindow&) = delete;

  xcb_window_t id() const { return window_; }

 private:
  void paintExposures();

  static constexpr std::chrono::milliseconds paintDelay{50};

  xcb_connection_t* connection_;
  xcb_window_t window_;
  xcb_gcontext_t gc_;
  std::thread painter_;
};
