/*
 * Tells whether an X display can be reached by opening an xcb connection to DISPLAY and closing it
 * straight away. When DISPLAY is unset, the session's environment tells a Wayland session from no
 * display at all.
 */
#include "platform/display/x11/XcbDisplayServerProbe.h"

#include <xcb/xcb.h>

namespace {

// Either a set WAYLAND_DISPLAY or a session type of "wayland", in any letter case, counts as
// Wayland.
bool isWaylandSession() {
  return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         qEnvironmentVariable("XDG_SESSION_TYPE").compare(u"wayland", Qt::CaseInsensitive) == 0;
}

}  // namespace

DisplayServerAccess XcbDisplayServerProbe::probe() {
  const QString display = qEnvironmentVariable("DISPLAY");
  if (display.isEmpty()) {
    return {isWaylandSession() ? DisplayServerAccess::State::waylandOnly : DisplayServerAccess::State::noDisplay, {}};
  }
  // The connection object exists even when connecting fails, so it is disconnected in both cases.
  xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return {answers ? DisplayServerAccess::State::reachable : DisplayServerAccess::State::unreachable, display};
}
