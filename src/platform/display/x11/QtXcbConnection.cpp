/*
 * Reaches Qt's XCB connection through its QX11Application native interface; null without a GUI
 * application, an X11 platform, or a healthy connection.
 */
#include "platform/display/x11/QtXcbConnection.h"

#include <QGuiApplication>

xcb_connection_t* qtXcbConnection() {
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  return connection && !xcb_connection_has_error(connection) ? connection : nullptr;
}
