/*
 * Runs a self-painting X window on a connection of its own. The constructor creates, maps and
 * syncs the window, then starts a thread that repaints a sliding bar every 10 ms until the
 * destructor stops it. paintMutex_ keeps that thread's painting from overlapping turnWhite and
 * animateAgain on the caller's thread, and white_ pauses the animation while the window stays
 * white.
 */
#include "AnimatedWindow.h"

#include "platform/display/x11/XcbReply.h"

#include <chrono>

namespace {

constexpr std::chrono::milliseconds paintInterval{10};
constexpr int barWidth = 24;
// 4 pixels every 10 ms is 400 pixels a second.
constexpr int barStep = 4;  // pixels per repaint: 400 px/s

}  // namespace

AnimatedWindow::AnimatedWindow(const QRect& rect, const QString& display)
    : rect_(rect), connection_(xcb_connect(display.isEmpty() ? nullptr : qPrintable(display), nullptr)) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  window_ = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, static_cast<int16_t>(rect.x()),
                    static_cast<int16_t>(rect.y()), static_cast<uint16_t>(rect.width()),
                    static_cast<uint16_t>(rect.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXEL, &background);
  gc_ = xcb_generate_id(connection_);
  xcb_create_gc(connection_, gc_, window_, 0, nullptr);
  xcb_map_window(connection_, window_);
  // This round trip makes sure the server has the window mapped before the constructor returns and
  // before painting starts.
  sync();
  animator_ = std::thread([this] { animate(); });
}

AnimatedWindow::~AnimatedWindow() {
  // The thread is stopped and joined before the window is destroyed and the connection closed, so
  // it never paints on either afterwards.
  running_ = false;
  animator_.join();
  xcb_destroy_window(connection_, window_);
  sync();
  xcb_disconnect(connection_);
}

MediaTime AnimatedWindow::turnWhite() {
  std::lock_guard lock(paintMutex_);
  white_ = true;
  fill(0xffffff, {0, 0, static_cast<uint16_t>(rect_.width()), static_cast<uint16_t>(rect_.height())});
  // Waiting for the server before reading the clock makes the returned time no earlier than the
  // white fill.
  sync();
  return MediaTime::hostTimeNow();
}

void AnimatedWindow::animateAgain() {
  std::lock_guard lock(paintMutex_);
  white_ = false;
}

void AnimatedWindow::animate() {
  const auto width = static_cast<uint16_t>(rect_.width());
  const auto height = static_cast<uint16_t>(rect_.height());
  for (int step = 0; running_; ++step) {
    {
      std::lock_guard lock(paintMutex_);
      if (!white_) {
        // The bar enters from off the left edge and wraps every width + 24 pixels. For a 320-wide
        // window, step 0 gives x = −24, step 10 gives 40 − 24 = 16, and step 86 gives −24 again.
        const auto x = static_cast<int16_t>(step * barStep % (width + barWidth) - barWidth);
        fill(background, {0, 0, width, height});
        fill(bar, {x, 0, static_cast<uint16_t>(barWidth), height});
        // Only a flush, with no round trip, so the loop holds its 10 ms pace.
        xcb_flush(connection_);
      }
    }
    // The sleep happens outside the lock, so turnWhite can take it between repaints.
    std::this_thread::sleep_for(paintInterval);
  }
}

void AnimatedWindow::fill(uint32_t rgb, const xcb_rectangle_t& rectangle) {
  // Setting the GC colour and filling are two requests on shared state, so callers hold
  // paintMutex_ across both.
  xcb_change_gc(connection_, gc_, XCB_GC_FOREGROUND, &rgb);
  xcb_poly_fill_rectangle(connection_, window_, gc_, 1, &rectangle);
}

// Waiting for the reply to this small request means the server has handled every request sent
// before it.
void AnimatedWindow::sync() { replyTo(xcb_get_input_focus_reply, connection_, xcb_get_input_focus(connection_)); }
