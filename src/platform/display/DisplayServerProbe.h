#pragma once

#include <QString>

// Whether the X display can be reached now, asked without capturing
// anything and without a prompt (X11 has none).
struct DisplayServerAccess {
  enum class State {
    reachable,
    noDisplay,    // DISPLAY is not set and no other session is known
    waylandOnly,  // a Wayland session without an X server for us
    unreachable,  // DISPLAY is set but the server does not answer
  };
  State state = State::noDisplay;
  QString displayName;  // the DISPLAY value; empty when it is not set

  bool isReachable() const { return state == State::reachable; }
  bool operator==(const DisplayServerAccess&) const = default;
};

class DisplayServerProbe {
 public:
  virtual ~DisplayServerProbe() = default;
  // Safe from any thread.
  virtual DisplayServerAccess probe() = 0;
};
