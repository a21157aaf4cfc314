// Going live and ending a broadcast: joining the running recording, or
// starting a recording of its own that lives only as long as the broadcast.
#include "model/AppViewModel.h"

#include "capture/engine/RecordingEngine.h"
#include "capture/engine/RecordingSessionRequest.h"
#include "core/DiskSpaceGuard.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/audio/AudioInputsModel.h"
#include "model/automation/AutomationModel.h"
#include "model/live/LiveModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/services/PermissionManager.h"
#include "model/session/SessionModel.h"
#include "model/startup/StartupGateModel.h"

#include <QFileInfo>
#include <QPointer>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr double liveToastSeconds = 3.4;
constexpr double liveNoticeSeconds = 6.5;
constexpr double lowDiskToastSeconds = 5.0;

bool saveVolumeIsCriticallyFull(const QString& folder) {
  const auto available = DiskSpaceGuard::availableBytes(folder);
  return available && *available < DiskSpaceGuard::criticalStopThresholdBytes;
}

// Names the container the backup is really written in ("MP4", "MOV", "M4V").
QString liveWithBackupStartedText(const QString& backupFile) {
  const QString format = QFileInfo(backupFile).suffix().toUpper();
  return ::tr(u"📡 라이브 송출 + 이 컴퓨터에 원본 "_s + format + u" 동시 자동 백업이 시작되었습니다!"_s,
              u"📡 Live Broadcast + Local "_s + format + u" Backup started!"_s);
}

RecordingSessionRequest standaloneLiveRequest(const AppViewModel& model, const std::optional<QString>& backupFile) {
  RecordingSessionRequest request;
  model.captureTarget().describeTarget(request);
  request.outputPath = backupFile;
  request.videoFormat = model.preferences().videoFileFormat();
  request.fps = model.preferences().fps();
  request.useHEVC = model.preferences().useHEVC();
  request.liveStreamConfig = model.live().liveConfig();
  return request;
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
    case RecordingState::idle:
      beginStandaloneLiveBroadcast();
      return;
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

void AppViewModel::beginStandaloneLiveBroadcast() {
  // A recording start still waiting for its checks or the engine would
  // otherwise meet this one at the engine.
  if (isStartInFlight_) return;
  isStartInFlight_ = true;
  permissionManager_->verifyScreenPermissionDeep([model = QPointer<AppViewModel>(this)](bool allowed) {
    if (model) model->continueStandaloneLiveBroadcast(allowed);
  });
}

bool AppViewModel::passesStandaloneLiveChecks(bool screenCaptureAllowed) {
  // Quitting may have moved the state on while the permission was checked.
  if (session_->recordingState() != RecordingState::idle) return false;
  if (!screenCaptureAllowed) {
    startupGate_->setShowPermissionGuide(true);
    return false;
  }
  if (captureTarget_->awaitsWindowPick()) {
    captureTarget_->beginWindowPicking();
    return false;
  }
  // Only a backup file needs room: a broadcast alone writes nothing here.
  if (live_->liveConfig().recordLocalBackupWhileLive && saveVolumeIsCriticallyFull(preferences_->saveDirectoryPath())) {
    session_->showToast(::tr(u"⚠️ 저장 디스크의 남은 용량이 500MB 미만입니다. 공간을 확보하거나 저장 폴더를 변경해 주세요!"_s,
                             u"⚠️ Less than 500MB free disk space! Free up disk space or change your save folder."_s),
                        lowDiskToastSeconds);
    return false;
  }
  return true;
}

void AppViewModel::continueStandaloneLiveBroadcast(bool screenCaptureAllowed) {
  if (!passesStandaloneLiveChecks(screenCaptureAllowed)) {
    isStartInFlight_ = false;
    return;
  }
  std::optional<QString> backupFile;
  if (live_->liveConfig().recordLocalBackupWhileLive) {
    // Named before anything changes: when no file can be made the user has
    // been told why, and there is nothing to take back.
    const QString path = preferences_->makeOutputVideoPath({std::nullopt, false, automation_->aiClipSequenceNumber()});
    if (path.isEmpty()) {
      isStartInFlight_ = false;
      return;
    }
    backupFile = path;
  }

  live_->syncLiveVisualOptions();
  session_->setRecordingState(RecordingState::starting);
  session_->setElapsedSeconds(0);
  live_->setLiveElapsedSeconds(0);
  live_->setLiveBitrateKbps(0);
  live_->setLiveSignalQuality(LiveSignalQuality{LiveSignalQuality::State::connecting});
  live_->syncLiveVisualOptions();
  automation_->updateSleepGuardState();

  const RecordingSessionRequest request = standaloneLiveRequest(*this, backupFile);
  audio_->configureEngineAudio();
  engine_.startRecording(request, [model = QPointer<AppViewModel>(this), backupFile](std::optional<AppError> error) {
    if (model) model->finishStandaloneLiveBroadcast(error, backupFile);
  });
}

void AppViewModel::finishStandaloneLiveBroadcast(const std::optional<AppError>& error,
                                                 const std::optional<QString>& backupFile) {
  isStartInFlight_ = false;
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
