#pragma once

#include "ui/ModelViewState.h"

#include <QString>
#include <QVariantList>

// What the live drawer shows of the model: going live with the stream key
// and local-copy choice, or the running broadcast's status; the privacy
// shield; the webcam picture-in-picture and its corner; their operations.
class LiveDrawerState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool streaming READ streaming NOTIFY changed)
  Q_PROPERTY(QString goLiveText READ goLiveText NOTIFY changed)
  Q_PROPERTY(bool hasStreamKey READ hasStreamKey NOTIFY changed)
  Q_PROPERTY(QString streamKeySymbol READ streamKeySymbol NOTIFY changed)
  Q_PROPERTY(QString streamKeyText READ streamKeyText NOTIFY changed)
  Q_PROPERTY(bool localCopyOn READ localCopyOn NOTIFY changed)
  Q_PROPERTY(QString localCopySymbol READ localCopySymbol NOTIFY changed)
  Q_PROPERTY(QString localCopyText READ localCopyText NOTIFY changed)
  Q_PROPERTY(QString localCopyHelp READ localCopyHelp NOTIFY changed)
  Q_PROPERTY(QString endLiveText READ endLiveText NOTIFY changed)
  Q_PROPERTY(QString signalState READ signalState NOTIFY changed)
  Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
  Q_PROPERTY(QString destinationText READ destinationText NOTIFY changed)
  Q_PROPERTY(bool shieldOn READ shieldOn NOTIFY changed)
  Q_PROPERTY(QString shieldSymbol READ shieldSymbol NOTIFY changed)
  Q_PROPERTY(QString shieldTitle READ shieldTitle NOTIFY changed)
  Q_PROPERTY(QString shieldSubtitle READ shieldSubtitle NOTIFY changed)
  Q_PROPERTY(bool webcamOn READ webcamOn NOTIFY changed)
  Q_PROPERTY(QString webcamSymbol READ webcamSymbol NOTIFY changed)
  Q_PROPERTY(QString webcamText READ webcamText NOTIFY changed)
  Q_PROPERTY(QVariantList cornerChips READ cornerChips NOTIFY changed)
  Q_PROPERTY(QString settingsHelp READ settingsHelp NOTIFY changed)

 public:
  using ModelViewState::ModelViewState;

  bool streaming() const;
  QString goLiveText() const;
  // Only the primary key counts, and only with more than white space in it.
  bool hasStreamKey() const;
  QString streamKeySymbol() const;
  // The first destination, with " +1" for a second one; or the call to set
  // a key.
  QString streamKeyText() const;
  bool localCopyOn() const;
  QString localCopySymbol() const;
  QString localCopyText() const;
  QString localCopyHelp() const;
  QString endLiveText() const;
  // The link's state: "idle", "connecting", "good", "congested",
  // "reconnecting" or "failed".
  QString signalState() const;
  // "LIVE ", the broadcast's elapsed time, " • " and the link's label.
  QString statusText() const;
  // The first destination; the destinations in use and the bitrate once one
  // of at least 1 kbps is measured.
  QString destinationText() const;
  bool shieldOn() const;
  QString shieldSymbol() const;
  QString shieldTitle() const;
  // Off, it names the privacy-shield shortcut as it is bound now.
  QString shieldSubtitle() const;
  bool webcamOn() const;
  QString webcamSymbol() const;
  QString webcamText() const;
  // One entry per corner in their fixed order: {title, selected}.
  QVariantList cornerChips() const;
  QString settingsHelp() const;

  Q_INVOKABLE void startBroadcast();
  Q_INVOKABLE void stopBroadcast();
  Q_INVOKABLE void openLiveSetup();
  // Changes that one field and assigns the whole configuration back, so the
  // model stores it.
  Q_INVOKABLE void toggleLocalCopy();
  Q_INVOKABLE void togglePrivacyShield();
  Q_INVOKABLE void toggleWebcam();
  // `index` into the corner chips.
  Q_INVOKABLE void chooseCorner(int index);

 private:
  void followModel(AppViewModel& model) override;
};
