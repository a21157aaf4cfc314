#pragma once

#include "ui/ModelViewState.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class AppViewModel;

// What the settings window's recording and AI tab shows of the model: the
// sound trigger's switch, silence and hold pickers and sensitivity, the frame
// rate and codec of the next recording, and the terms. Values change only by
// the user's hand: a stored value that no option matches is shown as no
// choice and kept. Main thread only.
class RecordingAITabState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  // The tab's fixed texts in the current language, by name.
  Q_PROPERTY(QVariantMap texts READ texts NOTIFY languageChanged)
  Q_PROPERTY(bool armed READ armed NOTIFY armedChanged)
  Q_PROPERTY(QString armedText READ armedText NOTIFY armedChanged)
  Q_PROPERTY(QStringList silenceOptions READ silenceOptions NOTIFY languageChanged)
  // -1 while the stored timeout is none of the options.
  Q_PROPERTY(int silenceIndex READ silenceIndex NOTIFY silenceChanged)
  Q_PROPERTY(QStringList holdOptions READ holdOptions NOTIFY languageChanged)
  Q_PROPERTY(int holdIndex READ holdIndex NOTIFY holdChanged)
  Q_PROPERTY(double threshold READ threshold NOTIFY thresholdChanged)
  Q_PROPERTY(double lowestThreshold READ lowestThreshold CONSTANT)
  Q_PROPERTY(double highestThreshold READ highestThreshold CONSTANT)
  Q_PROPERTY(int fps READ fps NOTIFY fpsChanged)
  Q_PROPERTY(bool useHEVC READ useHEVC NOTIFY useHEVCChanged)

 public:
  explicit RecordingAITabState(QObject* parent = nullptr);

  QVariantMap texts() const;
  bool armed() const;
  QString armedText() const;
  QStringList silenceOptions() const;
  int silenceIndex() const;
  QStringList holdOptions() const;
  int holdIndex() const;
  double threshold() const;
  double lowestThreshold() const;
  double highestThreshold() const;
  int fps() const;
  bool useHEVC() const;

  // Arms or disarms the trigger as its own switch does: no checks, no notice.
  Q_INVOKABLE void setArmed(bool armed);
  Q_INVOKABLE void chooseSilence(int index);
  Q_INVOKABLE void chooseHold(int index);
  // Kept within the slider's range.
  Q_INVOKABLE void setThreshold(double threshold);
  Q_INVOKABLE void chooseFps(int fps);
  Q_INVOKABLE void setUseHEVC(bool use);
  Q_INVOKABLE void openTerms();

 signals:
  void languageChanged();
  void armedChanged();
  void silenceChanged();
  void holdChanged();
  void thresholdChanged();
  void fpsChanged();
  void useHEVCChanged();

 protected:
  void followModel(AppViewModel& model) override;
};
