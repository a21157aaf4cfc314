/*
 * Opens the default X display, covers the first screen with a window, then paints one frame per
 * tick forever, pacing ticks against an absolute deadline. Each frame repaints the top quarter
 * with a checkerboard shifted a few pixels, clears the rest to the background and draws sliding
 * bars over it.
 */
#include "RecordingBenchPattern.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// 1'000'000 / 120 ≈ 8'333 µs per tick.
constexpr std::chrono::microseconds repaintInterval{8'333};
constexpr int square = 16;
constexpr int barCount = 12;
constexpr int barWidth = 60;

void fill(xcb_connection_t* connection, xcb_window_t window, xcb_gcontext_t gc, uint32_t rgb,
          const std::vector<xcb_rectangle_t>& rectangles) {
  xcb_change_gc(connection, gc, XCB_GC_FOREGROUND, &rgb);
  xcb_poly_fill_rectangle(connection, window, gc, static_cast<uint32_t>(rectangles.size()), rectangles.data());
}

}  // namespace

bool runMovingPattern() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) return false;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const int width = screen->width_in_pixels;
  const int height = screen->height_in_pixels;
  const int band = height / 4;
  const xcb_window_t window = xcb_generate_id(connection);
  const uint32_t background = 0x181818;
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, static_cast<uint16_t>(width),
                    static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXEL, &background);
  const xcb_gcontext_t gc = xcb_generate_id(connection);
  xcb_create_gc(connection, gc, window, 0, nullptr);
  xcb_map_window(connection, window);
  xcb_flush(connection);
  std::puts("ready");
  // Flushed because stdout is redirected to a file and would otherwise hold "ready" in its buffer.
  std::fflush(stdout);

  std::vector<xcb_rectangle_t> squares;
  auto next = std::chrono::steady_clock::now();
  for (int tick = 0;; ++tick) {
    squares.clear();
    // Three pixels per tick, wrapping at one checker period of 32: tick 11 gives 33 % 32 = 1.
    const int shift = tick * 3 % (2 * square);
    for (int y = 0; y < band; y += square) {
      // Starting one period left of the edge keeps the left edge covered as the shift grows; odd
      // rows start one square later to make the checkerboard.
      for (int x = -2 * square + shift + (y / square % 2) * square; x < width; x += 2 * square) {
        squares.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y), square, square});
      }
    }
    fill(connection, window, gc, 0x303030, {{0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(band)}});
    fill(connection, window, gc, 0xe0e0e0, squares);
    fill(connection, window, gc, background,
         {{0, static_cast<int16_t>(band), static_cast<uint16_t>(width), static_cast<uint16_t>(height - band)}});
    for (int i = 0; i < barCount; ++i) {
      // Bar i moves 2 + i pixels per tick and wraps within -60..1919 on a 1920-wide screen: i = 0
      // at tick 0 sits at -60, just off the left.
      const int x = (i * 157 + tick * (2 + i)) % (width + barWidth) - barWidth;
      fill(connection, window, gc, 0x2040c0 + static_cast<uint32_t>(i) * 0x0c1408,
           {{static_cast<int16_t>(x), static_cast<int16_t>(band), barWidth, static_cast<uint16_t>(height - band)}});
    }
    xcb_flush(connection);
    // Advancing from the previous deadline rather than from now keeps a late tick from pushing
    // back every later one.
    next += repaintInterval;
    std::this_thread::sleep_until(next);
  }
}
