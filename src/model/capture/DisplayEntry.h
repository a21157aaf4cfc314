#pragma once

#include <QRectF>
#include <QString>

#include <cstdint>

// A connected display as the display menu lists it; frame in root
// coordinates.
struct DisplayEntry {
  uint32_t id = 0;
  QString name;
  QRectF frame;

  bool operator==(const DisplayEntry&) const = default;
};
