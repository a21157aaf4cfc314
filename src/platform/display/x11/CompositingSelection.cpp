#include "platform/display/x11/CompositingSelection.h"

#include <xcb/xcb.h>

#include <cstdlib>

QByteArray compositingSelectionName() {
  // The screen of $DISPLAY ("host:display.screen"); 0 when it names none.
  int screen = 0;
  char* host = nullptr;
  int display = 0;
  if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) screen = 0;
  std::free(host);
  return "_NET_WM_CM_S" + QByteArray::number(screen);
}
