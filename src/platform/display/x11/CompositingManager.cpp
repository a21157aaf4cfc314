/*
 * Tells whether a compositing manager runs on the screen of $DISPLAY by asking the X server, over
 * Qt's connection, whether anyone owns that screen's compositing selection.
 */
#include "platform/display/CompositingManager.h"

#include "platform/display/x11/CompositingSelection.h"
#include "platform/display/x11/QtXcbConnection.h"
#include "platform/display/x11/XcbReply.h"

#include <QByteArray>

#include <xcb/xcb.h>

namespace CompositingManager {

bool isRunning() {
  xcb_connection_t* connection = qtXcbConnection();
  if (!connection) return false;
  const QByteArray name = compositingSelectionName();
  const auto atom = replyTo(xcb_intern_atom_reply, connection,
                            xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()));
  // An atom that cannot be interned also counts as no compositing manager running.
  if (!atom) return false;
  const auto owner = replyTo(xcb_get_selection_owner_reply, connection, xcb_get_selection_owner(connection, atom->atom));
  return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace CompositingManager
