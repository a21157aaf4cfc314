#include "platform/display/x11/XcbCompositingWatch.h"

#include "platform/display/x11/CompositingSelection.h"
#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/XcbReply.h"

#include <QSocketNotifier>

#include <xcb/xfixes.h>

#include <optional>

XcbCompositingWatch::XcbCompositingWatch(QObject* parent) : CompositingWatch(parent) {
  QString error;
  connection_ = XcbConnection::open(error);
  if (!connection_) return;
  const xcb_atom_t selection = connection_->atoms({compositingSelectionName().constData()})[0];
  if (selection == XCB_ATOM_NONE) return;
  xcb_connection_t* c = connection_->get();
  if (connection_->hasXFixes()) {
    // Ownership changes arrive as XFixes events: a manager taking the
    // selection, or its window or connection going away.
    xcb_xfixes_select_selection_input(c, connection_->root(), selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    notifier_ = new QSocketNotifier(connection_->fileDescriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &XcbCompositingWatch::readEvents);
  }
  // Asked after the selection: a change in between arrives as an event,
  // read after this answer.
  const auto owner = replyTo(xcb_get_selection_owner_reply, c, xcb_get_selection_owner(c, selection));
  active_ = owner && owner->owner != XCB_WINDOW_NONE;
}

XcbCompositingWatch::~XcbCompositingWatch() = default;

void XcbCompositingWatch::readEvents() {
  const uint8_t selectionNotify = connection_->xfixesEventBase() + XCB_XFIXES_SELECTION_NOTIFY;
  std::optional<bool> owned;
  while (const XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(connection_->get())}) {
    if ((event->response_type & 0x7f) != selectionNotify) continue;
    // The latest event tells the owner now.
    owned = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event.get())->owner != XCB_WINDOW_NONE;
  }
  // A socket at its end is always readable: the watch would never rest.
  if (connection_->hasFailed()) {
    notifier_->setEnabled(false);
    return;
  }
  if (!owned || *owned == active_) return;
  active_ = *owned;
  emit activeChanged(active_);
}
