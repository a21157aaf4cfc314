// The one way a session starts, for a recording and for a broadcast with a
// recording of its own: the checks, once and in one order, every refusal
// told with its reason, then the request the engine starts.
#include "model/AppViewModel.h"
#include "model/RecordingRequest.h"

#include "capture/engine/RecordingEngine.h"
#include "capture/engine/RecordingSessionRequest.h"
#include "core/DiskSpaceGuard.h"
#include "core/Localization.h"
#include "model/audio/AudioInputsModel.h"
#include "model/automation/AutomationModel.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/live/LiveModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/services/PermissionManager.h"
#include "model/session/SessionModel.h"
#include "model/startup/StartupGateModel.h"

#include <QPointer>

#include <utility>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

constexpr double refusalSeconds = 3.4;
constexpr double lowSpaceRefusalSeconds = 5.0;

QString lowSpaceRefusalText() {
  return ::tr(u"⚠️ 저장 디스크의 남은 용량이 500MB 미만입니다. 공간을 확보하거나 저장 폴더를 변경해 주세요!"_s,
              u"⚠️ Less than 500MB free disk space! Free up disk space or change your save folder."_s);
}

}  // namespace

void AppViewModel::startSession(SessionStart start) {
  // The state reads idle until the checks are through, so a start that is
  // still waiting for an answer is what keeps a second one out.
  if (session_->recordingState() != RecordingState::idle || isStartInFlight_) {
    if (start.done) start.done();
    return;
  }
  isStartInFlight_ = true;
  runStartFlow(std::move(start));
}

void AppViewModel::runStartFlow(SessionStart start) {
  // Only a recording's start closes a window pick under way.
  if (!start.broadcastsLive) captureTarget_->setIsPickingWindowActively(false);
  permissionManager_->verifyScreenPermissionDeep([model = QPointer<AppViewModel>(this), start](bool verified) {
    if (model) model->continueStartAfterPermission(start, verified);
  });
}

void AppViewModel::continueStartAfterPermission(SessionStart start, bool screenCaptureAllowed) {
  // The engine runs one session at a time.
  if (session_->recordingState() != RecordingState::idle) {
    endStartFlow(start);
    return;
  }
  if (!screenCaptureAllowed) {
    if (!start.quietFailure) startupGate_->setShowPermissionGuide(true);
    // X11 asks no permission: the deep check found what stops the capture.
    refuseStart(start, permissionManager_->screenUnavailableReason(), refusalSeconds);
    return;
  }
  const bool manual = !start.scheduledSlot && !start.isAITriggered;
  if (captureTarget_->awaitsWindowPick() && manual) {
    captureTarget_->beginWindowPicking();
    endStartFlow(start);
    return;
  }
  applyScheduledMicrophoneThen(std::move(start));
}

void AppViewModel::applyScheduledMicrophoneThen(SessionStart start) {
  if (!start.scheduledSlot) {
    preScheduleMicBackup_.reset();
    checkSpaceAndLaunchStart(std::move(start));
    return;
  }
  preScheduleMicBackup_ = audio_->isMicEnabled();
  switch (start.scheduledSlot->micMode) {
    case ScheduleMicMode::followCurrent:
      break;
    case ScheduleMicMode::micOff:
      if (audio_->isMicEnabled()) setMicrophoneForSession(false);
      break;
    case ScheduleMicMode::micOn:
      // Refused access records without the microphone, silently.
      permissionManager_->requestMicrophonePermission([model = QPointer<AppViewModel>(this), start](bool granted) {
        if (!model) return;
        if (granted && !model->audio_->isMicEnabled()) model->setMicrophoneForSession(true);
        model->checkSpaceAndLaunchStart(start);
      });
      return;
  }
  checkSpaceAndLaunchStart(std::move(start));
}

void AppViewModel::checkSpaceAndLaunchStart(SessionStart start) {
  // A broadcast without a backup writes nothing here and needs no room.
  const bool writesFile = !start.broadcastsLive || live_->liveConfig().recordLocalBackupWhileLive;
  if (!writesFile) {
    launchSession(start, std::nullopt);
    return;
  }
  // Named before anything changes, so a refusal from here on has nothing to
  // take back but the microphone of a scheduled slot.
  if (DiskSpaceGuard::isCriticallyFull(preferences_->saveDirectoryPath())) {
    restoreMicBackupIfNeeded();
    refuseStart(start, lowSpaceRefusalText(), lowSpaceRefusalSeconds);
    return;
  }
  const auto destination =
      preferences_->takeOutputVideoPath({start.scheduledSlot, start.isAITriggered, automation_->aiClipSequenceNumber()});
  if (const auto* error = std::get_if<AppError>(&destination)) {
    restoreMicBackupIfNeeded();
    refuseStart(start, error->message, refusalSeconds);
    return;
  }
  launchSession(start, std::get<QString>(destination));
}

void AppViewModel::launchSession(const SessionStart& start, const std::optional<QString>& outputPath) {
  live_->syncLiveVisualOptions();
  session_->setRecordingState(RecordingState::starting);
  session_->setElapsedSeconds(0);
  if (start.broadcastsLive) {
    live_->setLiveElapsedSeconds(0);
    live_->setLiveBitrateKbps(0);
    live_->setLiveSignalQuality(LiveSignalQuality{LiveSignalQuality::State::connecting});
  }
  automation_->beginSession(start.scheduledSlot, start.isAITriggered);

  const std::optional<LiveStreamConfig> broadcast =
      start.broadcastsLive ? std::optional(live_->liveConfig()) : std::nullopt;
  RecordingSessionRequest request = recordingRequest(*captureTarget_, *preferences_);
  request.outputPath = outputPath;
  request.liveStreamConfig = broadcast;
  audio_->configureEngineAudio();
  engine_.startRecording(request, [model = QPointer<AppViewModel>(this), start, outputPath](std::optional<AppError> error) {
    if (!model) return;
    if (start.broadcastsLive) {
      model->finishStandaloneLiveBroadcast(start, error, outputPath);
    } else {
      model->finishStart(start, error);
    }
  });
}

void AppViewModel::refuseStart(const SessionStart& start, const QString& message, double seconds) {
  if (!start.quietFailure) session_->showToast(message, seconds);
  endStartFlow(start);
}

void AppViewModel::endStartFlow(const SessionStart& start) {
  isStartInFlight_ = false;
  if (start.done) start.done();
}
