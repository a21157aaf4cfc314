#pragma once

#include <QRect>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <thread>

// A window that, like a real application's, has no background for the server
// to paint: its own thread fills whatever gets exposed, on a connection of
// its own, a tenth of a second late as a busy application would. Shown on
// top, and painted, when made.
class PaintingWindow {
 public:
  PaintingWindow(const QRect& rect, uint32_t rgb);
  ~PaintingWindow();

  PaintingWindow(const PaintingWindow&) = delete;
  PaintingWindow& operator=(const PaintingWindow&) = delete;

  xcb_window_t id() const { return window_; }

 private:
  void paintExposures();

  static constexpr std::chrono::milliseconds paintDelay{100};

  xcb_connection_t* connection_;
  xcb_window_t window_;
  xcb_gcontext_t gc_;
  std::thread painter_;
};
