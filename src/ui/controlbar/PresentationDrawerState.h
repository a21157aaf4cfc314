#pragma once

#include <QString>

#include "ui/ModelViewState.h"

// What the presentation drawer shows of the model and its presentation
// overlay: the drawing palette switch, the three effect switches, the
// watermark switch, the drawer's texts in the current language; and the
// model operations its buttons call.
class PresentationDrawerState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool paletteOpen READ paletteOpen NOTIFY changed)
  Q_PROPERTY(QString paletteText READ paletteText NOTIFY changed)
  Q_PROPERTY(bool clickRippleOn READ clickRippleOn NOTIFY changed)
  Q_PROPERTY(QString clickRippleTitle READ clickRippleTitle NOTIFY changed)
  Q_PROPERTY(bool cursorHaloOn READ cursorHaloOn NOTIFY changed)
  Q_PROPERTY(QString cursorHaloTitle READ cursorHaloTitle NOTIFY changed)
  Q_PROPERTY(bool keystrokeOn READ keystrokeOn NOTIFY changed)
  Q_PROPERTY(QString keystrokeTitle READ keystrokeTitle NOTIFY changed)
  Q_PROPERTY(bool watermarkOn READ watermarkOn NOTIFY changed)
  Q_PROPERTY(QString watermarkText READ watermarkText NOTIFY changed)
  Q_PROPERTY(QString trimText READ trimText NOTIFY changed)

 public:
  using ModelViewState::ModelViewState;

  bool paletteOpen() const;
  QString paletteText() const;
  bool clickRippleOn() const;
  QString clickRippleTitle() const;
  bool cursorHaloOn() const;
  QString cursorHaloTitle() const;
  bool keystrokeOn() const;
  QString keystrokeTitle() const;
  bool watermarkOn() const;
  QString watermarkText() const;
  QString trimText() const;

  Q_INVOKABLE void togglePalette();
  // Each switch is set to the opposite of what it is at the click.
  Q_INVOKABLE void toggleClickRipple();
  Q_INVOKABLE void toggleCursorHalo();
  Q_INVOKABLE void toggleKeystrokeHUD();
  Q_INVOKABLE void openWatermarkSettings();
  Q_INVOKABLE void openTrimStudio();

 private:
  void followModel(AppViewModel& model) override;
};
