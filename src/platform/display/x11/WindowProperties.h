#pragma once

#include <QString>

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

class XcbConnection;

// What a client window says about itself through ICCCM and EWMH properties.
struct WindowProperties {
  int32_t pid = 0;                      // _NET_WM_PID; 0 when absent
  QString className;                    // WM_CLASS class
  std::optional<QString> instanceName;  // WM_CLASS instance
  QString title;                        // _NET_WM_NAME, else WM_NAME
  // _NET_WM_STATE_ABOVE, or a dock, notification, tooltip or popup menu type.
  bool staysAbove = false;
  // A window that draws the desktop itself (icons, wallpaper).
  bool isDesktop = false;
};

// The properties of all the windows, read in one round trip.
std::vector<WindowProperties> readWindowProperties(XcbConnection& connection, const std::vector<xcb_window_t>& windows);
