#pragma once

#include "ui/ModelViewState.h"
#include "ui/controlbar/VolumeCardState.h"

#include <QString>

// What the volume mixer drawer shows of the model: the recording gain, the
// listening level of the recorded window's application (or, without a
// picked window, the hint that leads to window picking) and the speaker
// volume; their model operations.
class AudioMixerDrawerState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(VolumeCardState* recording READ recording CONSTANT)
  Q_PROPERTY(VolumeCardState* listening READ listening CONSTANT)
  Q_PROPERTY(VolumeCardState* speaker READ speaker CONSTANT)
  Q_PROPERTY(bool listensToWindow READ listensToWindow NOTIFY changed)
  Q_PROPERTY(QString windowBadge READ windowBadge NOTIFY changed)
  Q_PROPERTY(QString isolationTitle READ isolationTitle NOTIFY changed)
  Q_PROPERTY(bool offersWindowPick READ offersWindowPick NOTIFY changed)
  Q_PROPERTY(QString pickWindowText READ pickWindowText NOTIFY changed)
  Q_PROPERTY(QString isolationHint READ isolationHint NOTIFY changed)
  Q_PROPERTY(QString speakerSymbol READ speakerSymbol NOTIFY changed)

 public:
  explicit AudioMixerDrawerState(QObject* parent = nullptr);

  VolumeCardState* recording() const { return recording_; }
  VolumeCardState* listening() const { return listening_; }
  VolumeCardState* speaker() const { return speaker_; }
  // Window mode with a picked window: the listening level can be set.
  bool listensToWindow() const;
  QString windowBadge() const;
  QString isolationTitle() const;
  // Only while idle: picking is not possible during a recording.
  bool offersWindowPick() const;
  QString pickWindowText() const;
  QString isolationHint() const;
  QString speakerSymbol() const;

  Q_INVOKABLE void pickWindow();

 private:
  void followModel(AppViewModel& model) override;
  VolumeCardState* recording_;
  VolumeCardState* listening_;
  VolumeCardState* speaker_;
};
