/*
 * Makes a window with no background pixmap on the root over its own connection, asking for
 * exposure and structure events, maps it, and starts a thread that fills each exposed rectangle
 * with the foreground colour paintDelay after the event. The constructor waits two paintDelays so
 * the first exposure is painted on return. The destructor destroys the window, whose DestroyNotify
 * ends the thread, joins it, then disconnects.
 */
#include "PaintingWindow.h"

#include "platform/display/x11/XcbReply.h"

PaintingWindow::PaintingWindow(const QRect& rect, uint32_t rgb) : connection_(xcb_connect(nullptr, nullptr)) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  window_ = xcb_generate_id(connection_);
  // Values go in the order of their mask bits, back pixmap before event mask.
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, static_cast<int16_t>(rect.x()),
                    static_cast<int16_t>(rect.y()), static_cast<uint16_t>(rect.width()),
                    static_cast<uint16_t>(rect.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
  gc_ = xcb_generate_id(connection_);
  xcb_create_gc(connection_, gc_, window_, XCB_GC_FOREGROUND, &rgb);
  xcb_map_window(connection_, window_);
  xcb_flush(connection_);
  painter_ = std::thread([this] { paintExposures(); });
  std::this_thread::sleep_for(paintDelay * 2);
}

PaintingWindow::~PaintingWindow() {
  // The DestroyNotify ends the painter's loop.
  xcb_destroy_window(connection_, window_);
  xcb_flush(connection_);
  painter_.join();
  // Only after join, since the thread reads from the connection.
  xcb_disconnect(connection_);
}

void PaintingWindow::paintExposures() {
  // A null event, which xcb_wait_for_event returns once the connection fails, also ends the loop.
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
    const XcbReply<xcb_generic_event_t> owned(event);
    // Masking with 0x7f clears the bit that marks events sent by a client.
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_DESTROY_NOTIFY) return;
    if (type != XCB_EXPOSE) continue;
    std::this_thread::sleep_for(paintDelay);
    const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(*event);
    const xcb_rectangle_t exposed{static_cast<int16_t>(expose.x), static_cast<int16_t>(expose.y), expose.width,
                                  expose.height};
    xcb_poly_fill_rectangle(connection_, window_, gc_, 1, &exposed);
    xcb_flush(connection_);
  }
}
