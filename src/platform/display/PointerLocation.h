#pragma once

#include <QPointF>

#include <optional>

// Where the mouse pointer is now, in root coordinates (origin top left,
// y down).
class PointerLocation {
 public:
  virtual ~PointerLocation() = default;
  // None when the display server cannot be asked.
  virtual std::optional<QPointF> currentLocation() = 0;
};
