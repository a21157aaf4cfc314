/*
 * Watches the root's children on a connection of its own and emits restacked() once per batch of
 * events when any of them is mapped, configured, circulated or reparented. stackingOrder() and
 * topLevelOf() query the server on that same connection each time they are called. Once the
 * connection is missing or has failed, they return an empty list and the given window. Events are
 * read on the main loop through a socket notifier, which is switched off for good when the
 * connection fails.
 */
#include "platform/display/x11/XcbWindowStacking.h"

#include "platform/display/OwnWindowRegistry.h"
#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/XcbReply.h"

#include <QSocketNotifier>

#include <cstdlib>

XcbWindowStacking::XcbWindowStacking(QObject* parent) : WindowStacking(parent) {
  QString error;
  connection_ = XcbConnection::open(error);
  if (!connection_) return;
  xcb_connection_t* c = connection_->get();
  // Structure changes of the root's children: maps, restacks, reparenting.
  // Any number of clients may watch them; only redirection is exclusive.
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  // SubstructureNotify on the root reports these changes for every top-level window.
  xcb_change_window_attributes(c, connection_->root(), XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);
  notifier_ = new QSocketNotifier(connection_->fileDescriptor(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &XcbWindowStacking::readEvents);
}

XcbWindowStacking::~XcbWindowStacking() = default;

std::vector<uint32_t> XcbWindowStacking::stackingOrder() {
  if (!isWatching()) return {};
  xcb_connection_t* c = connection_->get();
  const auto tree = replyTo(xcb_query_tree_reply, c, xcb_query_tree(c, connection_->root()));
  if (!tree) return {};
  // The server lists children from bottom to top of the stack, and the filtered result keeps that
  // order.
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  std::vector<xcb_get_window_attributes_cookie_t> cookies;
  cookies.reserve(count);
  // All attribute requests go out before any reply is read, so the whole list costs one round
  // trip.
  for (int i = 0; i < count; ++i) cookies.push_back(xcb_get_window_attributes(c, children[i]));
  std::vector<uint32_t> shown;
  for (int i = 0; i < count; ++i) {
    const auto attributes = replyTo(xcb_get_window_attributes_reply, c, cookies[i]);
    // Only viewable windows are kept. Override-redirect windows are left out unless
    // OwnWindowRegistry lists them as ours.
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
        (!attributes->override_redirect || OwnWindowRegistry::shared().contains(children[i]))) {
      shown.push_back(children[i]);
    }
  }
  return shown;
}

uint32_t XcbWindowStacking::topLevelOf(uint32_t window) {
  if (!isWatching()) return window;
  xcb_connection_t* c = connection_->get();
  xcb_window_t current = window;
  for (;;) {
    const auto tree = replyTo(xcb_query_tree_reply, c, xcb_query_tree(c, current));
    // A parent of none or the root ends the climb. A failed query, for example for a window that
    // has gone, returns the last window reached.
    if (!tree || tree->parent == XCB_NONE || tree->parent == tree->root) return current;
    current = tree->parent;
  }
}

void XcbWindowStacking::readEvents() {
  bool changed = false;
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_->get())) {
    // 0x7f drops the bit that marks events sent by another client.
    switch (event->response_type & 0x7f) {
      case XCB_CONFIGURE_NOTIFY:
      case XCB_MAP_NOTIFY:
      case XCB_CIRCULATE_NOTIFY:
      case XCB_REPARENT_NOTIFY:
        changed = true;
        break;
      default:
        break;
    }
    // xcb allocates each event with malloc, so each one is freed here, including those of kinds
    // that are ignored.
    std::free(event);
  }
  // A socket at its end is always readable: the watch would never rest.
  // Nothing is restacked on a display that has gone.
  if (connection_->hasFailed()) {
    notifier_->setEnabled(false);
    return;
  }
  // One report for everything read at once.
  if (changed) emit restacked();
}

bool XcbWindowStacking::isWatching() const { return connection_ && !connection_->hasFailed(); }
