#include "app/entry/ShellQuit.h"

// What the permission manager calls: the successor is only noted here and
// arranged when the quit is decided; ending goes through the safe quit.
class ShellQuit::Relauncher final : public AppRelauncher {
 public:
  explicit Relauncher(ShellQuit& owner) : owner_(&owner) {}
  bool launchSuccessorAfterExit() override {
    if (owner_) owner_->relaunchRequested_ = true;
    return owner_ != nullptr;
  }
  void terminate() override {
    if (owner_) owner_->quit();
  }
  // The permission manager may hold this beyond the quit object's life.
  void detach() { owner_ = nullptr; }

 private:
  ShellQuit* owner_;
};

ShellQuit::ShellQuit(std::unique_ptr<ApplicationQuit> system, std::shared_ptr<AppRelauncher> successor)
    : system_(std::move(system)), successor_(std::move(successor)), relauncher_(std::make_shared<Relauncher>(*this)) {}

ShellQuit::~ShellQuit() { relauncher_->detach(); }

void ShellQuit::quit() {
  if (requestSafeQuit) requestSafeQuit();
}

std::shared_ptr<AppRelauncher> ShellQuit::relauncher() { return relauncher_; }

bool ShellQuit::confirm(const Question& question) {
  const bool confirmed = system_->confirm(question);
  // A cancelled quit is a cancelled relaunch too.
  if (!confirmed) relaunchRequested_ = false;
  return confirmed;
}

void ShellQuit::terminate() {
  if (relaunchRequested_) {
    relaunchRequested_ = false;
    if (!successor_->launchSuccessorAfterExit()) {
      if (onRelaunchImpossible) onRelaunchImpossible();
      return;
    }
  }
  system_->terminate();
}

void ShellQuit::exitProcess(int status) { system_->exitProcess(status); }
