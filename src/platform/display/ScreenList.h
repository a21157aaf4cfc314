#pragma once

#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// A connected screen as the user sees it; frames in root coordinates
// (origin top left, y down).
struct ScreenDescription {
  std::optional<uint32_t> displayID;  // the id the capture knows it by
  QString localizedName;              // may be empty
  QRectF frame;
  QRectF visibleFrame;  // without panels and docks that reserve space
  bool isMain = false;
};

// The screens in the desktop's order.
class ScreenList {
 public:
  virtual ~ScreenList() = default;
  virtual std::vector<ScreenDescription> screens() = 0;
};
