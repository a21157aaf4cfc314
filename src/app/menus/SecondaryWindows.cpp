/*
 * Creates each titled window lazily from its spec, loading its QML root view with a shared bridge
 * as `vm`, then sizing, titling, centring and registering it, and keeps it in a map for later
 * show, hide and toggle requests. Queued connections on the startup gate show or hide the
 * permission guide and hide the terms window once the consent modal flag drops. While the
 * workspace is locked, the scheduler, live setup and mixer requests turn into a request for the
 * permission guide.
 */
#include "app/menus/SecondaryWindows.h"

#include "app/menus/SecondaryWindow.h"
#include "model/AppViewModel.h"
#include "model/library/LibraryModel.h"
#include "model/services/LegalConsentStore.h"
#include "model/startup/StartupGateModel.h"
#include "platform/display/OwnWindowRegistry.h"
#include "ui/UiModule.h"
#include "ui/ViewModelBridge.h"
#include "ui/library/LibraryWindowState.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QScreen>
#include <QtMath>
#include <QtDebug>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString modulePath = u":/Brivora/Ui/"_s;
const QColor darkBackground(0x1e, 0x1e, 0x20);

// CustomizeWindowHint makes the title bar show only the buttons added here, so a window without
// the close hint gets no close button.
Qt::WindowFlags titleBarFlags(const SecondaryWindowSpec& spec, bool closable) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (closable) flags |= Qt::WindowCloseButtonHint;
  if (spec.miniaturizable) flags |= Qt::WindowMinimizeButtonHint;
  if (spec.resizable) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

// The window's table size, each fitted side grown to the view's implicit size.
QSize fittedSize(const SecondaryWindowSpec& spec, const QQuickItem& view) {
  // Example: the permission guide is 640×0 with a fitted height; an implicit height of 412.3
  // rounds up to 413, giving 640×413, while an unfitted side keeps its table value.
  QSize size = spec.contentSize;
  if (spec.fitsContentWidth) size.setWidth(std::max(size.width(), qCeil(view.implicitWidth())));
  if (spec.fitsContentHeight) size.setHeight(std::max(size.height(), qCeil(view.implicitHeight())));
  return size;
}

void applySize(QQuickView& window, const SecondaryWindowSpec& spec) {
  const QSize size = fittedSize(spec, *window.rootObject());
  // A resizable window gets no limits, so the user can still drag it to another size.
  if (spec.resizable) {
    window.resize(size);
    return;
  }
  // The limits are widened first: a window manager keeps a window within
  // the limits it knows, whichever way the size changes.
  window.setMinimumSize(size.boundedTo(window.minimumSize()));
  window.setMaximumSize(size.expandedTo(window.maximumSize()));
  window.resize(size);
  // Pinning minimum and maximum to the same size holds a fixed window at exactly its fitted size.
  window.setMinimumSize(size);
  window.setMaximumSize(size);
}

void centreOnScreen(QWindow& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the window is centred in a fixed 1440×900 area.
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900);
  window.setPosition(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

}  // namespace

SecondaryWindows::SecondaryWindows(AppViewModel& model, std::function<void()> quit, WorkspacePanelHooks panels,
                                   LibraryJobs library, QObject* parent)
    : QObject(parent),
      model_(model),
      panels_(std::move(panels)),
      library_(std::move(library)),
      bridge_(std::make_unique<ViewModelBridge>(model, std::move(quit))) {
  // Runs before any window can load a view.
  initializeUiModule();
  // Like every subscription of the shell, these run on a later turn than
  // the change.
  connect(
      &model_.startupGate(), &StartupGateModel::showPermissionGuideChanged, this,
      [this] { setPermissionWindowVisible(model_.startupGate().showPermissionGuide()); }, Qt::QueuedConnection);
  connect(
      &model_.startupGate(), &StartupGateModel::showLegalConsentModalChanged, this,
      [this] {
        // Only hiding follows the flag here; the terms window is shown through
        // openLegalTermsWindow.
        if (SecondaryWindow* legal = window(SecondaryWindowKind::legalTerms); legal && !model_.startupGate().showLegalConsentModal())
          legal->hide();
      },
      Qt::QueuedConnection);
}

// The windows go before the engine and the bridge their views use.
SecondaryWindows::~SecondaryWindows() {
  // Each window was created before it was stored, so winId() gives the id it was registered with;
  // the ids leave the registry before the windows are destroyed.
  for (const auto& [kind, window] : windows_) OwnWindowRegistry::shared().remove(static_cast<uint32_t>(window->winId()));
  windows_.clear();
}

SecondaryWindow* SecondaryWindows::window(SecondaryWindowKind kind) const {
  const auto found = windows_.find(kind);
  return found == windows_.end() ? nullptr : found->second.get();
}

void SecondaryWindows::toggleScheduleWindow() {
  if (!model_.startupGate().isWorkspaceUnlocked()) {
    // While locked, the scheduler asks the gate directly for the guide, whereas live setup and the
    // mixer go through the model's openPermissionGuideWindow.
    model_.startupGate().setShowPermissionGuide(true);
    return;
  }
  toggle(SecondaryWindowKind::scheduler);
}

void SecondaryWindows::openSettingsWindow() { open(SecondaryWindowKind::settings); }

void SecondaryWindows::openLiveSetupWindow() {
  if (!model_.startupGate().isWorkspaceUnlocked()) {
    model_.openPermissionGuideWindow();
    return;
  }
  open(SecondaryWindowKind::liveSetup);
}

void SecondaryWindows::openLibraryWindow() {
  // The library is refreshed on every open, even when its window already exists.
  model_.library().refreshMediaLibrary();
  open(SecondaryWindowKind::library);
}

void SecondaryWindows::openLegalTermsWindow() { open(SecondaryWindowKind::legalTerms); }

void SecondaryWindows::toggleAudioMixerWindow() {
  if (!model_.startupGate().isWorkspaceUnlocked()) {
    model_.openPermissionGuideWindow();
    return;
  }
  toggle(SecondaryWindowKind::audioMixer);
}

void SecondaryWindows::openAboutWindow() { open(SecondaryWindowKind::about); }

void SecondaryWindows::setPermissionWindowVisible(bool visible) {
  SecondaryWindow* guide = window(SecondaryWindowKind::permissionGuide);
  if (!visible) {
    if (guide) guide->hide();
    // Hiding the guide brings the workspace back only once it is unlocked; otherwise the panels
    // stay hidden.
    if (model_.startupGate().isWorkspaceUnlocked() && panels_.showWorkspace) panels_.showWorkspace();
    return;
  }
  if (panels_.hideCaptureOverlays) panels_.hideCaptureOverlays();
  // The capture overlays are hidden under the guide in every case; the control bar and badge only
  // while locked.
  if (!model_.startupGate().isWorkspaceUnlocked() && panels_.hideControlBarAndBadge) panels_.hideControlBarAndBadge();
  if ((guide = ensureWindow(SecondaryWindowKind::permissionGuide))) showInFront(*guide);
}

void SecondaryWindows::retitleAfterLanguageChange() {
  // Only existing windows are retitled; a window made later gets its creation title.
  for (const auto& [kind, window] : windows_) window->setTitle(secondaryWindowTitle(kind, true));
}

void SecondaryWindows::open(SecondaryWindowKind kind) {
  if (SecondaryWindow* window = ensureWindow(kind)) showInFront(*window);
}

void SecondaryWindows::toggle(SecondaryWindowKind kind) {
  // A hidden or never-created window is opened; only a visible one is hidden.
  if (SecondaryWindow* existing = window(kind); existing && existing->isVisible()) {
    existing->hide();
    return;
  }
  open(kind);
}

SecondaryWindow* SecondaryWindows::ensureWindow(SecondaryWindowKind kind) {
  if (SecondaryWindow* existing = window(kind)) return existing;
  auto created = createWindow(kind);
  // A failed load is not stored, so the next request tries to create the window again.
  if (!created) return nullptr;
  return (windows_[kind] = std::move(created)).get();
}

std::unique_ptr<SecondaryWindow> SecondaryWindows::createWindow(SecondaryWindowKind kind) {
  const SecondaryWindowSpec& spec = secondaryWindowSpec(kind);
  // The terms can only be closed from the title bar once they were accepted.
  const bool closable =
      kind != SecondaryWindowKind::legalTerms || model_.startupGate().legalConsentStore().hasAcceptedLegalTerms();
  auto window = std::make_unique<SecondaryWindow>(&engine_, closable);
  QVariantMap properties{{u"vm"_s, QVariant::fromValue(bridge_.get())}};
  if (kind == SecondaryWindowKind::library)
    // The library's own state lives as long as its window, closed or not.
    properties.insert(u"library"_s, QVariant::fromValue(new LibraryWindowState(model_, library_, window.get())));
  // Set before setSource so the root view has `vm` (and `library`) from its first creation.
  window->setInitialProperties(properties);
  window->setResizeMode(QQuickView::SizeRootObjectToView);
  window->setSource(QUrl(u"qrc"_s + modulePath + spec.rootView));
  if (window->status() != QQuickView::Ready) {
    qWarning() << "the view" << spec.rootView << "could not be loaded:" << window->errors();
    return nullptr;
  }
  applySize(*window, spec);
  if (spec.fitsContentWidth || spec.fitsContentHeight) {
    // The view's content can change its size (other texts, other rows).
    QQuickItem* view = window->rootObject();
    // spec refers to the static table, so the reference outlives the connections; with the window
    // as context object the connections end with it.
    const auto refit = [window = window.get(), &spec] { applySize(*window, spec); };
    connect(view, &QQuickItem::implicitWidthChanged, window.get(), refit);
    connect(view, &QQuickItem::implicitHeightChanged, window.get(), refit);
  }
  window->setFlags(titleBarFlags(spec, closable));
  window->setTitle(secondaryWindowTitle(kind, false));
  if (spec.dark) window->setColor(darkBackground);
  centreOnScreen(*window);
  // Creates the native window now so winId() has a real id to register.
  window->create();
  OwnWindowRegistry::shared().add(static_cast<uint32_t>(window->winId()));
  if (kind == SecondaryWindowKind::permissionGuide)
    // Closing the guide from its title bar must end the guide, or the
    // capture overlays it hid would stay hidden.
    connect(window.get(), &SecondaryWindow::closedByUser, this, [this] { model_.startupGate().setShowPermissionGuide(false); });
  return window;
}

void SecondaryWindows::showInFront(SecondaryWindow& window) {
  // raise and requestActivate bring an already visible window in front and give it focus.
  window.show();
  window.raise();
  window.requestActivate();
}
