#pragma once

#include "platform/display/PointerLocation.h"

// Asks the X server for the pointer over a connection of its own, opened for
// each question, so it may be used from any thread.
class XcbPointerLocation final : public PointerLocation {
 public:
  std::optional<QPointF> currentLocation() override;
};
