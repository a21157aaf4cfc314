#include "model/AppViewModel.h"

#include "audio/SystemSpeakerVolumeController.h"
#include "capture/engine/RecordingEngine.h"
#include "capture/webcam/FloatingWebcamBubbleController.h"
#include "core/MainQueue.h"
#include "core/SettingsStore.h"
#include "model/ModelDefaults.h"
#include "model/library/LibraryModel.h"
#include "model/live/LiveModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/services/PermissionManager.h"
#include "model/services/SleepGuard.h"
#include "model/shortcuts/ShortcutManager.h"
#include "model/startup/StartupGateModel.h"
#include "overlay/presentation/PresentationOverlayController.h"
#include "platform/display/ScreenList.h"

#include <QPointer>
#include <QTimer>

namespace {

std::optional<QRectF> mainScreenVisibleFrame(ScreenList& screens) {
  const auto all = screens.screens();
  for (const auto& screen : all) {
    if (screen.isMain) return screen.visibleFrame;
  }
  if (!all.empty()) return all.front().visibleFrame;
  return std::nullopt;
}

}  // namespace

AppViewModel::AppViewModel(Services services, QObject* parent)
    : QObject(parent),
      preferences_(std::make_unique<PreferencesModel>(services.fileChooser)),
      engine_(services.engine),
      screens_(services.screens),
      microphones_(services.microphones),
      speakerControl_(std::make_unique<SystemSpeakerVolumeController>(services.speaker)),
      permissionManager_(std::move(services.permissionManager)),
      shortcutManager_(std::make_unique<ShortcutManager>()),
      presentationOverlay_(std::move(services.presentationOverlay)),
      sleepGuard_(std::make_unique<SleepGuard>(services.power)),
      live_(std::make_unique<LiveModel>(services.engine, services.passwords, *presentationOverlay_,
                                        std::move(services.webcamBubble), *preferences_)),
      library_(std::make_unique<LibraryModel>(*preferences_)),
      startupGate_(std::make_unique<StartupGateModel>(*permissionManager_)),
      isRecordingBarCollapsed_(SettingsStore::shared().boolValue(QStringLiteral("Brivora.controlBarCollapsed"))),
      clock_(std::move(services.clock)),
      screenCapture_(services.screenCapture),
      pointer_(services.pointer),
      quit_(services.quit),
      workspace_(services.workspace) {
  areaRect_ = ModelDefaults::captureArea(mainScreenVisibleFrame(screens_));
  wireParts();
  loadStoredSettings();

  speakerVolume_ = speakerControl_->getVolume();
  availableMics_ = MicrophoneCapturer::availableMicrophones(microphones_);
  refreshAvailableDisplays();

  live_->restoreStoredConfig();
  connectPresentationOverlay();
  restoreScheduleSlots();
  restoreArmedAutomation();

  library_->refreshMediaLibrary();

  wireEngineCallbacks();
  startMasterClockTimer();
  startAISoundWatcherTimer();

  MainQueue::post(this, [this] { startupGate_->checkBeforeWorkspace(); });
}

AppViewModel::~AppViewModel() = default;

// What one part's changes mean for the others, all in one place.
void AppViewModel::wireParts() {
  PreferencesModel& preferences = *preferences_;
  connect(&preferences, &PreferencesModel::notice, this, [this](const QString& message, double seconds) {
    showToast(message, seconds);
  });
  connect(&preferences, &PreferencesModel::watermarkConfigChanged, live_.get(), &LiveModel::syncLiveVisualOptions);
  connect(live_.get(), &LiveModel::notice, this, [this](const QString& message, double seconds) {
    showToast(message, seconds);
  });
  connect(&preferences, &PreferencesModel::saveFolderChosen, library_.get(), &LibraryModel::refreshMediaLibrary);
  StartupGateModel& gate = *startupGate_;
  connect(&gate, &StartupGateModel::notice, this, [this](const QString& message, double seconds) {
    showToast(message, seconds);
  });
  connect(&gate, &StartupGateModel::legalTermsRequested, this, [this] {
    if (onRequestOpenLegalWindow) onRequestOpenLegalWindow();
  });
  connect(&gate, &StartupGateModel::workspaceOpened, this, &AppViewModel::openWorkspaceAudio);
  connect(&gate, &StartupGateModel::workspaceForcedOpen, this, &AppViewModel::openForcedWorkspaceAudio);
  connect(&preferences, &PreferencesModel::languageSwitched, this, [this] {
    // The schedule's status line is composed again in the new language.
    evaluateSchedulesTick(currentTime());
    if (onLanguageChanged) onLanguageChanged();
    showToast(::tr("한국어로 전환되었습니다.", "Switched language to English."));
  });
}

void AppViewModel::loadStoredSettings() {
  auto& settings = SettingsStore::shared();
  const auto present = [&](const char* key) { return settings.contains(QString::fromLatin1(key)); };
  const auto integer = [&](const char* key) { return settings.integerValue(QString::fromLatin1(key)); };
  const auto real = [&](const char* key) { return settings.doubleValue(QString::fromLatin1(key)); };

  if (present("Brivora.aiSilenceTimeoutSeconds")) {
    const auto stored = integer("Brivora.aiSilenceTimeoutSeconds");
    if (stored >= 15 && stored <= INT32_MAX) setAiSilenceTimeoutSeconds(static_cast<int>(stored));
  }
  if (present("Brivora.aiTriggerHoldSeconds")) {
    const double stored = real("Brivora.aiTriggerHoldSeconds");
    if (stored >= 0.3) setAiTriggerHoldSeconds(stored);
  }
  if (present("Brivora.aiSoundThreshold")) {
    const double stored = real("Brivora.aiSoundThreshold");
    if (stored >= 0.01 && stored <= 0.25) setAiSoundThreshold(stored);
  }
  if (present("Brivora.recordingSystemVolume")) {
    const double stored = real("Brivora.recordingSystemVolume");
    if (stored >= 0 && stored <= 2) setRecordingSystemVolume(stored);
  }
  if (present("Brivora.recordingMicVolume")) {
    const double stored = real("Brivora.recordingMicVolume");
    if (stored >= 0 && stored <= 2) setRecordingMicVolume(stored);
  }
}

void AppViewModel::connectPresentationOverlay() {
  engine_.setPresentationOverlay(presentationOverlay_);
  presentationOverlay_->activeCaptureFocusRectProvider = [model = QPointer<AppViewModel>(this)] {
    if (!model) return QRectF(0, 0, 1280, 720);
    return model->activeCaptureFocusRect();
  };
}

QRectF AppViewModel::activeCaptureFocusRect() const {
  switch (targetMode_) {
    case CaptureTargetMode::fullScreen: {
      if (selectedDisplayID_) {
        for (const auto& display : availableDisplays_) {
          if (display.id == *selectedDisplayID_) return display.frame;
        }
      }
      for (const auto& screen : screens_.screens()) {
        if (screen.isMain) return screen.frame;
      }
      return areaRect_;
    }
    case CaptureTargetMode::window:
      return selectedWindow_ ? selectedWindow_->frame : areaRect_;
    case CaptureTargetMode::area:
      return areaRect_;
  }
  return areaRect_;
}

void AppViewModel::wireEngineCallbacks() {
  const QPointer<AppViewModel> model(this);
  engine_.onSystemAudioMeter = [model](float level, const std::vector<double>& bars) {
    if (!model) return;
    model->setSystemAudioLevel(level);
    model->setSystemAudioBars(bars);
  };
  engine_.onMicAudioMeter = [model](float level, const std::vector<double>& bars) {
    if (!model) return;
    model->setMicAudioLevel(level);
    model->setMicAudioBars(bars);
  };
  engine_.onBlackScreenWarningChanged = [model](bool warning) {
    if (model) model->setBlackScreenWarning(warning);
  };
  engine_.onStreamUnexpectedStop = [model](const QString& message) {
    if (!model) return;
    model->showToast(::tr("화면 스트림이 중단되어 안전하게 저장합니다 (" + message + ")",
                          "Stream interrupted; saving safely (" + message + ")"));
    model->stopActiveRecording(true);
  };
  engine_.onSystemAudioLost = [model](const QString&) {
    if (!model) return;
    model->showToast(::tr("사운드 서버가 응답하지 않습니다. 소리 없이 화면 녹화를 계속합니다.",
                          "The sound server stopped answering. Recording goes on without sound."),
                     6.5);
  };
  engine_.onFileWriteFailure = [model](const QString& file) {
    if (model) model->endSessionAfterFileFailure(file);
  };
  engine_.onLiveNotice = [model](const QString& message) {
    if (model) model->showLiveNotice(message);
  };
  engine_.onLiveStatusUpdate = [model](const LiveSignalQuality& quality, int kbps) {
    if (!model) return;
    model->live_->setLiveSignalQuality(quality);
    if (kbps >= 1) model->live_->setLiveBitrateKbps(kbps);
    if (quality.state == LiveSignalQuality::State::failed && !quality.message.isEmpty()) {
      model->showToast(QStringLiteral("📡 ") + quality.message, 4.5);
    }
  };
}

void AppViewModel::startAISoundWatcherTimer() {
  aiWatcherTimer_ = new QTimer(this);
  aiWatcherTimer_->setInterval(250);
  connect(aiWatcherTimer_, &QTimer::timeout, this, [this] {
    MainQueue::post(this, [this] { evaluateAISoundWatcherTick(); });
  });
  aiWatcherTimer_->start();
}
