#pragma once

#include "app/menus/SecondaryWindowSpecs.h"
#include "model/library/LibraryJobs.h"

#include <QObject>
#include <QQmlEngine>

#include <functional>
#include <map>
#include <memory>

class AppViewModel;
class SecondaryWindow;
class ViewModelBridge;

// What the permission guide hides and shows around itself; the floating
// panels' owner provides it. A hook left empty does nothing.
struct WorkspacePanelHooks {
  // Makes every capture overlay ignore the mouse and hides it.
  std::function<void()> hideCaptureOverlays;
  std::function<void()> hideControlBarAndBadge;
  // Brings the capture overlays and the control bar back to the front and
  // runs the overlay interactivity rule again.
  std::function<void()> showWorkspace;
};

// Owns the program's titled windows: each is created on its first request,
// centred once, kept for the run and shown again on later requests. A
// window whose root view is not in the views' module yet is not opened.
// Follows the model's permission-guide and consent flags by itself. Main
// thread only.
class SecondaryWindows : public QObject {
  Q_OBJECT
 public:
  // `quit` is the program's one way to quit, used by the views' quit buttons;
  // the library window's AI cards run their jobs with `library`.
  SecondaryWindows(AppViewModel& model, std::function<void()> quit, WorkspacePanelHooks panels,
                   LibraryJobs library = LibraryJobs(), QObject* parent = nullptr);
  ~SecondaryWindows() override;

  void toggleScheduleWindow();
  void openSettingsWindow();
  void openLiveSetupWindow();
  void openLibraryWindow();
  void openLegalTermsWindow();
  void toggleAudioMixerWindow();
  void openAboutWindow();
  void setPermissionWindowVisible(bool visible);
  // Re-titles the windows that exist in the current language.
  void retitleAfterLanguageChange();

  // The window, once it was created; null before.
  SecondaryWindow* window(SecondaryWindowKind kind) const;

 private:
  SecondaryWindow* ensureWindow(SecondaryWindowKind kind);
  std::unique_ptr<SecondaryWindow> createWindow(SecondaryWindowKind kind);
  void open(SecondaryWindowKind kind);
  void toggle(SecondaryWindowKind kind);
  static void showInFront(SecondaryWindow& window);

  AppViewModel& model_;
  WorkspacePanelHooks panels_;
  LibraryJobs library_;
  QQmlEngine engine_;
  // Shared by the views of every window.
  std::unique_ptr<ViewModelBridge> bridge_;
  std::map<SecondaryWindowKind, std::unique_ptr<SecondaryWindow>> windows_;
};
