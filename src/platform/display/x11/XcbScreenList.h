#pragma once

#include "platform/display/ScreenList.h"

// The screens of the X display: RandR's active outputs under the ids the
// capture uses for them, their work areas from the window manager's
// _NET_WORKAREA. Opens a connection of its own for each listing.
class XcbScreenList final : public ScreenList {
 public:
  std::vector<ScreenDescription> screens() override;
};
