#pragma once

#include "ui/ModelViewState.h"

#include <QList>
#include <QString>

// What the audio section shows of the model: the system-audio button with
// its meter, the mixer button with the listening level of an isolated
// application, and the microphone button with its meter; their operations.
class AudioSectionState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool systemAudioOn READ systemAudioOn NOTIFY changed)
  Q_PROPERTY(QList<qreal> systemAudioBars READ systemAudioBars NOTIFY metersChanged)
  Q_PROPERTY(QString systemAudioText READ systemAudioText NOTIFY changed)
  Q_PROPERTY(QString systemAudioHelp READ systemAudioHelp NOTIFY changed)
  Q_PROPERTY(bool mixerOpen READ mixerOpen NOTIFY changed)
  Q_PROPERTY(bool mixerIsolated READ mixerIsolated NOTIFY changed)
  Q_PROPERTY(QString mixerCaption READ mixerCaption NOTIFY changed)
  Q_PROPERTY(QString mixerHelp READ mixerHelp NOTIFY changed)
  Q_PROPERTY(bool micOn READ micOn NOTIFY changed)
  Q_PROPERTY(QList<qreal> micBars READ micBars NOTIFY metersChanged)
  Q_PROPERTY(QString micText READ micText NOTIFY changed)
  Q_PROPERTY(bool micDrawerOpen READ micDrawerOpen NOTIFY changed)
  Q_PROPERTY(QString micHelp READ micHelp NOTIFY changed)

 public:
  using ModelViewState::ModelViewState;

  bool systemAudioOn() const;
  QList<qreal> systemAudioBars() const;
  QString systemAudioText() const;
  QString systemAudioHelp() const;
  bool mixerOpen() const;
  bool mixerIsolated() const;
  QString mixerCaption() const;
  QString mixerHelp() const;
  bool micOn() const;
  QList<qreal> micBars() const;
  QString micText() const;
  bool micDrawerOpen() const;
  QString micHelp() const;

  Q_INVOKABLE void toggleSystemAudio();
  Q_INVOKABLE void toggleMixer();
  Q_INVOKABLE void toggleMicrophoneDrawer();

 private:
  void followModel(AppViewModel& model) override;
};
