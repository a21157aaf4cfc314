#pragma once

#include "ui/ModelViewState.h"
#include "ui/controlbar/VolumeCardState.h"

#include <QList>
#include <QString>

// What the volume mixer window shows of the model: a header with the
// system-audio meter over three volume cards, the recording gain, the
// listening level of the picked window's application (or, without one, the
// notice that leads to window picking) and the speakers' volume; their model
// operations.
class AudioMixerWindowState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  Q_PROPERTY(QString meterCaption READ meterCaption NOTIFY changed)
  Q_PROPERTY(bool systemAudioOn READ systemAudioOn NOTIFY changed)
  Q_PROPERTY(QList<qreal> meterBars READ meterBars NOTIFY metersChanged)
  Q_PROPERTY(VolumeCardState* recording READ recording CONSTANT)
  Q_PROPERTY(QString presetsCaption READ presetsCaption NOTIFY changed)
  Q_PROPERTY(VolumeCardState* listening READ listening CONSTANT)
  Q_PROPERTY(bool listensToWindow READ listensToWindow NOTIFY changed)
  Q_PROPERTY(QString listeningStatus READ listeningStatus NOTIFY changed)
  Q_PROPERTY(bool listeningInFull READ listeningInFull NOTIFY changed)
  Q_PROPERTY(QString targetAppText READ targetAppText NOTIFY changed)
  Q_PROPERTY(QString otherAppsNote READ otherAppsNote NOTIFY changed)
  Q_PROPERTY(QString noticeTitle READ noticeTitle NOTIFY changed)
  Q_PROPERTY(QString noticeText READ noticeText NOTIFY changed)
  Q_PROPERTY(QString pickWindowText READ pickWindowText NOTIFY changed)
  Q_PROPERTY(VolumeCardState* speaker READ speaker CONSTANT)
  Q_PROPERTY(QString speakerStatus READ speakerStatus NOTIFY changed)

 public:
  explicit AudioMixerWindowState(QObject* parent = nullptr);

  QString title() const;
  QString subtitle() const;
  QString meterCaption() const;
  bool systemAudioOn() const;
  // The first eight bars of the system-audio meter.
  QList<qreal> meterBars() const;
  VolumeCardState* recording() const { return recording_; }
  QString presetsCaption() const;
  VolumeCardState* listening() const { return listening_; }
  // Window mode with a picked window: the listening level can be set;
  // otherwise the notice shows.
  bool listensToWindow() const;
  QString listeningStatus() const;
  // Heard as if not isolated, where the "100%" button lights.
  bool listeningInFull() const;
  QString targetAppText() const;
  QString otherAppsNote() const;
  QString noticeTitle() const;
  QString noticeText() const;
  QString pickWindowText() const;
  VolumeCardState* speaker() const { return speaker_; }
  QString speakerStatus() const;

  Q_INVOKABLE void pickWindow();
  // Reads the output device's volume into the model again.
  Q_INVOKABLE void refreshSpeakerVolume();

 private:
  void followModel(AppViewModel& model) override;
  VolumeCardState* recording_;
  VolumeCardState* listening_;
  VolumeCardState* speaker_;
};
