#pragma once

#include "platform/display/DisplayServerProbe.h"

// Connects to $DISPLAY through xcb and hangs up again; the session type
// tells a Wayland session from a machine with no display at all.
class XcbDisplayServerProbe final : public DisplayServerProbe {
 public:
  DisplayServerAccess probe() override;
};
