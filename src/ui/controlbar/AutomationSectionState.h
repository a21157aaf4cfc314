#pragma once

#include "ui/ModelViewState.h"

#include <QString>

// What the automation and broadcast section shows of the model: the sound
// auto-record, schedule, live and annotate buttons with their looks and help
// texts; their model operations.
class AutomationSectionState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool aiArmed READ aiArmed NOTIFY changed)
  Q_PROPERTY(QString aiSymbol READ aiSymbol NOTIFY changed)
  Q_PROPERTY(QString aiText READ aiText NOTIFY changed)
  Q_PROPERTY(QString aiHelp READ aiHelp NOTIFY changed)
  Q_PROPERTY(bool scheduleArmed READ scheduleArmed NOTIFY changed)
  Q_PROPERTY(QString scheduleSymbol READ scheduleSymbol NOTIFY changed)
  Q_PROPERTY(QString scheduleText READ scheduleText NOTIFY changed)
  Q_PROPERTY(int enabledSlotCount READ enabledSlotCount NOTIFY changed)
  Q_PROPERTY(QString scheduleHelp READ scheduleHelp NOTIFY changed)
  Q_PROPERTY(QString liveLook READ liveLook NOTIFY changed)
  Q_PROPERTY(QString liveSymbol READ liveSymbol NOTIFY changed)
  Q_PROPERTY(QString liveText READ liveText NOTIFY changed)
  Q_PROPERTY(QString liveHelp READ liveHelp NOTIFY changed)
  Q_PROPERTY(bool annotateLit READ annotateLit NOTIFY changed)
  Q_PROPERTY(QString annotateSymbol READ annotateSymbol NOTIFY changed)
  Q_PROPERTY(QString annotateText READ annotateText NOTIFY changed)
  Q_PROPERTY(QString annotateHelp READ annotateHelp NOTIFY changed)

 public:
  using ModelViewState::ModelViewState;

  bool aiArmed() const;
  QString aiSymbol() const;
  QString aiText() const;
  // Names the sound auto-record shortcut as it is bound now.
  QString aiHelp() const;
  bool scheduleArmed() const;
  QString scheduleSymbol() const;
  QString scheduleText() const;
  // Every enabled slot, whether its range is valid or it already ran today.
  int enabledSlotCount() const;
  QString scheduleHelp() const;
  // "streaming", "drawerOpen" or "plain". A broadcast whose link failed is
  // not live, so it looks as it would without a broadcast.
  QString liveLook() const;
  QString liveSymbol() const;
  QString liveText() const;
  QString liveHelp() const;
  // The annotation drawer is open or an effect of the overlay is active.
  bool annotateLit() const;
  // Follows the overlay's effects alone, not the drawer.
  QString annotateSymbol() const;
  QString annotateText() const;
  QString annotateHelp() const;

  Q_INVOKABLE void toggleSoundAutoRecord();
  Q_INVOKABLE void toggleScheduleWindow();
  Q_INVOKABLE void toggleLiveDrawer();
  Q_INVOKABLE void togglePresentationDrawer();

 private:
  void followModel(AppViewModel& model) override;
  // Streaming over a link that has not failed.
  bool isOnAir() const;
};
