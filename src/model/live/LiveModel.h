#pragma once

#include "core/AppError.h"
#include "live/LiveSettings.h"
#include "model/Publish.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class FloatingWebcamBubbleController;
class PasswordStore;
class PreferencesModel;
class PresentationOverlayController;
class RecordingEngine;
class SecureSecretsVault;
class SettingsStore;
class StreamKeyring;

// The live broadcast's settings and state, and what the picture carries on
// top of the screen: the privacy shield, the webcam bubble, the presenter's
// annotation and the watermark, which it hands to the engine as one set of
// visual options. Every write notifies, also of an equal value, and then
// runs its effect (storing the settings, the stream keys in the keyring,
// the engine's options). What the user is to be told goes out as `notice`.
// Going live and ending a broadcast are flows of the whole model. Main
// thread only.
class LiveModel : public QObject {
  Q_OBJECT
  // The broadcast's state, signal, bit rate and time are fed by the engine:
  // read-only to the views.
  Q_PROPERTY(LiveStreamConfig liveConfig READ liveConfig WRITE setLiveConfig NOTIFY liveConfigChanged)
  Q_PROPERTY(bool isLiveStreaming READ isLiveStreaming NOTIFY isLiveStreamingChanged)
  Q_PROPERTY(LiveSignalQuality liveSignalQuality READ liveSignalQuality NOTIFY liveSignalQualityChanged)
  Q_PROPERTY(int liveBitrateKbps READ liveBitrateKbps NOTIFY liveBitrateKbpsChanged)
  Q_PROPERTY(int liveElapsedSeconds READ liveElapsedSeconds NOTIFY liveElapsedSecondsChanged)
  Q_PROPERTY(bool isPrivacyShieldActive READ isPrivacyShieldActive WRITE setIsPrivacyShieldActive NOTIFY isPrivacyShieldActiveChanged)
  Q_PROPERTY(bool isWebcamPIPEnabled READ isWebcamPIPEnabled WRITE setIsWebcamPIPEnabled NOTIFY isWebcamPIPEnabledChanged)

 public:
  // The watermark comes from the preferences; the settings are kept in
  // `settings`, the stream keys in the keyring of `passwords`.
  LiveModel(RecordingEngine& engine, SettingsStore& settings, PasswordStore& passwords,
            PresentationOverlayController& overlay, std::unique_ptr<FloatingWebcamBubbleController> webcamBubble,
            const PreferencesModel& preferences, QObject* parent = nullptr);
  ~LiveModel() override;

  // Reads the stored settings and their keys; once, at launch, when its
  // notices are listened to.
  void restoreStoredConfig();

  const LiveStreamConfig& liveConfig() const { return liveConfig_; }
  void setLiveConfig(const LiveStreamConfig& value);
  bool isLiveStreaming() const { return isLiveStreaming_; }
  void setIsLiveStreaming(bool value) { publish(this, isLiveStreaming_, value, &LiveModel::isLiveStreamingChanged); }
  const LiveSignalQuality& liveSignalQuality() const { return liveSignalQuality_; }
  void setLiveSignalQuality(const LiveSignalQuality& value) { publish(this, liveSignalQuality_, value, &LiveModel::liveSignalQualityChanged); }
  int liveBitrateKbps() const { return liveBitrateKbps_; }
  void setLiveBitrateKbps(int value) { publish(this, liveBitrateKbps_, value, &LiveModel::liveBitrateKbpsChanged); }
  int liveElapsedSeconds() const { return liveElapsedSeconds_; }
  void setLiveElapsedSeconds(int value) { publish(this, liveElapsedSeconds_, value, &LiveModel::liveElapsedSecondsChanged); }
  bool isPrivacyShieldActive() const { return isPrivacyShieldActive_; }
  void setIsPrivacyShieldActive(bool value);
  bool isWebcamPIPEnabled() const { return isWebcamPIPEnabled_; }
  void setIsWebcamPIPEnabled(bool value) { publish(this, isWebcamPIPEnabled_, value, &LiveModel::isWebcamPIPEnabledChanged); }

  QString formattedLiveElapsed() const;
  // Hands the shield, the webcam, the annotation windows and the watermark
  // to the engine.
  void syncLiveVisualOptions();

  // The primary stream key is known, or is read once more from the keyring
  // (it may have been unlocked since the launch); false after telling the
  // user that it cannot be read.
  bool ensurePrimaryKeyRead();
  bool hasPrimaryStreamKey() const;

  // The live settings' switches. A chosen platform brings its own ingest
  // address to the destination at `destination`; a custom one keeps what
  // was typed.
  void selectPlatform(size_t destination, StreamingPlatform platform);
  void setWebcamCorner(WebcamCorner corner);
  void togglePrivacyShield();
  void toggleWebcamPIP();
  // The presenter's annotation, which the engine draws into window recordings.
  void toggleLiveDrawingPalette();
  void setClickRipple(bool enabled);
  void setCursorHalo(bool enabled);
  void setKeystrokeHUD(bool enabled);

  // The state of a broadcast: whether it started with a recording of its
  // own, which then ends with it.
  bool startedStandalone() const { return startedStandalone_; }
  void setStartedStandalone(bool standalone) { startedStandalone_ = standalone; }
  // The link shows why it is down instead of looking merely idle or live.
  void markStartFailed(const AppError& error);
  // The broadcast is over (with the session that carried it, or alone).
  void resetAfterBroadcast();
  // The broadcast alone ended while the recording goes on.
  void detachFromRecording();

 signals:
  void liveConfigChanged();
  void isLiveStreamingChanged();
  void liveSignalQualityChanged();
  void liveBitrateKbpsChanged();
  void liveElapsedSecondsChanged();
  void isPrivacyShieldActiveChanged();
  void isWebcamPIPEnabledChanged();
  // Something to tell the user, for `seconds`.
  void notice(const QString& message, double seconds);

 private:
  void saveLiveStreamConfig(const LiveStreamConfig& before);
  void reportStreamKeyNotStored();
  void writeLiveSettingsValue();
  // Shows, moves or hides the webcam bubble at the corner of the settings.
  void setWebcamBubbleVisible(bool visible);

  RecordingEngine& engine_;
  SettingsStore& settings_;
  std::unique_ptr<SecureSecretsVault> vault_;
  std::unique_ptr<StreamKeyring> streamKeys_;
  PresentationOverlayController& overlay_;
  std::unique_ptr<FloatingWebcamBubbleController> webcamBubble_;
  const PreferencesModel& preferences_;

  LiveStreamConfig liveConfig_;
  bool isLiveStreaming_{false};
  LiveSignalQuality liveSignalQuality_;
  int liveBitrateKbps_{0};
  int liveElapsedSeconds_{0};
  bool isPrivacyShieldActive_{false};
  bool isWebcamPIPEnabled_{false};
  bool startedStandalone_ = false;
};
