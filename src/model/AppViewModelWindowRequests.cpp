// Window requests: the model prepares what a window needs and asks the shell,
// which owns the windows.
#include "model/AppViewModel.h"
#include "model/library/LibraryModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/startup/StartupGateModel.h"

namespace {

// A request the shell has not subscribed to is skipped.
void request(const std::function<void()>& callback) {
  if (callback) callback();
}

}  // namespace

void AppViewModel::toggleScheduleWindow() { request(onRequestToggleScheduleWindow); }

void AppViewModel::openSettingsWindow(int tabIndex) {
  preferences_->setRequestedSettingsTabIndex(tabIndex);
  request(onRequestOpenSettingsWindow);
}

void AppViewModel::openPermissionGuideWindow() {
  startupGate_->setShowPermissionGuide(true);
  request(onRequestOpenPermissionWindow);
}

void AppViewModel::openLiveSetupWindow() { request(onRequestOpenLiveSetupWindow); }

void AppViewModel::openLibraryWindow() {
  // The window opens on a fresh list of the save folder.
  library_->refreshMediaLibrary();
  request(onRequestOpenLibraryWindow);
}

void AppViewModel::openLegalTermsWindow() { request(onRequestOpenLegalWindow); }
