#pragma once

#include "ui/ModelViewState.h"

#include <QList>
#include <QString>

// What the status badge shows of the model: while recording or paused the
// state, the elapsed time and the status chips; while idle the armed sound
// trigger or schedule; otherwise nothing.
class StatusBadgeState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString content READ content NOTIFY changed)
  Q_PROPERTY(bool isPaused READ isPaused NOTIFY changed)
  Q_PROPERTY(QString stateLabel READ stateLabel NOTIFY changed)
  Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY changed)
  Q_PROPERTY(bool showsAudioChips READ showsAudioChips NOTIFY changed)
  Q_PROPERTY(bool systemAudioOn READ systemAudioOn NOTIFY changed)
  Q_PROPERTY(QString systemAudioText READ systemAudioText NOTIFY changed)
  Q_PROPERTY(QList<qreal> systemAudioBars READ systemAudioBars NOTIFY metersChanged)
  Q_PROPERTY(bool micOn READ micOn NOTIFY changed)
  Q_PROPERTY(QString micText READ micText NOTIFY changed)
  Q_PROPERTY(bool showsLive READ showsLive NOTIFY changed)
  Q_PROPERTY(bool liveGood READ liveGood NOTIFY changed)
  Q_PROPERTY(QString liveText READ liveText NOTIFY changed)
  Q_PROPERTY(bool showsShield READ showsShield NOTIFY changed)
  Q_PROPERTY(QString shieldText READ shieldText NOTIFY changed)
  Q_PROPERTY(bool showsListening READ showsListening NOTIFY changed)
  Q_PROPERTY(QString listeningText READ listeningText NOTIFY changed)
  Q_PROPERTY(bool showsSilence READ showsSilence NOTIFY changed)
  Q_PROPERTY(QString silenceText READ silenceText NOTIFY changed)
  Q_PROPERTY(QString standbyText READ standbyText NOTIFY changed)
  Q_PROPERTY(QString scheduleText READ scheduleText NOTIFY changed)
  Q_PROPERTY(QString awakeText READ awakeText NOTIFY changed)

 public:
  using ModelViewState::ModelViewState;

  // "recording", "soundArmed", "scheduleArmed" or "none".
  QString content() const;
  bool isPaused() const;
  QString stateLabel() const;
  QString elapsedText() const;
  // Only while the bar is collapsed to its capsule.
  bool showsAudioChips() const;
  bool systemAudioOn() const;
  // The system sound's state, which the badge shows only by its symbol.
  QString systemAudioText() const;
  // The first five bars of the system-audio meter.
  QList<qreal> systemAudioBars() const;
  bool micOn() const;
  QString micText() const;
  bool showsLive() const;
  bool liveGood() const;
  // A failed link no longer reads "LIVE": it names the failure.
  QString liveText() const;
  bool showsShield() const;
  QString shieldText() const;
  bool showsListening() const;
  QString listeningText() const;
  // From five whole seconds of silence in a recording the sound started.
  bool showsSilence() const;
  QString silenceText() const;
  QString standbyText() const;
  QString scheduleText() const;
  QString awakeText() const;

 private:
  void followModel(AppViewModel& model) override;
};
