/*
 * Creates a 1×1 input-only, override-redirect window on Qt's xcb connection and drives its
 * geometry, cursor, mapping and stacking, flushing after each change. One process-wide native
 * event filter, built on first use, maps X window ids to their XcbPointerCatchWindow. Button,
 * motion and crossing events for a listed window are turned into Event values by deliver(), passed
 * to onEvent, and then consumed so Qt does not handle them. Each window adds itself to the filter
 * and to OwnWindowRegistry when it is created. On destruction it leaves the filter before its X
 * window is destroyed and the registry after.
 */
#include "platform/display/x11/XcbPointerCatchWindow.h"

#include "platform/display/OwnWindowRegistry.h"
#include "platform/display/x11/QtXcbConnection.h"
#include "platform/display/x11/XcbReply.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <map>

namespace {

xcb_window_t rootWindow(xcb_connection_t* connection) {
  // This is the first screen's root. The connection's default screen number is not consulted.
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Glyphs of the X cursor font, which every X server has.
uint16_t cursorGlyph(PointerCatchWindow::Cursor cursor) {
  using enum PointerCatchWindow::Cursor;
  switch (cursor) {
    case crosshair: return 34;
    case resizeLeftRight: return 108;
    case resizeUpDown: return 116;
    case openHand: return 58;
    case closedHand: return 52;
    case pointingHand: return 60;
    case arrow: break;
  }
  // Arrow, and any value not listed in the switch, falls back to this glyph.
  return 68;
}

// Qt hands every X event to the native filters before its own handling; this
// one passes the events of our catch windows on to them.
class CatchWindowEvents final : public QAbstractNativeEventFilter {
 public:
  static CatchWindowEvents& shared() {
    // The filter is built and installed only on the first call, and is never removed or deleted.
    // qGuiApp must already exist at that first call.
    static CatchWindowEvents* events = [] {
      auto* filter = new CatchWindowEvents;
      qGuiApp->installNativeEventFilter(filter);
      return filter;
    }();
    return *events;
  }

  void add(xcb_window_t window, XcbPointerCatchWindow* target) { targets_[window] = target; }
  void remove(xcb_window_t window) { targets_.erase(window); }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    // Qt's xcb platform names its events "xcb_generic_event_t". With no catch windows registered,
    // every event passes straight through.
    if (eventType != "xcb_generic_event_t" || targets_.empty()) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const xcb_window_t window = eventWindow(event);
    const auto target = targets_.find(window);
    // Returning true stops Qt from processing the event any further. deliver() returns true only
    // for the kinds of event it turns into Events.
    return target != targets_.end() && target->second->deliver(message);
  }

 private:
  static xcb_window_t eventWindow(const xcb_generic_event_t* event) {
    // The top bit marks events sent by another client, and masking it treats those the same as
    // events from the server.
    switch (event->response_type & ~0x80) {
      case XCB_BUTTON_PRESS:
      case XCB_BUTTON_RELEASE:
        return reinterpret_cast<const xcb_button_press_event_t*>(event)->event;
      case XCB_MOTION_NOTIFY:
        return reinterpret_cast<const xcb_motion_notify_event_t*>(event)->event;
      case XCB_ENTER_NOTIFY:
      case XCB_LEAVE_NOTIFY:
        return reinterpret_cast<const xcb_enter_notify_event_t*>(event)->event;
      default:
        // Any other kind of event gives no window, so the filter lets it pass.
        return XCB_WINDOW_NONE;
    }
  }

  // Holds one entry per live catch window, keyed by its X id. Adding the same id again replaces
  // its target.
  std::map<xcb_window_t, XcbPointerCatchWindow*> targets_;
};

}  // namespace

XcbPointerCatchWindow::XcbPointerCatchWindow() {
  xcb_connection_t* connection = qtXcbConnection();
  if (!connection) return;
  window_ = xcb_generate_id(connection);
  const uint32_t mask = XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK;
  // xcb takes the values in the order of the mask's bits. Override-redirect's bit is lower than
  // the event mask's, so its 1 comes first. The event mask selects the kinds of event that
  // eventWindow() recognizes.
  const uint32_t values[] = {1, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                    XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                    XCB_EVENT_MASK_LEAVE_WINDOW};
  // The window starts at 0,0, 1×1 and without a border, and stays unmapped until show(). As an
  // input-only window it takes pointer input but is never drawn.
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window_, rootWindow(connection), 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, mask, values);
  OwnWindowRegistry::shared().add(window_);
  CatchWindowEvents::shared().add(window_, this);
  xcb_flush(connection);
}

XcbPointerCatchWindow::~XcbPointerCatchWindow() {
  // A window that was never created, because Qt had no connection, has id 0 and nothing to undo.
  if (!window_) return;
  CatchWindowEvents::shared().remove(window_);
  if (xcb_connection_t* connection = qtXcbConnection()) {
    xcb_destroy_window(connection, window_);
    xcb_flush(connection);
  }
  OwnWindowRegistry::shared().remove(window_);
}

void XcbPointerCatchWindow::setGeometry(const QRect& rootRect) {
  // X refuses a window without area; keep at least one pixel.
  geometry_ = QRect(rootRect.topLeft(), rootRect.size().expandedTo(QSize(1, 1)));
  xcb_connection_t* connection = qtXcbConnection();
  if (!connection || !window_) return;
  // The values follow the order of the CONFIG_WINDOW bits: x, y, width, height.
  const uint32_t values[] = {static_cast<uint32_t>(geometry_.x()), static_cast<uint32_t>(geometry_.y()),
                             static_cast<uint32_t>(geometry_.width()), static_cast<uint32_t>(geometry_.height())};
  xcb_configure_window(connection, window_,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  xcb_flush(connection);
}

void XcbPointerCatchWindow::setCursor(Cursor cursor) {
  xcb_connection_t* connection = qtXcbConnection();
  if (!connection || !window_) return;
  const xcb_font_t font = xcb_generate_id(connection);
  // The 6 is the length of the name "cursor".
  xcb_open_font(connection, font, 6, "cursor");
  const xcb_cursor_t xCursor = xcb_generate_id(connection);
  const uint16_t glyph = cursorGlyph(cursor);
  // The mask glyph is the one after the source glyph in the cursor font. The foreground is black
  // and the background white.
  xcb_create_glyph_cursor(connection, xCursor, font, font, glyph, glyph + 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF);
  xcb_change_window_attributes(connection, window_, XCB_CW_CURSOR, &xCursor);
  // The window keeps its own reference to the cursor.
  xcb_free_cursor(connection, xCursor);
  xcb_close_font(connection, font);
  xcb_flush(connection);
}

void XcbPointerCatchWindow::show() {
  xcb_connection_t* connection = qtXcbConnection();
  if (!connection || !window_) return;
  xcb_map_window(connection, window_);
  shown_ = true;
  // Mapping is followed by a raise so the window starts above its siblings. The raise's flush
  // sends both requests.
  raise();
}

void XcbPointerCatchWindow::hide() {
  xcb_connection_t* connection = qtXcbConnection();
  // shown_ is cleared even without a connection, so isShown() is false after any hide().
  shown_ = false;
  if (!connection || !window_) return;
  xcb_unmap_window(connection, window_);
  xcb_flush(connection);
}

void XcbPointerCatchWindow::raise() { restack(XCB_STACK_MODE_ABOVE); }
void XcbPointerCatchWindow::lower() { restack(XCB_STACK_MODE_BELOW); }

void XcbPointerCatchWindow::stackAbove(uint32_t windowID) { restackNextTo(windowID, XCB_STACK_MODE_ABOVE); }
void XcbPointerCatchWindow::stackBelow(uint32_t windowID) { restackNextTo(windowID, XCB_STACK_MODE_BELOW); }

void XcbPointerCatchWindow::restackNextTo(uint32_t windowID, uint32_t stackMode) {
  xcb_connection_t* connection = qtXcbConnection();
  if (!connection || !window_) return;
  // Restacking is relative to a sibling: climb to the child of the root.
  const xcb_window_t root = rootWindow(connection);
  xcb_window_t topLevel = windowID;
  while (true) {
    // Each step up costs a round trip. A failed query, for example for a window that has gone,
    // returns without restacking.
    const auto tree = replyTo(xcb_query_tree_reply, connection, xcb_query_tree(connection, topLevel));
    if (!tree) return;
    // A parent of none also ends the climb.
    if (tree->parent == root || tree->parent == XCB_WINDOW_NONE) break;
    topLevel = tree->parent;
  }
  restack(stackMode, topLevel);
}

void XcbPointerCatchWindow::restack(uint32_t stackMode, uint32_t sibling) {
  xcb_connection_t* connection = qtXcbConnection();
  if (!connection || !window_) return;
  // Zero means no sibling, and the window moves above or below all of its siblings. A sibling must
  // share the window's parent, which is why restackNextTo climbs to a child of the root first.
  if (sibling) {
    const uint32_t values[] = {sibling, stackMode};
    xcb_configure_window(connection, window_, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
  } else {
    xcb_configure_window(connection, window_, XCB_CONFIG_WINDOW_STACK_MODE, &stackMode);
  }
  xcb_flush(connection);
}

bool XcbPointerCatchWindow::deliver(const void* xcbEvent) {
  const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
  using Type = Event::Type;
  // Each handled case overwrites this value. The default case returns before the value is used.
  Event caught{Type::moved, {}, false};
  switch (event->response_type & ~0x80) {
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
      const auto* button = static_cast<const xcb_button_press_event_t*>(xcbEvent);
      const bool press = (event->response_type & ~0x80) == XCB_BUTTON_PRESS;
      caught = {press ? Type::pressed : Type::released, QPointF(button->root_x, button->root_y),
                button->detail == XCB_BUTTON_INDEX_1};
      break;
    }
    case XCB_MOTION_NOTIFY: {
      const auto* motion = static_cast<const xcb_motion_notify_event_t*>(xcbEvent);
      caught = {Type::moved, QPointF(motion->root_x, motion->root_y), false};
      break;
    }
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: {
      const auto* crossing = static_cast<const xcb_enter_notify_event_t*>(xcbEvent);
      const bool enter = (event->response_type & ~0x80) == XCB_ENTER_NOTIFY;
      caught = {enter ? Type::entered : Type::exited, QPointF(crossing->root_x, crossing->root_y), false};
      break;
    }
    default:
      return false;
  }
  // The event counts as handled even when no callback is set, so Qt still never sees it.
  if (onEvent) onEvent(caught);
  return true;
}
