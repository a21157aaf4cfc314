#pragma once

#include "live/LiveSettings.h"
#include "ui/ModelViewState.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the live setup window shows of the model and what it changes: the
// live settings, whether a broadcast runs, the language and the privacy
// shield's shortcut. Every field the window edits is written through the
// model at once, as a whole configuration with that one field changed.
// Holds no state of its own. Main thread only.
class LiveSetupWindowState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  // The window's fixed texts in the current language, by name.
  Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
  Q_PROPERTY(QString shortcutTip READ shortcutTip NOTIFY changed)
  Q_PROPERTY(bool isLive READ isLive NOTIFY changed)
  Q_PROPERTY(bool canStart READ canStart NOTIFY changed)

  // One entry per destination in their order: {platformChips, serverURL,
  // streamKey}, with one chip per platform in their fixed order: {title,
  // symbol, selected}.
  Q_PROPERTY(QVariantList destinations READ destinations NOTIFY changed)
  Q_PROPERTY(bool dualStream READ dualStream WRITE setDualStream NOTIFY changed)
  Q_PROPERTY(QString dualSwitchText READ dualSwitchText NOTIFY changed)

  Q_PROPERTY(bool localBackup READ localBackup WRITE setLocalBackup NOTIFY changed)
  Q_PROPERTY(QStringList bitrateChoices READ bitrateChoices NOTIFY changed)
  // -1 while the stored bit rate is none of the choices.
  Q_PROPERTY(int bitrateIndex READ bitrateIndex NOTIFY changed)

  Q_PROPERTY(QString shieldTitle READ shieldTitle WRITE setShieldTitle NOTIFY changed)
  Q_PROPERTY(QString shieldSubtitle READ shieldSubtitle WRITE setShieldSubtitle NOTIFY changed)
  Q_PROPERTY(bool muteDuringShield READ muteDuringShield WRITE setMuteDuringShield NOTIFY changed)
  // One entry per corner in their fixed order: {title, selected}.
  Q_PROPERTY(QVariantList cornerChips READ cornerChips NOTIFY changed)

 public:
  using ModelViewState::ModelViewState;

  QVariantMap texts() const;
  QString shortcutTip() const;
  bool isLive() const;
  // Only the first stream key decides, and only what is in it besides white
  // space.
  bool canStart() const;

  QVariantList destinations() const;
  bool dualStream() const;
  void setDualStream(bool value);
  QString dualSwitchText() const;

  bool localBackup() const;
  void setLocalBackup(bool value);
  QStringList bitrateChoices() const;
  int bitrateIndex() const;

  QString shieldTitle() const;
  void setShieldTitle(const QString& value);
  QString shieldSubtitle() const;
  void setShieldSubtitle(const QString& value);
  bool muteDuringShield() const;
  void setMuteDuringShield(bool value);
  QVariantList cornerChips() const;

  // `destination` into the destinations; `index` into the chips, or the
  // choices.
  Q_INVOKABLE void selectPlatform(int destination, int index);
  Q_INVOKABLE void setServerURL(int destination, const QString& value);
  Q_INVOKABLE void setStreamKey(int destination, const QString& value);
  Q_INVOKABLE void chooseBitrate(int index);
  Q_INVOKABLE void chooseCorner(int index);
  // The clipboard's text without white space at either end becomes the key,
  // also when nothing else is left; without text on the clipboard nothing
  // changes.
  Q_INVOKABLE void pasteStreamKey(int destination);
  Q_INVOKABLE void startBroadcast();
  Q_INVOKABLE void stopBroadcast();

 protected:
  void followModel(AppViewModel& model) override;

 private:
  LiveStreamConfig config() const;
  // Writes the model's configuration back with `apply` applied to it.
  template <typename Apply>
  void change(const Apply& apply);
  template <typename T>
  void assign(T LiveStreamConfig::*field, const T& value);
  void assign(int destination, QString LiveDestination::*field, const QString& value);
};
