#pragma once

#include "ui/ModelViewState.h"

#include <QString>
#include <QVariantList>

// What the capture target section shows of the model: one chip per target
// mode, and after them the one control the mode offers while idle (display
// menu, area preset menu or window re-pick button); its model operations.
class CaptureTargetState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  // Each chip: mode (the raw value), title, symbol, help, selected.
  Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
  Q_PROPERTY(bool chipsEnabled READ chipsEnabled NOTIFY changed)
  Q_PROPERTY(QString accessory READ accessory NOTIFY changed)
  Q_PROPERTY(QString displayBadge READ displayBadge NOTIFY changed)
  Q_PROPERTY(QString displayHelp READ displayHelp NOTIFY changed)
  Q_PROPERTY(QVariantList displayMenuEntries READ displayMenuEntries NOTIFY changed)
  Q_PROPERTY(QString presetRatio READ presetRatio NOTIFY changed)
  Q_PROPERTY(QString presetHelp READ presetHelp NOTIFY changed)
  Q_PROPERTY(QVariantList presetMenuEntries READ presetMenuEntries NOTIFY changed)
  Q_PROPERTY(QString repickText READ repickText NOTIFY changed)
  Q_PROPERTY(QString repickHelp READ repickHelp NOTIFY changed)

 public:
  using ModelViewState::ModelViewState;

  QVariantList chips() const;
  bool chipsEnabled() const;
  // "displayMenu", "presetMenu", "repick" or "none".
  QString accessory() const;
  QString displayBadge() const;
  QString displayHelp() const;
  // Menu entries (see PullDownMenu) whose ids are the display ids.
  QVariantList displayMenuEntries() const;
  QString presetRatio() const;
  QString presetHelp() const;
  // Menu entries whose ids are the presets' raw values.
  QVariantList presetMenuEntries() const;
  QString repickText() const;
  QString repickHelp() const;

  // `mode` is a mode's raw value.
  Q_INVOKABLE void selectMode(const QString& mode);
  Q_INVOKABLE void beginWindowPicking();
  Q_INVOKABLE void selectDisplay(const QVariant& displayID);
  // `preset` is a preset's raw value.
  Q_INVOKABLE void applyAreaPreset(const QString& preset);

 private:
  void followModel(AppViewModel& model) override;
};
