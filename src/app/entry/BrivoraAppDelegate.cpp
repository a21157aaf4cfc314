/*
 * Owns and wires the whole running program in a fixed order. The constructor makes the quit object
 * and the program services. start() builds the model over them, then the secondary windows, the
 * model callbacks, the tray icon, the key monitors and the workspace panels, and finally watches
 * screens and windows. Each callback given to another object holds the delegate or the model
 * weakly and does nothing once its target is gone. The private forwarders at the end all go
 * through workspace_, which exists only after bindReactiveState.
 */
#include "app/entry/BrivoraAppDelegate.h"

#include "app/entry/ShellQuit.h"
#include "app/menus/MainMenuKeys.h"
#include "app/menus/SecondaryWindows.h"
#include "app/menus/TrayIcon.h"
#include "app/shortcuts/KeyboardShortcutMonitors.h"
#include "app/wiring/ProgramServices.h"
#include "app/wiring/SystemPermissionServices.h"
#include "app/workspace/WorkspacePanels.h"
#include "capture/webcam/FloatingWebcamBubbleController.h"
#include "core/MainQueue.h"
#include "model/AppViewModel.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/live/LiveModel.h"
#include "model/services/LegalConsentStore.h"
#include "model/services/PermissionManager.h"
#include "model/services/PermissionTexts.h"
#include "model/session/SessionModel.h"
#include "model/startup/StartupGateModel.h"
#include "platform/display/DisplayConnectionLoss.h"
#include "platform/input/x11/XInputKeyMonitor.h"
#include "platform/system/posix/DetachedAppRelauncher.h"
#include "platform/system/qt/QtApplicationQuit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <cstdio>

// quit_ is declared before services_, so it is built first, as in this list.
BrivoraAppDelegate::BrivoraAppDelegate(QObject* parent)
    : QObject(parent),
      quit_(std::make_unique<ShellQuit>(std::make_unique<QtApplicationQuit>(),
                                        std::make_shared<DetachedAppRelauncher>())),
      services_(std::make_unique<ProgramServices>()) {}

// keyMonitors_ holds a reference to globalKeyMonitor_, so it goes first. The key monitor, the menu
// keys, services_ and then quit_ are destroyed afterwards, in reverse order of declaration.
BrivoraAppDelegate::~BrivoraAppDelegate() {
  // What shows the model goes first, then the model, before the services and
  // the quit object it was given.
  keyMonitors_.reset();
  // The workspace panels were built over the model and the windows, so they go before both.
  workspace_.reset();
  trayIcon_.reset();
  windows_.reset();
  // The model was given the services and *quit_, so it must go before they are destroyed.
  vm_.reset();
}

void BrivoraAppDelegate::start() {
  // The termination signals are routed by main() to handleTerminationSignal;
  // one that arrives before the model exists finds nothing to finish.
  setupMainMenu();

  // The permission guide's relaunch ends this instance through the safe quit.
  PermissionServices permissionServices = systemPermissionServices();
  // The permission manager gets the quit object's relauncher in place of its own. A relaunch it
  // asks for is then only noted, and the process ends through the model's safe quit.
  permissionServices.relauncher = quit_->relauncher();
  vm_ = std::make_unique<AppViewModel>(
      services_->modelServices(std::make_unique<PermissionManager>(std::move(permissionServices)), *quit_));
  // ShellQuit::quit does nothing until this is set, so a quit asked for before this point is lost.
  quit_->requestSafeQuit = [model = QPointer<AppViewModel>(vm_.get())] {
    if (model) model->requestSafeQuit();
  };
  // Called when the successor process cannot be arranged; the permission guide then shows why.
  quit_->onRelaunchImpossible = [model = QPointer<AppViewModel>(vm_.get())] {
    if (model) model->permissionManager().setGuideFeedbackMessage(PermissionTexts::relaunchImpossible());
  };

  // Order matters here: the tray icon and the workspace panels take *windows_, and every forwarder
  // needs workspace_ from bindReactiveState. Screens are watched only once all of these exist.
  setupSecondaryWindows();
  connectModelCallbacks();
  setupTrayIcon();
  setupKeyboardShortcuts();
  bindReactiveState();
  observeScreensAndWindows();
  connect(qApp, &QCoreApplication::aboutToQuit, this, &BrivoraAppDelegate::handleAboutToQuit);
}

void BrivoraAppDelegate::connectModelCallbacks() {
  // Each callback holds the delegate weakly and does nothing once it is gone.
  const auto weakly = [self = QPointer<BrivoraAppDelegate>(this)](std::function<void(BrivoraAppDelegate&)> action) {
    return [self, action] {
      if (self) action(*self);
    };
  };
  vm_->onRequestToggleScheduleWindow = weakly([](BrivoraAppDelegate& d) { d.windows_->toggleScheduleWindow(); });
  vm_->onRequestOpenSettingsWindow = weakly([](BrivoraAppDelegate& d) { d.windows_->openSettingsWindow(); });
  vm_->onRequestOpenPermissionWindow =
      weakly([](BrivoraAppDelegate& d) { d.windows_->setPermissionWindowVisible(true); });
  // The mixer request opens no window; the control bar is refitted instead.
  vm_->onRequestToggleAudioMixerWindow = weakly([](BrivoraAppDelegate& d) { d.resizeControlBarToFit(); });
  vm_->onRequestOpenLiveSetupWindow = weakly([](BrivoraAppDelegate& d) { d.windows_->openLiveSetupWindow(); });
  vm_->onRequestOpenLibraryWindow = weakly([](BrivoraAppDelegate& d) { d.windows_->openLibraryWindow(); });
  vm_->onRequestOpenLegalWindow = weakly([](BrivoraAppDelegate& d) { d.windows_->openLegalTermsWindow(); });
  vm_->onLanguageChanged = weakly([](BrivoraAppDelegate& d) { d.handleLanguageChanged(); });
}

void BrivoraAppDelegate::setupMainMenu() {
  // Without a menu bar, the main menu's items live in the tray menu's
  // submenu named after the program; here are its key equivalents, which
  // carry no texts: made once, nothing to rebuild on a language change.
  if (mainMenuKeys_) return;
  mainMenuKeys_ = std::make_unique<MainMenuKeys>(MainMenuKeys::Actions{
      [self = QPointer<BrivoraAppDelegate>(this)] {
        if (self) self->requestQuit();
      },
      // Like the tray's item, the key opens the window without asking for a tab.
      [self = QPointer<BrivoraAppDelegate>(this)] {
        // The keys are made before setupSecondaryWindows, so windows_ may still be null here.
        if (self && self->windows_) self->windows_->openSettingsWindow();
      }});
}

void BrivoraAppDelegate::setupSecondaryWindows() {
  const QPointer<BrivoraAppDelegate> self(this);
  WorkspacePanelHooks panels{[self] {
                               if (self) self->hideCaptureOverlays();
                             },
                             [self] {
                               if (self) self->hideControlBarAndBadge();
                             },
                             [self] {
                               if (!self) return;
                               self->bringWorkspaceToFront();
                               self->syncOverlayInteractivity();
                             }};
  // The windows get the model, a quit callback and the library jobs from services_. Each of the
  // three panel hooks above does nothing once the delegate is gone.
  windows_ = std::make_unique<SecondaryWindows>(
      *vm_,
      [self] {
        if (self) self->requestQuit();
      },
      std::move(panels), services_->libraryJobs());
}

void BrivoraAppDelegate::setupTrayIcon() {
  const QPointer<BrivoraAppDelegate> self(this);
  StatusMenuPanelHooks panels{[self] {
                                if (self) self->bringWorkspaceToFront();
                              },
                              [self] {
                                if (!self) return;
                                self->bringWorkspaceToFront();
                                self->resizeControlBarToFit();
                              }};
  trayIcon_ = std::make_unique<TrayIcon>(*vm_, *windows_, std::move(panels), [self] {
    if (self) self->requestQuit();
  });
}

void BrivoraAppDelegate::setupKeyboardShortcuts() {
  // Made before keyMonitors_, which keeps a reference to it.
  globalKeyMonitor_ = std::make_unique<XInputKeyMonitor>();
  keyMonitors_ = std::make_unique<KeyboardShortcutMonitors>(*vm_, *globalKeyMonitor_);
  // Without global key events the shortcuts still work in our own windows;
  // the monitor has said why.
  keyMonitors_->install();
}

void BrivoraAppDelegate::observeScreensAndWindows() {
  const auto watchScreen = [this](QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &BrivoraAppDelegate::handleScreensChanged);
    connect(screen, &QScreen::availableGeometryChanged, this, &BrivoraAppDelegate::handleScreensChanged);
  };
  for (QScreen* screen : QGuiApplication::screens()) watchScreen(screen);
  // A new screen is watched first, so its later geometry changes are heard as well, and then
  // handled at once.
  connect(qApp, &QGuiApplication::screenAdded, this, [this, watchScreen](QScreen* screen) {
    watchScreen(screen);
    handleScreensChanged();
  });
  connect(qApp, &QGuiApplication::screenRemoved, this, &BrivoraAppDelegate::handleScreensChanged);
  connect(qApp, &QGuiApplication::primaryScreenChanged, this, &BrivoraAppDelegate::handleScreensChanged);
  // A window that takes the keyboard, or one that closes, may change which
  // level the overlays belong on.
  connect(qApp, &QGuiApplication::focusWindowChanged, this, &BrivoraAppDelegate::handleSubWindowVisibilityChanged);
  // An application-wide filter, so the Close and Hide events of every window pass through
  // eventFilter.
  qApp->installEventFilter(this);
}

bool BrivoraAppDelegate::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::Close || event->type() == QEvent::Hide) && watched->isWindowType()) {
    handleSubWindowVisibilityChanged();
  }
  // The event is never consumed; it always goes on to its target.
  return QObject::eventFilter(watched, event);
}

// Does nothing before start(). With the terms not yet accepted, the terms window opens; once the
// workspace is unlocked, it comes to the front; otherwise the permission guide is shown.
void BrivoraAppDelegate::handleSecondLaunch() {
  if (!vm_) return;
  if (!vm_->startupGate().legalConsentStore().hasAcceptedLegalTerms()) {
    windows_->openLegalTermsWindow();
  } else if (vm_->startupGate().isWorkspaceUnlocked()) {
    bringWorkspaceToFront();
    syncOverlayInteractivity();
  } else {
    vm_->startupGate().setShowPermissionGuide(true);
  }
}

// The path runs through quit_->quit and requestSafeQuit to the model's safe quit.
void BrivoraAppDelegate::requestQuit() { quit_->quit(); }

void BrivoraAppDelegate::handleTerminationSignal() {
  // A signal that comes before start() finds no model and does nothing.
  if (vm_) vm_->emergencyFinalizeAndExit();
}

void BrivoraAppDelegate::handleDisplayConnectionLost() {
  // Not the user's choice, whether or not the recording was saved.
  constexpr int exitStatusDisplayLost = 1;
  const QString message = vm_->finishRecordingForLostDisplay();
  std::fprintf(stderr, "%s\n", message.toUtf8().constData());
  // Exit status 1 marks an exit that was not the user's choice.
  DisplayConnectionLoss::endProcess(exitStatusDisplayLost);
}

void BrivoraAppDelegate::handleAboutToQuit() {
  // The model shuts down before the key monitors are removed.
  vm_->shutdownBeforeQuit();
  keyMonitors_->remove();
}

void BrivoraAppDelegate::handleScreensChanged() {
  // The list of displays is refreshed in every case; before the unlock, only the status badge is
  // moved.
  vm_->captureTarget().refreshAvailableDisplays();
  if (!vm_->startupGate().isWorkspaceUnlocked()) {
    repositionStatusBadge();
    return;
  }
  setupOverlayWindowsForAllScreens();
  rebuildPresentationCanvases();
  vm_->live().syncLiveVisualOptions();
  syncOverlayInteractivity();
  repositionStatusBadge();
}

void BrivoraAppDelegate::handleSubWindowVisibilityChanged() {
  // A closing window must be gone, and a new key window settled, before the
  // overlays' level is chosen.
  MainQueue::post(this, [this] { syncOverlayInteractivity(); });
}

void BrivoraAppDelegate::handleLanguageChanged() {
  // The tray icon is rebuilt first, and then the badge for the current recording state is put back
  // on it.
  trayIcon_->setupTrayIcon();
  trayIcon_->updateTrayBadge(vm_->session().recordingState());
  windows_->retitleAfterLanguageChange();
  relabelOverlays();
  resizeControlBarToFit();
  repositionStatusBadge();
}

void BrivoraAppDelegate::bindReactiveState() {
  // From here on workspace_ exists, and the forwarders below can be used.
  workspace_ = std::make_unique<WorkspacePanels>(*vm_, *windows_);
  workspace_->bindReactiveState();
}

void BrivoraAppDelegate::setupOverlayWindowsForAllScreens() { workspace_->setupOverlayWindowsForAllScreens(); }
void BrivoraAppDelegate::syncOverlayInteractivity() { workspace_->syncOverlayInteractivity(); }
void BrivoraAppDelegate::resizeControlBarToFit() { workspace_->resizeControlBarToFit(); }
void BrivoraAppDelegate::repositionStatusBadge() { workspace_->repositionStatusBadge(); }
void BrivoraAppDelegate::bringWorkspaceToFront() { workspace_->bringToFront(); }
void BrivoraAppDelegate::hideCaptureOverlays() { workspace_->hideCaptureOverlays(); }
void BrivoraAppDelegate::hideControlBarAndBadge() { workspace_->hideControlBarAndBadge(); }
void BrivoraAppDelegate::relabelOverlays() { workspace_->relabelOverlays(); }
void BrivoraAppDelegate::rebuildPresentationCanvases() { workspace_->rebuildPresentationCanvases(); }
