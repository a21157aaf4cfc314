#pragma once

#include "ui/ModelViewState.h"
#include "ui/controlbar/VolumeCardState.h"

#include <QString>
#include <QVariantList>

// What the microphone drawer shows of the model: the microphone switch, the
// input device chips and the microphone gain; their model operations.
class MicrophoneDrawerState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool micOn READ micOn NOTIFY changed)
  Q_PROPERTY(QString switchTitle READ switchTitle NOTIFY changed)
  Q_PROPERTY(QString switchHint READ switchHint NOTIFY changed)
  Q_PROPERTY(QString deviceTitle READ deviceTitle NOTIFY changed)
  // "System Default" first, then one per listed microphone in the model's
  // order. Each entry: "title" (string) and "selected" (bool).
  Q_PROPERTY(QVariantList deviceChips READ deviceChips NOTIFY changed)
  Q_PROPERTY(VolumeCardState* volume READ volume CONSTANT)

 public:
  explicit MicrophoneDrawerState(QObject* parent = nullptr);

  bool micOn() const;
  QString switchTitle() const;
  QString switchHint() const;
  QString deviceTitle() const;
  // At most one chip is selected: none while the stored choice names a
  // microphone that is no longer listed.
  QVariantList deviceChips() const;
  VolumeCardState* volume() const { return volume_; }

  Q_INVOKABLE void toggleMicrophone();
  // The chip at `index` of deviceChips: 0 is the system's default input.
  Q_INVOKABLE void selectDevice(int index);

 private:
  void followModel(AppViewModel& model) override;
  VolumeCardState* volume_;
};
