#include "platform/display/x11/XcbPointerLocation.h"

#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/XcbReply.h"

std::optional<QPointF> XcbPointerLocation::currentLocation() {
  QString error;
  const std::unique_ptr<XcbConnection> connection = XcbConnection::open(error);
  if (!connection) return std::nullopt;
  xcb_connection_t* c = connection->get();
  const auto pointer = replyTo(xcb_query_pointer_reply, c, xcb_query_pointer(c, connection->root()));
  // On another X screen of the display the position is on that screen's
  // root, which none of our coordinates refer to.
  if (!pointer || !pointer->same_screen) return std::nullopt;
  return QPointF(pointer->root_x, pointer->root_y);
}
