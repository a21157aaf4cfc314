#pragma once

#include <QObject>

#include <memory>

class AppViewModel;
class KeyboardShortcutMonitors;
class MainMenuKeys;
class TrayIcon;
class ProgramServices;
class SecondaryWindows;
class ShellQuit;
class WorkspacePanels;
class XInputKeyMonitor;

// Builds and owns everything of the running program: the application model
// over the real services, and the panels, windows, menus, tray icon and key
// monitors that show it. Launch shows nothing by itself: the workspace (the
// control bar, the status badge and the capture overlays) appears at the
// first unlock; before it, the model's requests lead to the terms window or
// the permission guide. Main thread only; lives until the process ends.
class BrivoraAppDelegate : public QObject {
  Q_OBJECT
 public:
  explicit BrivoraAppDelegate(QObject* parent = nullptr);
  ~BrivoraAppDelegate() override;

  // The launch sequence; call once, with the application's event loop about
  // to run.
  void start();

  // A later launch of the program asked this one to come to the front.
  void handleSecondLaunch();

  // The one quit entry: every way to quit ends up here and goes through the
  // model's safe quit, which finishes a running recording first.
  void requestQuit();

  // SIGTERM or SIGINT arrived: finish a running recording, then exit with 0.
  void handleTerminationSignal();

  // The process is being ended because the display server went away, and
  // the event loop runs no more: finish a running recording, say so on
  // stderr and end at once with a non-zero status.
  [[noreturn]] void handleDisplayConnectionLost();

  AppViewModel& model() const { return *vm_; }

 private:
  // Termination through the event loop (QCoreApplication::aboutToQuit).
  void handleAboutToQuit();
  void handleScreensChanged();
  void handleSubWindowVisibilityChanged();
  void handleLanguageChanged();
  void connectModelCallbacks();
  void observeScreensAndWindows();
  bool eventFilter(QObject* watched, QEvent* event) override;

  void setupMainMenu();
  void setupSecondaryWindows();
  void setupTrayIcon();
  void setupKeyboardShortcuts();

  // The floating panels, capture overlays and the presentation overlay's
  // windows, through the workspace's owner; before the first unlock there is
  // nothing to show, move or hide.
  void bindReactiveState();
  void setupOverlayWindowsForAllScreens();
  void syncOverlayInteractivity();
  void resizeControlBarToFit();
  void repositionStatusBadge();
  void bringWorkspaceToFront();
  void hideCaptureOverlays();
  void hideControlBarAndBadge();
  void relabelOverlays();
  void rebuildPresentationCanvases();

  const std::unique_ptr<ShellQuit> quit_;
  const std::unique_ptr<ProgramServices> services_;
  std::unique_ptr<AppViewModel> vm_;
  std::unique_ptr<MainMenuKeys> mainMenuKeys_;
  std::unique_ptr<SecondaryWindows> windows_;
  std::unique_ptr<TrayIcon> trayIcon_;
  std::unique_ptr<WorkspacePanels> workspace_;
  std::unique_ptr<XInputKeyMonitor> globalKeyMonitor_;
  std::unique_ptr<KeyboardShortcutMonitors> keyMonitors_;
};
