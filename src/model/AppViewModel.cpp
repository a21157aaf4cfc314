/*
 * Builds the application's state object and ties its parts together. The constructor creates each
 * part from the shared services, and hands some parts small lambdas through which they ask about
 * another part: the recording state, the start guard, the system audio level, the live state and
 * the window to isolate. It then wires the parts' signals to each other, restores the stored live
 * and automation state, reads the library, points the engine's callbacks at the parts and starts
 * the per-second clock. The start-up gate's check is posted to the main queue rather than run
 * here. Every engine callback holds a QPointer, so a callback that arrives after the model is gone
 * does nothing.
 */
#include "model/AppViewModel.h"

#include "capture/engine/RecordingEngine.h"
#include "capture/webcam/FloatingWebcamBubbleController.h"
#include "core/MainQueue.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/audio/AudioInputsModel.h"
#include "model/automation/AutomationModel.h"
#include "model/library/LibraryModel.h"
#include "model/live/LiveModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/services/PermissionManager.h"
#include "model/session/SessionModel.h"
#include "model/shortcuts/ShortcutManager.h"
#include "model/startup/StartupGateModel.h"
#include "overlay/presentation/PresentationOverlayController.h"

#include <QPointer>

// Members are built in their declaration order in the header, and this list follows it. That order
// is what makes the dereferences safe: *presentationOverlay_, *permissionManager_ and
// *preferences_ are read only after those members have taken over the moved services. Each lambda
// captures this and reads session_, audio_ or live_ only when it is called, not while it is being
// stored.
AppViewModel::AppViewModel(Services services, QObject* parent)
    : QObject(parent),
      preferences_(std::make_unique<PreferencesModel>(services.fileChooser, services.settings)),
      session_(std::make_unique<SessionModel>(services.settings)),
      engine_(services.engine),
      permissionManager_(std::move(services.permissionManager)),
      shortcutManager_(std::make_unique<ShortcutManager>(services.settings)),
      presentationOverlay_(std::move(services.presentationOverlay)),
      live_(std::make_unique<LiveModel>(services.engine, services.settings, services.passwords, *presentationOverlay_,
                                        std::move(services.webcamBubble), *preferences_)),
      captureTarget_(std::make_unique<CaptureTargetModel>(
          services.screens, services.screenCapture, services.pointer,
          [this] { return isBusyOrRecording(session_->recordingState()); })),
      audio_(std::make_unique<AudioInputsModel>(services.engine, services.settings, services.speaker, services.microphones,
                                                *permissionManager_, [this] { return windowToIsolate(); })),
      automation_(std::make_unique<AutomationModel>(
          services.power, services.settings,
          AutomationModel::Queries{[this] { return session_->recordingState(); }, [this] { return isStartInFlight_; },
                                   [this] { return audio_->systemAudioLevel(); }, [this] { return live_->isLiveStreaming(); },
                                   std::move(services.clock)})),
      library_(std::make_unique<LibraryModel>(*preferences_)),
      startupGate_(std::make_unique<StartupGateModel>(*permissionManager_, services.settings)),
      quit_(services.quit),
      workspace_(services.workspace) {
  // Wiring comes first, so any signal that the restores below emit already reaches the other
  // parts.
  wireParts();

  live_->restoreStoredConfig();
  connectPresentationOverlay();
  automation_->restoreStoredState();

  // Read once here; every later re-read follows saveFolderChosen.
  library_->refreshMediaLibrary();

  wireEngineCallbacks();
  startMasterClockTimer();

  // Deferred through the main queue with this as context, so the check runs after construction
  // returns. By then the shell can have set callbacks such as onRequestOpenLegalWindow, which the
  // gate's signals call.
  MainQueue::post(this, [this] { startupGate_->checkBeforeWorkspace(); });
}

AppViewModel::~AppViewModel() = default;

// What one part's changes mean for the others, all in one place.
void AppViewModel::wireParts() {
  PreferencesModel& preferences = *preferences_;
  SessionModel& session = *session_;
  // An opening drawer shows what it lists as it is now.
  connect(&session, &SessionModel::activeDrawerChanged, this, [this] {
    // Only the mixer and microphone drawers show device state that can go stale; every mode is
    // named so that a new one has to be placed here.
    switch (session_->activeDrawer()) {
      case ControlDrawerMode::audioMixer:
        audio_->refreshSpeakerVolume();
        break;
      case ControlDrawerMode::microphone:
        audio_->refreshAvailableMics();
        break;
      case ControlDrawerMode::none:
      case ControlDrawerMode::liveStream:
      case ControlDrawerMode::presentation:
        break;
    }
  });
  // Each part's notice becomes a session toast; the same connection is made for the live, target,
  // automation, gate and audio parts below.
  connect(&preferences, &PreferencesModel::notice, &session, &SessionModel::showToast);
  connect(&preferences, &PreferencesModel::watermarkConfigChanged, live_.get(), &LiveModel::syncLiveVisualOptions);
  // The three signals share one member-pointer type in this list, so all of them carry the same
  // arguments and reach the same slot.
  for (const auto changed : {&PreferencesModel::fpsChanged, &PreferencesModel::useHEVCChanged,
                             &PreferencesModel::videoFileFormatChanged}) {
    connect(&preferences, changed, this, &AppViewModel::expectNextRecording);
  }
  connect(live_.get(), &LiveModel::notice, &session, &SessionModel::showToast);
  CaptureTargetModel& target = *captureTarget_;
  connect(&target, &CaptureTargetModel::notice, &session, &SessionModel::showToast);
  // A new target is heard and isolated at once; the engine draws a running
  // window recording's annotations into the followed window's frame.
  connect(&target, &CaptureTargetModel::targetChosen, this,
          [this](CaptureTargetMode mode, std::optional<uint32_t> windowID) {
            // The gains and isolation are updated at once, but the idle monitor is started on a
            // later pass of the main queue, with the chosen mode and window copied into the posted
            // lambda.
            audio_->syncAudioVolumesAndIsolation();
            MainQueue::post(this, [this, mode, windowID] {
              engine_.startIdleSystemAudioMonitorIfPossible(mode, windowID, true);
            });
          });
  connect(&target, &CaptureTargetModel::selectedWindowMoved, this,
          [this](const QRectF& frame) { engine_.updateActiveWindowFrame(frame); });
  // The next recording's picture size follows the target: the mode, the
  // area, the picked window (also as it is resized) and the display.
  for (const auto changed : {&CaptureTargetModel::targetModeChanged, &CaptureTargetModel::areaRectChanged,
                             &CaptureTargetModel::selectedWindowChanged, &CaptureTargetModel::selectedDisplayIDChanged,
                             &CaptureTargetModel::availableDisplaysChanged}) {
    connect(&target, changed, this, &AppViewModel::expectNextRecording);
  }
  AutomationModel& automation = *automation_;
  connect(&automation, &AutomationModel::notice, &session, &SessionModel::showToast);
  connect(&automation, &AutomationModel::startRequested, this, &AppViewModel::startAutomaticRecording);
  connect(&automation, &AutomationModel::stopRequested, this, &AppViewModel::stopActiveRecording);
  connect(&automation, &AutomationModel::listeningNeeded, this, &AppViewModel::listenForSoundTrigger);
  connect(&preferences, &PreferencesModel::saveFolderChosen, library_.get(), &LibraryModel::refreshMediaLibrary);
  StartupGateModel& gate = *startupGate_;
  connect(&gate, &StartupGateModel::notice, &session, &SessionModel::showToast);
  connect(&gate, &StartupGateModel::legalTermsRequested, this, [this] {
    // With no shell callback set, the request is dropped.
    if (onRequestOpenLegalWindow) onRequestOpenLegalWindow();
  });
  connect(&gate, &StartupGateModel::workspaceOpened, this, &AppViewModel::openWorkspaceAudio);
  connect(&gate, &StartupGateModel::workspaceForcedOpen, this, &AppViewModel::openForcedWorkspaceAudio);
  connect(&preferences, &PreferencesModel::languageSwitched, this, [this] {
    // The schedule's status line is composed again in the new language.
    automation_->evaluateSchedulesTick(automation_->currentTime());
    if (onLanguageChanged) onLanguageChanged();
    // The confirmation toast comes after the shell's own language callback has run.
    session_->showToast(::tr("한국어로 전환되었습니다.", "Switched language to English."));
  });
  AudioInputsModel& audio = *audio_;
  connect(&audio, &AudioInputsModel::notice, &session, &SessionModel::showToast);
  // The sound trigger listens to the system audio.
  connect(&audio, &AudioInputsModel::systemAudioSwitchedOff, this, [this] {
    // Disarmed only when it is armed, so the setter is not called for a trigger that is already
    // off.
    if (automation_->isAISoundAutoArmed()) automation_->setIsAISoundAutoArmed(false);
  });
  connect(&audio, &AudioInputsModel::microphoneAllowed, &target, &CaptureTargetModel::refreshAvailableDisplays);
  connect(&audio, &AudioInputsModel::microphoneRefused, this, [this] {
    // A refused microphone turns on the permission guide and asks the shell to open the permission
    // window, if the shell has set that callback.
    startupGate_->setShowPermissionGuide(true);
    if (onRequestOpenPermissionWindow) onRequestOpenPermissionWindow();
  });
}

void AppViewModel::connectPresentationOverlay() {
  // The engine receives a copy of the shared pointer, so the overlay stays alive while either the
  // engine or the model holds it.
  engine_.setPresentationOverlay(presentationOverlay_);
  // The provider can outlive the capture target; once the target is destroyed, the QPointer is
  // null and the provider returns a fixed 1280×720 rectangle at the origin.
  presentationOverlay_->activeCaptureFocusRectProvider = [target = QPointer<CaptureTargetModel>(captureTarget_.get())] {
    if (!target) return QRectF(0, 0, 1280, 720);
    return target->activeCaptureFocusRect();
  };
}

std::optional<WindowCandidate> AppViewModel::windowToIsolate() const {
  // An empty result means that no application is isolated.
  if (!captureTarget_->recordsPickedWindow()) return std::nullopt;
  return captureTarget_->selectedWindow();
}

void AppViewModel::wireEngineCallbacks() {
  // The engine is a reference the model does not own, so the engine can call these callbacks after
  // the model is destroyed; each callback checks this pointer first.
  const QPointer<AppViewModel> model(this);
  engine_.onSystemAudioMeter = [model](float level, const std::vector<double>& bars) {
    if (!model) return;
    model->audio_->setSystemAudioLevel(level);
    model->audio_->setSystemAudioBars(bars);
  };
  engine_.onMicAudioMeter = [model](float level, const std::vector<double>& bars) {
    if (!model) return;
    model->audio_->setMicAudioLevel(level);
    model->audio_->setMicAudioBars(bars);
  };
  engine_.onBlackScreenWarningChanged = [model](bool warning) {
    if (model) model->session_->setBlackScreenWarning(warning);
  };
  engine_.onStreamUnexpectedStop = [model](const QString& message) {
    if (!model) return;
    model->session_->showToast(::tr("화면 스트림이 중단되어 안전하게 저장합니다 (" + message + ")",
                                    "Stream interrupted; saving safely (" + message + ")"));
    // Passing true marks the schedule slot as completed, as a user's stop would.
    model->stopActiveRecording(true);
  };
  // The message is not used; only the toast is shown, and the recording is not stopped.
  engine_.onSystemAudioLost = [model](const QString&) {
    if (!model) return;
    model->session_->showToast(::tr("사운드 서버가 응답하지 않습니다. 소리 없이 화면 녹화를 계속합니다.",
                                    "The sound server stopped answering. Recording goes on without sound."),
                               6.5);
  };
  engine_.onFileWriteFailure = [model](const QString& file, const QString& cause) {
    if (model) model->endSessionAfterFileFailure(file, cause);
  };
  engine_.onLiveNotice = [model](const QString& message) {
    // showLiveNotice may keep the notice in pendingLiveNotice_ while the broadcast's start is
    // still running.
    if (model) model->showLiveNotice(message);
  };
  engine_.onLiveStatusUpdate = [model](const LiveSignalQuality& quality, int kbps) {
    if (!model) return;
    model->live_->setLiveSignalQuality(quality);
    // A rate below 1 kbps, such as 0, keeps the last bitrate shown; the signal quality is updated
    // on every report.
    if (kbps >= 1) model->live_->setLiveBitrateKbps(kbps);
    // Only a failed state with a message reaches the user as a toast; other states update the
    // quality silently.
    if (quality.state == LiveSignalQuality::State::failed && !quality.message.isEmpty()) {
      model->session_->showToast(QStringLiteral("📡 ") + quality.message, 4.5);
    }
  };
}
