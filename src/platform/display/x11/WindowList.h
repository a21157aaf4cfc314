#pragma once

#include "platform/display/ScreenContent.h"

#include <vector>

class XcbConnection;

// The top-level windows, front-most first, each described by its client
// window (inside a reparenting window manager's frame). Windows this process
// registered in OwnWindowRegistry carry our pid even without _NET_WM_PID.
// A window is on screen when it is viewable; its layer is 1 when it asks to
// stay above the others (_NET_WM_STATE_ABOVE, a dock, notification, tooltip
// or popup menu type) or bypasses the window manager (override-redirect),
// else 0.
std::vector<WindowInfo> listWindows(XcbConnection& connection);
