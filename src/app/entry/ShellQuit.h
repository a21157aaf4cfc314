#pragma once

#include "platform/system/AppRelauncher.h"
#include "platform/system/ApplicationQuit.h"

#include <functional>
#include <memory>

// The program's one way out. Every quit request (the menus, the terms
// window's Decline, the permission guide's Quit and its relaunch) goes to
// the model's safe quit, which finishes a running recording first and then
// ends the program through this object. A relaunch arranges its new
// instance only at that moment: a quit the user cancels leaves no successor
// waiting, and when no successor can be arranged this instance keeps
// running.
class ShellQuit final : public ApplicationQuit {
 public:
  ShellQuit(std::unique_ptr<ApplicationQuit> system, std::shared_ptr<AppRelauncher> successor);
  ~ShellQuit() override;

  // The model's safe quit; set once the model exists. Until then a request
  // does nothing: there is nothing to finish and no one asked yet.
  std::function<void()> requestSafeQuit;
  // Told when a relaunch was given up because no new instance could be
  // arranged; this instance goes on.
  std::function<void()> onRelaunchImpossible;

  void quit();
  // For the permission manager: its relaunch notes that a new instance is to
  // start once this one has ended, and then quits as above.
  std::shared_ptr<AppRelauncher> relauncher();

  bool confirm(const Question& question) override;
  void terminate() override;
  void exitProcess(int status) override;

 private:
  class Relauncher;

  const std::unique_ptr<ApplicationQuit> system_;
  const std::shared_ptr<AppRelauncher> successor_;
  std::shared_ptr<Relauncher> relauncher_;
  bool relaunchRequested_ = false;
};
