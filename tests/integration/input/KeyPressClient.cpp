/*
 * Implements KeyPressClient. The constructor opens a separate X connection, creates and maps a
 * 300x200 window that selects key press and exposure events, and gives it the input focus. poll
 * then drains whatever events have arrived and records each key press.
 */
#include "KeyPressClient.h"

#include "platform/display/x11/XcbReply.h"

KeyPressClient::KeyPressClient() : connection_(xcb_connect(nullptr, nullptr)) {
  // On a failed connection no window is made; ready_ stays false.
  if (xcb_connection_has_error(connection_)) return;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  window_ = xcb_generate_id(connection_);
  const uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_EXPOSURE;
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 100, 100, 300, 200, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
  xcb_map_window(connection_, window_);
  // Without a window manager nobody else hands out the focus.
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
  // Waiting for this reply also flushes the earlier requests. ready_ is set only if the server
  // reports this window as focused.
  const auto focus = replyTo(xcb_get_input_focus_reply, connection_, xcb_get_input_focus(connection_));
  ready_ = focus && focus->focus == window_;
}

KeyPressClient::~KeyPressClient() { xcb_disconnect(connection_); }

void KeyPressClient::poll() {
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    // The top bit of response_type marks events sent with SendEvent; masking it off counts those
    // presses too.
    if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
      const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
      presses_.push_back({key->detail, key->state, key->time});
    }
    // Each event is allocated by xcb and freed here, whatever its type.
    std::free(event);
  }
}
