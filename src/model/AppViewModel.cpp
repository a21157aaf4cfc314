#include "model/AppViewModel.h"

#include "audio/SystemSpeakerVolumeController.h"
#include "capture/engine/RecordingEngine.h"
#include "capture/webcam/FloatingWebcamBubbleController.h"
#include "core/MainQueue.h"
#include "core/SettingsStore.h"
#include "model/ModelDefaults.h"
#include "model/StreamKeyring.h"
#include "model/services/LegalConsentStore.h"
#include "model/services/PermissionManager.h"
#include "model/services/SecureSecretsVault.h"
#include "model/services/SleepGuard.h"
#include "model/shortcuts/ShortcutManager.h"
#include "overlay/presentation/PresentationOverlayController.h"
#include "platform/display/ScreenList.h"

#include <QDir>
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
      engine_(services.engine),
      screens_(services.screens),
      microphones_(services.microphones),
      speakerControl_(std::make_unique<SystemSpeakerVolumeController>(services.speaker)),
      secretsVault_(std::make_unique<SecureSecretsVault>(services.passwords)),
      streamKeys_(std::make_unique<StreamKeyring>(*secretsVault_, [this] { reportStreamKeyNotStored(); })),
      permissionManager_(std::move(services.permissionManager)),
      shortcutManager_(std::make_unique<ShortcutManager>()),
      legalConsentStore_(std::make_unique<LegalConsentStore>()),
      presentationOverlay_(std::move(services.presentationOverlay)),
      sleepGuard_(std::make_unique<SleepGuard>(services.power)),
      appLanguage_(L10n::current()),
      isRecordingBarCollapsed_(SettingsStore::shared().boolValue(QStringLiteral("Brivora.controlBarCollapsed"))),
      clock_(std::move(services.clock)),
      screenCapture_(services.screenCapture),
      pointer_(services.pointer),
      quit_(services.quit),
      workspace_(services.workspace),
      fileChooser_(services.fileChooser) {
  webcamBubble_ = std::move(services.webcamBubble);
  areaRect_ = ModelDefaults::captureArea(mainScreenVisibleFrame(screens_));

  saveDirectoryPath_ = ModelDefaults::saveFolder(SettingsStore::shared().string(saveDirStorageKey_));
  // A folder that cannot be made is reported by the first write into it.
  QDir().mkpath(saveDirectoryPath_);

  loadStoredSettings();

  speakerVolume_ = speakerControl_->getVolume();
  availableMics_ = MicrophoneCapturer::availableMicrophones(microphones_);
  refreshAvailableDisplays();

  restoreLiveConfig();
  restoreWatermark();
  connectPresentationOverlay();
  restoreScheduleSlots();
  restoreArmedAutomation();

  refreshDiskSpaceStatus();
  refreshMediaLibrary();

  wireEngineCallbacks();
  startMasterClockTimer();
  startAISoundWatcherTimer();

  MainQueue::post(this, [this] { initialPermissionAndAudioSetup(); });
}

AppViewModel::~AppViewModel() = default;

void AppViewModel::loadStoredSettings() {
  auto& settings = SettingsStore::shared();
  const auto present = [&](const char* key) { return settings.contains(QString::fromLatin1(key)); };
  const auto integer = [&](const char* key) { return settings.integerValue(QString::fromLatin1(key)); };
  const auto real = [&](const char* key) { return settings.doubleValue(QString::fromLatin1(key)); };
  const auto text = [&](const char* key) { return settings.string(QString::fromLatin1(key)); };

  if (present("Brivora.useDateSubfolder")) setUseDateSubfolder(settings.boolValue(QStringLiteral("Brivora.useDateSubfolder")));
  if (auto prefix = text("Brivora.fileNamePrefix"); prefix && !prefix->isEmpty()) setFileNamePrefix(*prefix);
  if (auto raw = text("Brivora.videoFileFormat")) {
    if (auto format = fromRawValue<VideoFileFormat>(*raw)) setVideoFileFormat(*format);
  }
  if (auto raw = text("Brivora.imageFileFormat")) {
    if (auto format = fromRawValue<ImageFileFormat>(*raw)) setImageFileFormat(*format);
  }
  if (auto raw = text("Brivora.fileNamingPattern")) {
    if (auto pattern = fromRawValue<FileNamingPattern>(*raw)) setFileNamingPattern(*pattern);
  }
  if (present("Brivora.nextSequenceNumber")) {
    setNextSequenceNumber(static_cast<int>(std::clamp<long long>(integer("Brivora.nextSequenceNumber"), 1, INT32_MAX)));
  }
  if (present("Brivora.fps")) {
    const auto stored = integer("Brivora.fps");
    if (stored == 30 || stored == 60) setFps(static_cast<int>(stored));
  }
  if (present("Brivora.useHEVC")) setUseHEVC(settings.boolValue(QStringLiteral("Brivora.useHEVC")));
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

void AppViewModel::restoreLiveConfig() {
  const auto stored = SettingsStore::shared().data(liveConfigStorageKey_);
  const auto decoded = stored ? LiveStreamConfig::decode(*stored) : std::nullopt;
  if (decoded) {
    // The user's address is kept as stored, RTMPS included: rewriting it to
    // plain RTMP would send the stream key unencrypted.
    LiveStreamConfig config = *decoded;
    const bool keysMoved = streamKeys_->restore(config);
    liveConfig_ = config;
    // A key the keyring did not take stays in the settings value until it does.
    if (keysMoved) writeLiveSettingsValue();
    syncLiveVisualOptions();
    return;
  }
  LiveStreamConfig config;
  streamKeys_->restore(config);
  liveConfig_ = config;
  if (stored) {
    // What cannot be read stays stored untouched until the user changes
    // the live settings, so nothing of it is lost to a bad update.
    showToast(::tr("저장된 라이브 설정을 읽을 수 없어 기본값을 사용합니다.",
                   "The saved live settings could not be read; using the defaults."),
              4.5);
  } else {
    writeLiveSettingsValue();
  }
  syncLiveVisualOptions();
}

void AppViewModel::restoreWatermark() {
  const auto stored = SettingsStore::shared().data(watermarkStorageKey_);
  if (!stored) return;
  if (auto decoded = WatermarkConfig::decode(*stored)) {
    watermarkConfig_ = *decoded;
    saveWatermarkConfig();
    syncLiveVisualOptions();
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
    model->setLiveSignalQuality(quality);
    if (kbps >= 1) model->setLiveBitrateKbps(kbps);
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
