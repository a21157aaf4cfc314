#include "platform/display/x11/XcbCompositingWatch.h"

#include "platform/display/CompositingManager.h"
#include "platform/display/x11/XcbConnection.h"

#include <QByteArray>
#include <QSocketNotifier>

#include <xcb/xfixes.h>

#include <cstdlib>

namespace {

// The screen of $DISPLAY ("host:display.screen"); 0 when it names none.
int displayScreenNumber() {
  int screen = 0;
  char* host = nullptr;
  int display = 0;
  if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) return 0;
  std::free(host);
  return screen;
}

}  // namespace

XcbCompositingWatch::XcbCompositingWatch(QObject* parent) : CompositingWatch(parent) {
  active_ = CompositingManager::isRunning();
  QString error;
  connection_ = XcbConnection::open(error);
  if (!connection_ || !connection_->hasXFixes()) return;
  const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(displayScreenNumber());
  const xcb_atom_t selection = connection_->atoms({name.constData()})[0];
  if (selection == XCB_ATOM_NONE) return;

  // Ownership changes arrive as XFixes events: a manager taking the
  // selection, or its window or connection going away.
  xcb_connection_t* c = connection_->get();
  xfixesEventBase_ = xcb_get_extension_data(c, &xcb_xfixes_id)->first_event;
  xcb_xfixes_select_selection_input(c, connection_->root(), selection,
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  xcb_flush(c);
  notifier_ = new QSocketNotifier(connection_->fileDescriptor(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &XcbCompositingWatch::readEvents);
  // The owner may have changed between the first look and the selection.
  active_ = CompositingManager::isRunning();
}

XcbCompositingWatch::~XcbCompositingWatch() = default;

void XcbCompositingWatch::readEvents() {
  bool ownerChanged = false;
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_->get())) {
    if ((event->response_type & 0x7f) == xfixesEventBase_ + XCB_XFIXES_SELECTION_NOTIFY) ownerChanged = true;
    std::free(event);
  }
  if (connection_->hasFailed()) {
    notifier_->setEnabled(false);
    return;
  }
  if (!ownerChanged) return;
  const bool active = CompositingManager::isRunning();
  if (active == active_) return;
  active_ = active;
  emit activeChanged(active_);
}
