#pragma once

#include "platform/system/AppRelauncher.h"

// A detached shell waits for this process to end, then runs the same
// executable with the same arguments.
class DetachedAppRelauncher final : public AppRelauncher {
 public:
  bool launchSuccessorAfterExit() override;
  // Quits the Qt application's event loop.
  void terminate() override;
};
