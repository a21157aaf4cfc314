#pragma once

#include "ui/ModelViewState.h"

#include <QString>
#include <QStringList>

// The settings window's frame: its four tabs (guide 0, save and naming 1,
// shortcuts 2, recording and AI 3, in button order), which of them is
// shown, and the permission badge. The shown tab is the window's own state:
// saveRules at first, then a click, a requested tab when the window comes on
// screen, and every new request while it exists choose it.
class SettingsWindowState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QStringList tabTitles READ tabTitles NOTIFY textsChanged)
  Q_PROPERTY(QStringList tabSymbols READ tabSymbols CONSTANT)
  Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
  Q_PROPERTY(bool permissionsReady READ permissionsReady NOTIFY badgeChanged)
  Q_PROPERTY(QString badgeText READ badgeText NOTIFY badgeChanged)
  Q_PROPERTY(QString badgeSymbol READ badgeSymbol NOTIFY badgeChanged)

 public:
  explicit SettingsWindowState(QObject* parent = nullptr);

  QStringList tabTitles() const;
  QStringList tabSymbols() const;
  int selectedTab() const { return selectedTab_; }
  bool permissionsReady() const;
  QString badgeText() const;
  QString badgeSymbol() const;

  // A tab button was clicked: any shortcut capture ends first, also when
  // the tab is the one shown.
  Q_INVOKABLE void chooseTab(int tab);
  // Shows the requested tab, when it is one, and checks the screen
  // permission again for the badge.
  Q_INVOKABLE void cameOnScreen();
  Q_INVOKABLE void openPermissionGuide();

 signals:
  void textsChanged();
  void selectedTabChanged();
  void badgeChanged();

 protected:
  void followModel(AppViewModel& model) override;

 private:
  void select(int tab);
  void followRequest();

  int selectedTab_;
  // The request last seen: writing the same index again is no new request.
  int seenRequest_ = 0;
};
