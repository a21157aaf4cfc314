#pragma once

#include "platform/input/KeyDownEvent.h"

#include <QString>

#include <cstdint>
#include <functional>

// Observes every key press on the display, whichever application it goes to,
// without taking it from that application.
class GlobalKeyMonitor {
 public:
  using Handler = std::function<void(const KeyDownEvent&)>;

  virtual ~GlobalKeyMonitor() = default;

  // Hands each key press to `onKeyDown` on the main thread until stop(); keys
  // that have no virtual key code (modifiers among them) are not reported.
  // False, with the reason in unavailableReason(), when the display server
  // cannot report key presses.
  virtual bool start(Handler onKeyDown) = 0;
  virtual void stop() = 0;
  // A user-facing text saying why start() failed; empty while it has not.
  virtual QString unavailableReason() const = 0;

  // What the key gives with every modifier ignored, by the current keyboard
  // layout; empty for keys that give no text and while not started.
  virtual QString charactersIgnoringModifiers(uint32_t xKeyCode) const = 0;
};
