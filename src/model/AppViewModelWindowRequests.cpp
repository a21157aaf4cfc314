// Window requests: the model prepares what a window needs and asks the shell,
// which owns the windows; and the switch of the interface language.
#include "model/AppViewModel.h"
#include "model/OutputFileNaming.h"

namespace {

const QString& koreanDefaultPrefix = OutputFileNaming::defaultPrefix;
const QString englishDefaultPrefix = QStringLiteral("Recording");

// A request the shell has not subscribed to is skipped.
void request(const std::function<void()>& callback) {
  if (callback) callback();
}

}  // namespace

void AppViewModel::toggleScheduleWindow() { request(onRequestToggleScheduleWindow); }

void AppViewModel::openSettingsWindow(int tabIndex) {
  setRequestedSettingsTabIndex(tabIndex);
  request(onRequestOpenSettingsWindow);
}

void AppViewModel::openPermissionGuideWindow() {
  setShowPermissionGuide(true);
  request(onRequestOpenPermissionWindow);
}

void AppViewModel::openLiveSetupWindow() { request(onRequestOpenLiveSetupWindow); }

void AppViewModel::openLibraryWindow() {
  // The window opens on a fresh list of the save folder.
  refreshMediaLibrary();
  request(onRequestOpenLibraryWindow);
}

void AppViewModel::openLegalTermsWindow() { request(onRequestOpenLegalWindow); }

void AppViewModel::setLanguage(AppLanguage language) {
  if (language == appLanguage_) return;
  L10n::setCurrent(language);
  setAppLanguage(language);
  // Only the other language's default prefix follows; the user's own stays.
  if (language == AppLanguage::en && fileNamePrefix_ == koreanDefaultPrefix) {
    setFileNamePrefix(englishDefaultPrefix);
  } else if (language == AppLanguage::ko && fileNamePrefix_ == englishDefaultPrefix) {
    setFileNamePrefix(koreanDefaultPrefix);
  }
  // The schedule's status line is composed again in the new language.
  evaluateSchedulesTick(currentTime());
  request(onLanguageChanged);
  showToast(::tr("한국어로 전환되었습니다.", "Switched language to English."));
}
