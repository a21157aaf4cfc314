#pragma once

#include "core/CaptureTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class AppViewModel;
class QAction;
class QMenu;
class QSystemTrayIcon;
class SecondaryWindows;

// What the status menu asks of the floating panels' owner. A hook left
// empty does nothing.
struct StatusMenuPanelHooks {
  // Every capture overlay to the front, then the control bar.
  std::function<void()> raiseWorkspacePanels;
  // The control bar to the front, refitted to its content.
  std::function<void()> raiseAndRefitControlBar;
};

// The icon in the system tray: it shows whether a recording
// runs, is paused or is armed, its tooltip carries the title text, and its
// menu offers the main actions, the windows and a safe quit. Built anew on
// a language change; follows the model's state and the shortcut bindings by
// itself. Main thread only.
class TrayIcon : public QObject {
  Q_OBJECT
 public:
  // `quit` is the program's one way to quit.
  TrayIcon(AppViewModel& model, SecondaryWindows& windows, StatusMenuPanelHooks panels,
                    std::function<void()> quit, QObject* parent = nullptr);
  ~TrayIcon() override;

  // Replaces the item and its menu with new ones in the current language.
  void setupTrayIcon();
  void refreshMenuShortcutTitles();
  void updateTrayBadge(RecordingState state);

  QMenu* menu() const { return menu_.get(); }
  QSystemTrayIcon* trayIcon() const { return icon_.get(); }
  // What the item shows: its text title (the tooltip), the symbol of its
  // icon and the icon's description.
  QString title() const { return title_; }
  QString symbolName() const { return symbolName_; }
  QString accessibilityDescription() const { return accessibilityDescription_; }

 private:
  void setBadge(const QString& symbolName, const QString& accessibilityDescription, const QString& title);
  void setTitle(const QString& title);
  void showElapsedTitle();
  void bringControlBarToFront();
  void toggleAudioMixerBarFromMenu();
  // The program's application menu, which has no menu bar to live in here,
  // as a submenu named after the program: About, the library and the
  // settings with the settings' key.
  void addApplicationMenu();
  // Into the status menu unless another menu is given.
  QAction* addItem(const QString& title, std::function<void()> action, QMenu* menu = nullptr);
  // Tells once, when the workspace is on screen, that there is no tray.
  void tellIfNoTray();

  AppViewModel& model_;
  SecondaryWindows& windows_;
  StatusMenuPanelHooks panels_;
  std::function<void()> quit_;
  std::unique_ptr<QMenu> menu_;
  std::unique_ptr<QSystemTrayIcon> icon_;
  QPointer<QAction> menuRecordItem_;
  QPointer<QAction> menuPauseItem_;
  QPointer<QAction> menuCaptureItem_;
  QPointer<QAction> menuAIAutoItem_;
  QString title_;
  QString symbolName_;
  QString accessibilityDescription_;
  bool toldNoTray_ = false;
  QMetaObject::Connection waitsForWorkspace_;
};
