#pragma once

#include "ui/ModelViewState.h"

#include <QString>

// What the control bar's frame shows of the model: which form, the state dot
// of the collapsed capsule, the banner row, the open drawer, and the frame's
// own texts in the current language; its controls' model operations.
class ControlBarState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool collapsed READ collapsed NOTIFY changed)
  Q_PROPERTY(bool showsStateDot READ showsStateDot NOTIFY changed)
  Q_PROPERTY(bool isPaused READ isPaused NOTIFY changed)
  Q_PROPERTY(QString bannerKind READ bannerKind NOTIFY changed)
  Q_PROPERTY(QString toastText READ toastText NOTIFY changed)
  Q_PROPERTY(QString openDrawer READ openDrawer NOTIFY changed)
  Q_PROPERTY(QString menuText READ menuText NOTIFY changed)
  Q_PROPERTY(QString expandHelp READ expandHelp NOTIFY changed)
  Q_PROPERTY(QString hideText READ hideText NOTIFY changed)
  Q_PROPERTY(QString collapseHelp READ collapseHelp NOTIFY changed)
  Q_PROPERTY(QString blackScreenText READ blackScreenText NOTIFY changed)
  Q_PROPERTY(QString collapseDrawerHelp READ collapseDrawerHelp NOTIFY changed)

 public:
  using ModelViewState::ModelViewState;

  bool collapsed() const;
  // Recording, paused or stopping; orange while paused, red otherwise.
  bool showsStateDot() const;
  bool isPaused() const;
  // "blackScreen", "toast" or "none": the first that applies.
  QString bannerKind() const;
  QString toastText() const;
  // "none", "audioMixer", "microphone", "liveStream" or "presentation".
  QString openDrawer() const;

  QString menuText() const;
  QString expandHelp() const;
  QString hideText() const;
  QString collapseHelp() const;
  QString blackScreenText() const;
  QString collapseDrawerHelp() const;

  Q_INVOKABLE void expand();
  Q_INVOKABLE void collapse();
  // Through the property's setter, so the model's change handling runs.
  Q_INVOKABLE void closeDrawer();

 private:
  void followModel(AppViewModel& model) override;
};
