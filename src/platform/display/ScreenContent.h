#pragma once

#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// A display; its frame is in root coordinates (origin top left, y down).
struct DisplayInfo {
  uint32_t displayID = 0;  // the RandR output; the root window where RandR lists none
  QRectF frame;
  double scaleFactor = 1.0;
};

// A top-level window as the capture sees it, front-most first in a listing.
struct WindowInfo {
  uint32_t windowID = 0;  // the client window, not the window manager's frame
  int32_t ownerPID = 0;   // 0 when the window does not say
  QString appName;        // the WM_CLASS class
  std::optional<QString> applicationId;  // the WM_CLASS instance
  QString title;
  QRectF frame;  // root coordinates, without the window manager's decoration
  bool isOnScreen = false;
  int layer = 0;  // 0 for normal windows; panels above them report more, the desktop less
};

// What can be captured right now.
struct ShareableContent {
  std::vector<DisplayInfo> displays;
  std::vector<WindowInfo> windows;  // front-most first
};
