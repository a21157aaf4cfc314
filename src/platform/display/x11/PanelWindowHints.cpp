/*
 * Sends EWMH hints and stacking requests for panel windows over Qt's own XCB connection, and
 * flushes each one at once so the server gets it before Qt's next flush. keepOnAllWorkspaces and
 * stackBelowNow send nothing without a usable X connection; raiseNow and lowerNow still ask Qt to
 * restack and skip only the flush.
 */
#include "platform/display/PanelWindowHints.h"

#include "platform/display/x11/QtXcbConnection.h"
#include "platform/display/x11/XcbReply.h"

#include <QWindow>

#include <xcb/xcb.h>

#include <cstring>

namespace {

// Waits for the server's reply; an atom that cannot be interned comes back as XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
  const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
  const auto reply = replyTo(xcb_intern_atom_reply, connection, cookie);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

namespace PanelWindowHints {

void keepOnAllWorkspaces(QWindow& window) {
  xcb_connection_t* connection = qtXcbConnection();
  if (!connection) return;
  // winId() makes Qt create the native window if it has none yet.
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
  const xcb_atom_t sticky = internAtom(connection, "_NET_WM_STATE_STICKY");
  const xcb_atom_t desktop = internAtom(connection, "_NET_WM_DESKTOP");
  // "All desktops" in EWMH.
  const uint32_t allDesktops = 0xFFFFFFFF;
  // Appending adds sticky to the states already on the window instead of replacing the list.
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &sticky);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
  xcb_flush(connection);
}

void raiseNow(QWindow& window) {
  window.raise();
  if (xcb_connection_t* connection = qtXcbConnection()) xcb_flush(connection);
}

void lowerNow(QWindow& window) {
  window.lower();
  if (xcb_connection_t* connection = qtXcbConnection()) xcb_flush(connection);
}

void stackBelowNow(QWindow& window, unsigned sibling) {
  xcb_connection_t* connection = qtXcbConnection();
  if (!connection || !window.isVisible()) return;
  // A sibling together with a stack mode places the window directly below `sibling`; the X server
  // accepts this only when both share a parent, which is why the sibling must be a child of the
  // root.
  const uint32_t values[] = {sibling, XCB_STACK_MODE_BELOW};
  xcb_configure_window(connection, static_cast<xcb_window_t>(window.winId()),
                       XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
  xcb_flush(connection);
}

}  // namespace PanelWindowHints
