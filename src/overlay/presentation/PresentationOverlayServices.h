#pragma once

#include <QPointF>

#include <functional>
#include <memory>

class CompositingWatch;
class GlobalKeyMonitor;
class GlobalPointerMonitor;
class PointerCatchWindow;
class SettingsStore;

// What the presentation overlay needs of the system, handed in so tests can
// drive time and input themselves.
struct PresentationOverlayServices {
  PresentationOverlayServices();
  PresentationOverlayServices(PresentationOverlayServices&&) noexcept;
  PresentationOverlayServices& operator=(PresentationOverlayServices&&) noexcept;
  ~PresentationOverlayServices();

  // Seconds on a steady clock; called from any thread.
  std::function<double()> clock;
  // Where the pointer is now, on the root.
  std::function<QPointF()> pointerLocation;
  std::unique_ptr<GlobalPointerMonitor> pointerMonitor;
  std::unique_ptr<GlobalKeyMonitor> keyMonitor;
  // Takes the mouse for drawing: invisible, so nothing turns black where
  // no compositing manager blends.
  std::unique_ptr<PointerCatchWindow> pointerCatcher;
  std::unique_ptr<CompositingWatch> compositingWatch;
  // Where the ripple, halo and keystroke switches are kept; always given.
  SettingsStore* settings = nullptr;
};
