/*
 * Fills the presentation overlay's services with X11 implementations. These are XInput2 pointer
 * and key monitors, an Xcb catch window and compositing watch, the Qt cursor position, and a
 * steady clock.
 */
#include "app/wiring/SystemOverlayServices.h"

#include "platform/display/x11/XcbCompositingWatch.h"
#include "platform/display/x11/XcbPointerCatchWindow.h"
#include "platform/input/x11/XInputKeyMonitor.h"
#include "platform/input/x11/XInputPointerMonitor.h"

#include <QCursor>

#include <chrono>

PresentationOverlayServices systemPresentationOverlayServices(SettingsStore& settings) {
  PresentationOverlayServices services;
  services.settings = &settings;
  services.clock = [] {
    // Gives seconds on the steady clock as a double. Only differences between readings are
    // meaningful, and they do not jump when the wall clock is set.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  services.pointerLocation = [] { return QPointF(QCursor::pos()); };
  services.pointerMonitor = std::make_unique<XInputPointerMonitor>();
  services.keyMonitor = std::make_unique<XInputKeyMonitor>();
  services.pointerCatcher = makeSystemPointerCatchWindow();
  services.compositingWatch = std::make_unique<XcbCompositingWatch>();
  return services;
}

std::unique_ptr<PointerCatchWindow> makeSystemPointerCatchWindow() { return std::make_unique<XcbPointerCatchWindow>(); }
