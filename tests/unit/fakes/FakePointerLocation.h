#pragma once

// The pointer where a test puts it; none stands for a display server that
// cannot be asked.
#include "platform/display/PointerLocation.h"

#include <optional>

struct FakePointerLocation : PointerLocation {
  std::optional<QPointF> location = QPointF(10, 10);
  std::optional<QPointF> currentLocation() override { return location; }
};
