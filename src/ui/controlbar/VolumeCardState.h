#pragma once

#include "ui/controlbar/VolumePresets.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <span>

class AudioInputsModel;
class ModelViewState;

// One volume card of the drawers: its title, the level its slider shows,
// its preset chips with the rule that lights each, and its value text. The
// slider and the chips write the level through the audio inputs' setter, so
// their side effects (persisting, the engine, the device) run. Follows the
// model of the adaptor that owns it. Main thread only.
class VolumeCardState : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(double level READ level NOTIFY changed)
  Q_PROPERTY(double maximum READ maximum CONSTANT)
  // Each entry: "title" (string) and "selected" (bool), in the chips' order.
  Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
  Q_PROPERTY(QString valueText READ valueText NOTIFY changed)

 public:
  struct Title {
    QString korean;
    QString english;
  };
  // The audio inputs' level: how to read and write it, and its slider's range 0...maximum.
  struct Level {
    double (AudioInputsModel::*read)() const;
    void (AudioInputsModel::*write)(double);
    double maximum;
  };
  // How the value text shows a muted level: as its percentage, or as "Mute".
  enum class MutedValue { percentage, word };

  VolumeCardState(ModelViewState& owner, Title title, Level level, std::span<const VolumePreset> presets,
                  MutedValue mutedValue = MutedValue::percentage);

  QString title() const;
  double level() const;
  double maximum() const { return level_.maximum; }
  QVariantList chips() const;
  QString valueText() const;

  Q_INVOKABLE void setLevel(double level);
  Q_INVOKABLE void choosePreset(int index);

 signals:
  void changed();

 private:
  AudioInputsModel* audio() const;

  ModelViewState& owner_;
  Title title_;
  Level level_;
  std::span<const VolumePreset> presets_;
  MutedValue mutedValue_;
};
