/*
 * Implements the few non-trivial writes of the control-bar state: the collapsed flag loaded from
 * and saved to the settings, the audio-drawer toggle, the elapsed-time label and a toast that
 * clears itself. All writes go through the header's setters, so each one emits its change signal.
 */
#include "model/session/SessionModel.h"

#include "core/Setting.h"
#include "model/MasterClockRules.h"

#include <QTimer>

namespace {

const Setting<bool> collapsedSetting{"Brivora.controlBarCollapsed", false};

}  // namespace

SessionModel::SessionModel(SettingsStore& settings, QObject* parent)
    : QObject(parent), settings_(settings), isRecordingBarCollapsed_(collapsedSetting.loadOrFallback(settings)) {}

void SessionModel::setAudioBarExpanded(bool expanded) {
  // Because expanded means any drawer is open, closing the audio bar closes whichever drawer is
  // open, not only the mixer.
  setActiveDrawer(expanded ? ControlDrawerMode::audioMixer : ControlDrawerMode::none);
}

QString SessionModel::formattedElapsed() const { return MasterClockRules::formattedDuration(elapsedSeconds_); }

void SessionModel::showToast(const QString& message, double duration) {
  setStatusToastMessage(message);
  if (!toastClearTimer_) {
    toastClearTimer_ = new QTimer(this);
    toastClearTimer_->setSingleShot(true);
    // A text replaced by other means in the meantime stays.
    connect(toastClearTimer_, &QTimer::timeout, this, [this] {
      // The toast is cleared only if the shown text still equals the last text scheduled; for
      // example, toast A later replaced by setStatusToastMessage(B) stays as B when the timer
      // fires.
      if (statusToastMessage_ && *statusToastMessage_ == toastClearMessage_) setStatusToastMessage(std::nullopt);
    });
  }
  toastClearMessage_ = message;
  // Restarting the single timer cancels the earlier countdown, so only the latest toast's duration
  // counts; 3.4 seconds becomes 3400 ms.
  toastClearTimer_->start(static_cast<int>(duration * 1000));
}

void SessionModel::setRecordingBarCollapsed(bool collapsed) {
  if (collapsed != isRecordingBarCollapsed_) {
    setIsRecordingBarCollapsed(collapsed);
    collapsedSetting.save(settings_, collapsed);
  }
  // This runs even when the flag did not change, so collapsing an already collapsed bar still
  // closes a drawer opened in the meantime.
  if (collapsed && activeDrawer_ != ControlDrawerMode::none) setActiveDrawer(ControlDrawerMode::none);
}
