/*
 * Holds the live broadcast's settings and state and keeps three places in step with them. The
 * settings store gets the configuration with its stream keys blanked, the keyring behind
 * StreamKeyring gets the keys, and the engine gets visual options rebuilt by
 * syncLiveVisualOptions. Setters publish and then run these effects, so one call carries a change
 * to storage and to the engine. Camera access is answered through a callback guarded against the
 * model being gone.
 */
#include "model/live/LiveModel.h"

#include "capture/engine/RecordingEngine.h"
#include "capture/webcam/FloatingWebcamBubbleController.h"
#include "capture/webcam/WebcamCaptureManager.h"
#include "core/SettingsStore.h"
#include "model/MasterClockRules.h"
#include "model/StreamKeyring.h"
#include "model/preferences/PreferencesModel.h"
#include "model/services/SecureSecretsVault.h"
#include "overlay/presentation/PresentationOverlayController.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

const QString liveConfigStorageKey = u"Brivora.liveConfig.v1"_s;
constexpr double toastSeconds = 3.4;
constexpr double keyNoticeSeconds = 4.5;

}  // namespace

// vault_ is declared, and so built, before streamKeys_, which takes it by reference. The keyring's
// failure callback calls back into this model to raise a notice.
LiveModel::LiveModel(RecordingEngine& engine, SettingsStore& settings, PasswordStore& passwords,
                     PresentationOverlayController& overlay,
                     std::unique_ptr<FloatingWebcamBubbleController> webcamBubble, const PreferencesModel& preferences,
                     QObject* parent)
    : QObject(parent),
      engine_(engine),
      settings_(settings),
      vault_(std::make_unique<SecureSecretsVault>(passwords)),
      streamKeys_(std::make_unique<StreamKeyring>(*vault_, [this] { reportStreamKeyNotStored(); })),
      overlay_(overlay),
      webcamBubble_(std::move(webcamBubble)),
      preferences_(preferences) {}

// Defined here, where the forward-declared owned types are complete, as std::unique_ptr needs to
// delete them.
LiveModel::~LiveModel() = default;

void LiveModel::restoreStoredConfig() {
  const auto stored = settings_.data(liveConfigStorageKey);
  const auto decoded = stored ? LiveStreamConfig::decode(*stored) : std::nullopt;
  if (decoded) {
    // The user's address is kept as stored, RTMPS included: rewriting it to
    // plain RTMP would send the stream key unencrypted.
    LiveStreamConfig config = *decoded;
    // The settings value is rewritten, with its keys blanked, only when restore reports that keys
    // moved.
    const bool keysMoved = streamKeys_->restore(config);
    liveConfig_ = config;
    // A key the keyring did not take stays in the settings value until it does.
    if (keysMoved) writeLiveSettingsValue();
    syncLiveVisualOptions();
    return;
  }
  // Unreadable or absent settings fall back to a default config, which still receives whatever
  // keys the keyring restores into it.
  LiveStreamConfig config;
  streamKeys_->restore(config);
  liveConfig_ = config;
  if (stored) {
    // What cannot be read stays stored untouched until the user changes
    // the live settings, so nothing of it is lost to a bad update.
    emit notice(::tr("저장된 라이브 설정을 읽을 수 없어 기본값을 사용합니다.",
                     "The saved live settings could not be read; using the defaults."),
                keyNoticeSeconds);
  } else {
    // Nothing stored yet, so the defaults are written and the next launch finds a readable value.
    writeLiveSettingsValue();
  }
  syncLiveVisualOptions();
}

void LiveModel::setLiveConfig(const LiveStreamConfig& value) {
  // The old config lets the keyring compare keys before and after. Saving comes only after
  // publishing, since it reads liveConfig_.
  const LiveStreamConfig before = liveConfig_;
  publish(this, liveConfig_, value, &LiveModel::liveConfigChanged);
  saveLiveStreamConfig(before);
  syncLiveVisualOptions();
}

void LiveModel::setIsPrivacyShieldActive(bool value) {
  publish(this, isPrivacyShieldActive_, value, &LiveModel::isPrivacyShieldActiveChanged);
  syncLiveVisualOptions();
}

void LiveModel::saveLiveStreamConfig(const LiveStreamConfig& before) {
  streamKeys_->keep(before, liveConfig_);
  writeLiveSettingsValue();
}

// Without this the key would silently be gone at the next launch.
void LiveModel::reportStreamKeyNotStored() {
  emit notice(::tr("스트림 키를 키링에 저장하지 못했습니다. 다음 실행 때 다시 입력해 주세요.",
                   "The stream key could not be saved in the keyring; enter it again after the next launch."),
              keyNoticeSeconds);
}

// Stream keys live in the keyring only; the settings file gets blanks.
void LiveModel::writeLiveSettingsValue() {
  // A copy is blanked so that liveConfig_ keeps its keys in memory.
  LiveStreamConfig blanked = liveConfig_;
  for (LiveDestination& destination : blanked.destinations) destination.streamKey.clear();
  settings_.setData(liveConfigStorageKey, blanked.encoded());
}

void LiveModel::syncLiveVisualOptions() {
  // Built from defaults each time, so every option reflects the current state. The watermark and
  // annotation windows are read now, so their own changes reach the engine only at the next sync.
  RecordingEngine::VisualOptions options;
  options.privacyShieldOn = isPrivacyShieldActive_;
  options.muteAudioDuringShield = liveConfig_.muteAudioDuringShield;
  options.shieldTitle = liveConfig_.privacyShieldTitle;
  options.shieldSubtitle = liveConfig_.privacyShieldSubtitle;
  options.webcamEnabled = isWebcamPIPEnabled_;
  options.webcamCorner = liveConfig_.webcamCorner;
  options.webcamSizeFraction = liveConfig_.webcamSizeFraction;
  options.watermarkConfig = preferences_.watermarkConfig();
  options.capturableAnnotationWindowIDs = overlay_.capturableCanvasWindowIDs();
  engine_.updateLiveVisualOptions(options);
}

QString LiveModel::formattedLiveElapsed() const { return MasterClockRules::formattedDuration(liveElapsedSeconds_); }

// A key of only whitespace counts as no key.
bool LiveModel::hasPrimaryStreamKey() const { return !liveConfig_.destinations.front().streamKey.trimmed().isEmpty(); }

bool LiveModel::ensurePrimaryKeyRead() {
  // Also true when the key is empty but the keyring's answer is known; only an unknown primary key
  // leads to a second read.
  if (hasPrimaryStreamKey() || !streamKeys_->isPrimaryKeyUnknown()) return true;
  // The keyring did not answer at launch; it may have been unlocked since.
  LiveStreamConfig config = liveConfig_;
  const bool known = streamKeys_->readUnknownKeys(config);
  // Published only on change, so an unchanged result neither notifies nor rewrites the settings.
  if (config != liveConfig_) setLiveConfig(config);
  if (known) return true;
  emit notice(::tr(u"키링이 응답하지 않아 스트림 키를 읽을 수 없습니다. "
                   u"키링 잠금을 해제한 뒤 다시 시도해 주세요."_s,
                   u"The keyring did not answer, so the stream key could not be read. "
                   u"Unlock the keyring and try again."_s),
              toastSeconds);
  return false;
}

void LiveModel::selectPlatform(size_t destination, StreamingPlatform platform) {
  if (destination >= liveConfig_.destinations.size()) return;
  LiveStreamConfig config = liveConfig_;
  config.destinations[destination].platform = platform;
  setLiveConfig(config);
  // A non-custom platform takes two writes, each notifying and saving: first the platform, then
  // its default server address on top of the config just published. With custom, only the platform
  // changes and the typed address stays.
  if (platform == StreamingPlatform::custom) return;
  config = liveConfig_;
  config.destinations[destination].serverURL = defaultServerURL(platform);
  setLiveConfig(config);
}

void LiveModel::setWebcamCorner(WebcamCorner corner) {
  LiveStreamConfig config = liveConfig_;
  config.webcamCorner = corner;
  setLiveConfig(config);
  // Showing the bubble again moves it to the new corner; with PIP off it stays hidden.
  if (isWebcamPIPEnabled_) setWebcamBubbleVisible(true);
}

void LiveModel::setWebcamBubbleVisible(bool visible) {
  // Without a camera there is nothing to show, and nothing was shown.
  if (WebcamFrameSource* camera = engine_.webcamManager()) {
    webcamBubble_->setVisible(visible, liveConfig_.webcamCorner, *camera);
  }
}

void LiveModel::togglePrivacyShield() {
  setIsPrivacyShieldActive(!isPrivacyShieldActive_);
  emit notice(isPrivacyShieldActive_
                  ? ::tr("🙈 화면 가림 켜짐: 방송/녹화 화면이 안전하게 대기 카드로 가려졌습니다!",
                         "🙈 Privacy Shield ON: Stream is safely covered!")
                  : ::tr("화면 가림 해제됨: 정상 화면이 다시 송출됩니다.", "Privacy Shield OFF: Live screen restored."),
              toastSeconds);
}

void LiveModel::toggleWebcamPIP() {
  // Turning off needs no permission: the flag, the bubble and the engine options all go off at
  // once.
  if (isWebcamPIPEnabled_) {
    setIsWebcamPIPEnabled(false);
    setWebcamBubbleVisible(false);
    syncLiveVisualOptions();
    emit notice(::tr("웹캠(PIP)이 꺼졌습니다.", "Webcam PIP turned off."), toastSeconds);
    return;
  }
  // The answer may come later, so it holds a QPointer and does nothing once the model is gone.
  const auto answer = [live = QPointer<LiveModel>(this)](bool granted) {
    if (!live) return;
    if (!granted) {
      // Linux has no camera privacy setting: the camera is usable when its
      // device exists and this user may open it.
      emit live->notice(::tr("카메라를 열 수 없습니다. 카메라가 연결되어 있고 이 사용자에게 사용 권한(video 그룹)이 있는지 확인해 주세요.",
                             "The camera cannot be opened. Check that a camera is connected and that your user may use it (video group)."),
                        toastSeconds);
      return;
    }
    // The engine learns of the webcam before the bubble is shown.
    live->setIsWebcamPIPEnabled(true);
    live->syncLiveVisualOptions();
    live->setWebcamBubbleVisible(true);
    emit live->notice(::tr("📷 동그란 미니 웹캠(PIP)이 켜졌습니다! (드래그하여 이동 가능)", "📷 Circular Webcam PIP enabled!"),
                      toastSeconds);
  };
  // Only the camera manager can say whether the camera may be opened.
  if (auto* camera = dynamic_cast<WebcamCaptureManager*>(engine_.webcamManager())) {
    camera->requestCameraAccessIfNeeded(answer);
  } else {
    answer(false);
  }
}

void LiveModel::toggleLiveDrawingPalette() {
  // The overlay publishes its own change; the engine must learn which
  // annotation windows it may capture.
  overlay_.toggleDrawingToolbar();
  syncLiveVisualOptions();
}

void LiveModel::setClickRipple(bool enabled) {
  // Each overlay switch is followed by a sync so that the engine's capturable annotation windows
  // match the overlay.
  overlay_.setClickRippleEnabled(enabled);
  syncLiveVisualOptions();
}

void LiveModel::setCursorHalo(bool enabled) {
  overlay_.setCursorHaloEnabled(enabled);
  syncLiveVisualOptions();
}

void LiveModel::setKeystrokeHUD(bool enabled) {
  overlay_.setKeystrokeHUDEnabled(enabled);
  syncLiveVisualOptions();
}

void LiveModel::markStartFailed(const AppError& error) {
  setIsLiveStreaming(false);
  setLiveSignalQuality(LiveSignalQuality::failed(error.message));
}

void LiveModel::detachFromRecording() {
  // Unlike resetAfterBroadcast, this leaves the shield and startedStandalone as they are, since
  // the recording goes on.
  setIsLiveStreaming(false);
  setLiveSignalQuality(LiveSignalQuality{});
  setLiveBitrateKbps(0);
}

void LiveModel::resetAfterBroadcast() {
  setIsLiveStreaming(false);
  // Clears startedStandalone and the shield, so the next broadcast starts with neither.
  startedStandalone_ = false;
  setLiveSignalQuality(LiveSignalQuality());
  setLiveBitrateKbps(0);
  setIsPrivacyShieldActive(false);
  syncLiveVisualOptions();
}
