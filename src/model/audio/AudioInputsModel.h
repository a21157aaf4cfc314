#pragma once

#include "audio/MicrophoneCapturer.h"
#include "audio/SystemSpeakerVolumeController.h"
#include "core/WindowCandidate.h"
#include "model/Publish.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class MicrophoneDevices;
class PermissionManager;
class RecordingEngine;
class SettingsStore;
class SpeakerVolume;

// What is recorded of the sound and how loud: the system audio and the
// microphone with their gains, the chosen microphone, the listening volume of
// the recorded window's application, the speakers' volume and the level
// meters. Every write notifies, also of an equal value, and then runs its
// effect (storing a gain, the engine's volumes and isolation, the speakers).
// What the user is to be told goes out as `notice`. Main thread only.
class AudioInputsModel : public QObject {
  Q_OBJECT
  // The meters and the device list are fed by the engine and the sound
  // server: read-only to the views.
  Q_PROPERTY(bool isSystemAudioEnabled READ isSystemAudioEnabled WRITE setIsSystemAudioEnabled NOTIFY isSystemAudioEnabledChanged)
  Q_PROPERTY(bool isMicEnabled READ isMicEnabled WRITE setIsMicEnabled NOTIFY isMicEnabledChanged)
  Q_PROPERTY(double recordingSystemVolume READ recordingSystemVolume WRITE setRecordingSystemVolume NOTIFY recordingSystemVolumeChanged)
  Q_PROPERTY(double recordingMicVolume READ recordingMicVolume WRITE setRecordingMicVolume NOTIFY recordingMicVolumeChanged)
  Q_PROPERTY(double lectureListenVolume READ lectureListenVolume WRITE setLectureListenVolume NOTIFY lectureListenVolumeChanged)
  // Written through setSpeakerVolume, which also sets the device.
  Q_PROPERTY(double speakerVolume READ speakerVolume NOTIFY speakerVolumeChanged)
  Q_PROPERTY(float systemAudioLevel READ systemAudioLevel NOTIFY systemAudioLevelChanged)
  Q_PROPERTY(std::vector<double> systemAudioBars READ systemAudioBars NOTIFY systemAudioBarsChanged)
  Q_PROPERTY(float micAudioLevel READ micAudioLevel NOTIFY micAudioLevelChanged)
  Q_PROPERTY(std::vector<double> micAudioBars READ micAudioBars NOTIFY micAudioBarsChanged)
  Q_PROPERTY(std::vector<MicrophoneDevice> availableMics READ availableMics NOTIFY availableMicsChanged)
  Q_PROPERTY(std::optional<QString> selectedMicID READ selectedMicID WRITE setSelectedMicID NOTIFY selectedMicIDChanged)

 public:
  // The window whose application is heard at the listening volume and
  // recorded whole: the picked window while the capture target is a window,
  // none otherwise.
  using IsolatedWindow = std::function<std::optional<WindowCandidate>()>;

  // Reads the stored gains and hands them to the engine, the speakers'
  // volume and the microphones. `isolatedWindow` is asked at every sync,
  // from the construction on.
  AudioInputsModel(RecordingEngine& engine, SettingsStore& settings, SpeakerVolume& speaker,
                   MicrophoneDevices& microphones, PermissionManager& permissions, IsolatedWindow isolatedWindow,
                   QObject* parent = nullptr);

  bool isSystemAudioEnabled() const { return isSystemAudioEnabled_; }
  void setIsSystemAudioEnabled(bool value) { publish(this, isSystemAudioEnabled_, value, &AudioInputsModel::isSystemAudioEnabledChanged); }
  bool isMicEnabled() const { return isMicEnabled_; }
  void setIsMicEnabled(bool value) { publish(this, isMicEnabled_, value, &AudioInputsModel::isMicEnabledChanged); }
  double recordingSystemVolume() const { return recordingSystemVolume_; }
  void setRecordingSystemVolume(double value);
  double recordingMicVolume() const { return recordingMicVolume_; }
  void setRecordingMicVolume(double value);
  double lectureListenVolume() const { return lectureListenVolume_; }
  void setLectureListenVolume(double value);
  double speakerVolume() const { return speakerVolume_; }
  // Mirrors the device's volume without setting it.
  void storeSpeakerVolume(double value) { publish(this, speakerVolume_, value, &AudioInputsModel::speakerVolumeChanged); }
  // Sets the speakers, within 0...1.
  void setSpeakerVolume(double volume);
  float systemAudioLevel() const { return systemAudioLevel_; }
  void setSystemAudioLevel(float value) { publish(this, systemAudioLevel_, value, &AudioInputsModel::systemAudioLevelChanged); }
  const std::vector<double>& systemAudioBars() const { return systemAudioBars_; }
  void setSystemAudioBars(const std::vector<double>& value) { publish(this, systemAudioBars_, value, &AudioInputsModel::systemAudioBarsChanged); }
  float micAudioLevel() const { return micAudioLevel_; }
  void setMicAudioLevel(float value) { publish(this, micAudioLevel_, value, &AudioInputsModel::micAudioLevelChanged); }
  const std::vector<double>& micAudioBars() const { return micAudioBars_; }
  void setMicAudioBars(const std::vector<double>& value) { publish(this, micAudioBars_, value, &AudioInputsModel::micAudioBarsChanged); }
  const std::vector<MicrophoneDevice>& availableMics() const { return availableMics_; }
  void setAvailableMics(const std::vector<MicrophoneDevice>& value) { publish(this, availableMics_, value, &AudioInputsModel::availableMicsChanged); }
  const std::optional<QString>& selectedMicID() const { return selectedMicID_; }
  void setSelectedMicID(const std::optional<QString>& value) { publish(this, selectedMicID_, value, &AudioInputsModel::selectedMicIDChanged); }

  // The user's switches, each told back as a notice. Turning the microphone
  // on asks for it first; refused, it stays off.
  void toggleSystemAudio();
  void toggleMicrophone();
  // Remembered while the microphone is off; a running one changes device.
  void selectMicrophone(const std::optional<QString>& id);

  // The recorded window's application is heard quieter than it is recorded.
  bool isLectureSpeakerIsolated() const;

  // Hands the switches and the chosen microphone to the engine.
  void configureEngineAudio();
  // Hands the gains, the listening volume and the application to isolate to
  // the engine; again whenever the isolated window changes.
  void syncAudioVolumesAndIsolation();
  // Reads the speakers and the microphones again, as a drawer opens.
  void refreshSpeakerVolume();
  void refreshAvailableMics();
  // Follows a change of the speakers made elsewhere, beyond the jitter of
  // reading them back.
  void mirrorSpeakerVolume();

 signals:
  void isSystemAudioEnabledChanged();
  void isMicEnabledChanged();
  void recordingSystemVolumeChanged();
  void recordingMicVolumeChanged();
  void lectureListenVolumeChanged();
  void speakerVolumeChanged();
  void systemAudioLevelChanged();
  void systemAudioBarsChanged();
  void micAudioLevelChanged();
  void micAudioBarsChanged();
  void availableMicsChanged();
  void selectedMicIDChanged();
  // Something to tell the user, for `seconds`.
  void notice(const QString& message, double seconds);
  // The user switched the system audio off, before the engine hears of it.
  void systemAudioSwitchedOff();
  // The answer to turning the microphone on, before it is switched on or the
  // refusal is told.
  void microphoneAllowed();
  void microphoneRefused();

 private:
  void restoreStoredGains();
  static std::vector<double> idleMeterBars() { return std::vector<double>(16, 0.12); }

  RecordingEngine& engine_;
  SettingsStore& settings_;
  SystemSpeakerVolumeController speakerControl_;
  MicrophoneDevices& microphones_;
  PermissionManager& permissions_;
  IsolatedWindow isolatedWindow_;

  bool isSystemAudioEnabled_{true};
  bool isMicEnabled_{false};
  double recordingSystemVolume_;  // from its stored setting's default on
  double recordingMicVolume_;
  double lectureListenVolume_{1.0};
  double speakerVolume_{0.5};
  float systemAudioLevel_{0};
  std::vector<double> systemAudioBars_{idleMeterBars()};
  float micAudioLevel_{0};
  std::vector<double> micAudioBars_{idleMeterBars()};
  std::vector<MicrophoneDevice> availableMics_;
  std::optional<QString> selectedMicID_;
};
