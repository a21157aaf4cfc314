// Going live and ending a broadcast: joining the running recording, or
// starting a recording of its own that lives only as long as the broadcast.
#include "model/AppViewModel.h"

#include "capture/engine/RecordingEngine.h"
#include "core/Localization.h"
#include "model/automation/AutomationModel.h"
#include "model/live/LiveModel.h"
#include "model/session/SessionModel.h"

#include <QFileInfo>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr double liveToastSeconds = 3.4;
constexpr double liveNoticeSeconds = 6.5;

// Names the container the backup is really written in ("MP4", "MOV", "M4V").
QString liveWithBackupStartedText(const QString& backupFile) {
  const QString format = QFileInfo(backupFile).suffix().toUpper();
  return ::tr(u"📡 라이브 송출 + 이 컴퓨터에 원본 "_s + format + u" 동시 자동 백업이 시작되었습니다!"_s,
              u"📡 Live Broadcast + Local "_s + format + u" Backup started!"_s);
}

}  // namespace

void AppViewModel::startLiveBroadcast() {
  if (!live_->ensurePrimaryKeyRead()) return;
  if (!live_->hasPrimaryStreamKey()) {
    if (onRequestOpenLiveSetupWindow) onRequestOpenLiveSetupWindow();
    session_->showToast(::tr(u"먼저 방송 플랫폼과 스트림 키를 1회 입력해 주세요!"_s,
                             u"Please paste your Stream Key once to start streaming!"_s),
                        liveToastSeconds);
    return;
  }
  // Starting again would restart the running broadcast, and a stand-alone
  // one would then no longer end its own recording when it is stopped.
  if (live_->isLiveStreaming()) return;
  switch (session_->recordingState()) {
    case RecordingState::recording:
    case RecordingState::paused:
      attachLiveBroadcastToRecording();
      return;
    case RecordingState::idle: {
      SessionStart start;
      start.broadcastsLive = true;
      startSession(std::move(start));
      return;
    }
    case RecordingState::starting:
    case RecordingState::stopping:
      return;
  }
}

void AppViewModel::stopLiveBroadcast() {
  if (!live_->isLiveStreaming()) return;
  const bool recordingGoesOn =
      session_->recordingState() == RecordingState::recording || session_->recordingState() == RecordingState::paused;
  if (live_->startedStandalone() || !recordingGoesOn) {
    stopActiveRecording(true);
    return;
  }
  engine_.detachLiveBroadcastOnly();
  live_->detachFromRecording();
  session_->showToast(::tr(u"📡 라이브 송출만 종료되었습니다 (이 컴퓨터의 녹화는 계속 진행 중)."_s,
                           u"📡 Live broadcast ended (local recording continues)."_s),
                      liveToastSeconds);
}

void AppViewModel::attachLiveBroadcastToRecording() {
  live_->syncLiveVisualOptions();
  if (const auto refused = engine_.attachLiveBroadcastToRunningSession(live_->liveConfig())) {
    live_->markStartFailed(*refused);
    session_->showToast(refused->message, liveToastSeconds);
    return;
  }
  live_->setIsLiveStreaming(true);
  live_->setStartedStandalone(false);
  live_->setLiveElapsedSeconds(0);
  live_->setLiveSignalQuality(LiveSignalQuality{LiveSignalQuality::State::connecting});
  session_->showToast(::tr(u"📡 녹화 중인 화면을 그대로 라이브 송출 시작합니다!"_s,
                           u"📡 Live broadcast attached to active recording!"_s),
                      liveToastSeconds);
}

void AppViewModel::finishStandaloneLiveBroadcast(const SessionStart& start, const std::optional<AppError>& error,
                                                 const std::optional<QString>& backupFile) {
  endStartFlow(start);
  const std::optional<QString> notice = std::exchange(pendingLiveNotice_, std::nullopt);
  if (error) {
    session_->setRecordingState(RecordingState::idle);
    live_->markStartFailed(*error);
    automation_->updateSleepGuardState();
    session_->showToast(error->message, liveToastSeconds);
    return;
  }
  // A broadcast without a backup writes nothing: no free-space stop, and no
  // missing file to report when it ends.
  sessionWritesFile_ = backupFile.has_value();
  session_->setRecordingState(RecordingState::recording);
  live_->setIsLiveStreaming(true);
  live_->setStartedStandalone(true);
  // A link that failed while the session started (an untrusted certificate
  // fails at once) has said so: neither the start's toast nor a notice of a
  // part of the broadcast replaces that.
  if (live_->liveSignalQuality().state == LiveSignalQuality::State::failed) return;
  session_->showToast(backupFile ? liveWithBackupStartedText(*backupFile)
                                 : ::tr(u"📡 라이브 송출이 시작되었습니다!"_s, u"📡 Live Broadcast started!"_s),
                      liveToastSeconds);
  if (notice) showLiveNotice(*notice);
}

// A part of the broadcast that is missing: told after the start's own toast,
// which would otherwise replace it.
void AppViewModel::showLiveNotice(const QString& message) {
  if (isStartInFlight_) {
    pendingLiveNotice_ = message;
    return;
  }
  session_->showToast(message, liveNoticeSeconds);
}
