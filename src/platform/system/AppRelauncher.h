#pragma once

// Starting this program anew and ending the running instance.
class AppRelauncher {
 public:
  virtual ~AppRelauncher() = default;
  // Arranges for a new instance to start once this process has exited, so
  // it never meets the running one; false when that cannot be arranged.
  virtual bool launchSuccessorAfterExit() = 0;
  // Ends this instance through the application's normal termination.
  virtual void terminate() = 0;
};
