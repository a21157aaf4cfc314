#include "app/workspace/WorkspacePanels.h"

#include "app/menus/SecondaryWindow.h"
#include "app/menus/SecondaryWindows.h"
#include "app/panels/FloatingPanel.h"
#include "app/panels/OverlayPanelSurface.h"
#include "app/panels/PanelContent.h"
#include "app/wiring/SystemOverlayServices.h"
#include "app/workspace/PaletteSymbols.h"
#include "model/AppViewModel.h"
#include "model/live/LiveModel.h"
#include "overlay/area/AreaGrabHandlesController.h"
#include "overlay/presentation/PresentationOverlayController.h"

using namespace Qt::StringLiterals;

namespace {

// Whether the user works in one of our titled windows: then the capture
// overlays must not cover it.
bool secondaryWindowHasKeyboard(const SecondaryWindows& windows) {
  for (const SecondaryWindowKind kind : allCases(SecondaryWindowKind{})) {
    const SecondaryWindow* window = windows.window(kind);
    if (window && window->isVisible() && window->isActive()) return true;
  }
  return false;
}

}  // namespace

WorkspacePanels::WorkspacePanels(AppViewModel& model, SecondaryWindows& windows, QObject* parent)
    : QObject(parent),
      model_(model),
      stack_(stacking_),
      controlBar_(model, {engine_, compositing_, stack_, screens_}, PanelContent::viewSource(u"ControlBar.qml"_s)),
      // The tray icon follows the recording state by itself.
      statusPanels_(model, {engine_, compositing_, stack_, screens_},
                    {PanelContent::viewSource(u"StatusBadge.qml"_s),
                     PanelContent::viewSource(u"QuickPreviewToast.qml"_s)},
                    {}),
      overlays_(
          model, screens_, stack_,
          [this](const ScreenDescription& screen) {
            return std::make_unique<OverlayPanelSurface>(screen, compositing_);
          },
          [] {
            return std::make_unique<AreaGrabHandlesController>(AreaGrabHandlesController::applicationScreens,
                                                               makeSystemPointerCatchWindow);
          },
          [&windows] { return secondaryWindowHasKeyboard(windows); }),
      // The tray icon and the secondary windows follow the model's badge,
      // shortcut, elapsed-time, guide and consent state themselves.
      bindings_(model, controlBar_, statusPanels_, overlays_, {}) {
  connectPresentationOverlay();
}

// The model's subscriptions and every window go before the stack and the
// engine they use.
WorkspacePanels::~WorkspacePanels() = default;

void WorkspacePanels::bindReactiveState() { bindings_.bindReactiveState(); }

void WorkspacePanels::connectPresentationOverlay() {
  PresentationOverlayController& overlay = model_.presentationOverlay();
  overlay.paletteSymbolSource = paletteSymbolsFromIconTable();
  connect(&overlay, &PresentationOverlayController::paletteWindowCreated, this,
          [this](QWindow* palette) { stack_.setLevel(*palette, drawingPaletteLevel); });
  // The capture overlays, the canvases, the catcher that takes the mouse
  // for drawing and the area's grab strips bypass the window manager, which
  // therefore cannot keep them below the control bar and the badge (and the
  // canvases below the capture overlays): they are put back there after
  // every raise, so that the bar always takes its clicks.
  connect(&overlay, &PresentationOverlayController::drawingWindowsRaised, this, [this] { stack_.restack(); });
  connect(&stack_, &PanelStack::restacked, this, [this] {
    overlays_.keepBelowPanels();
    // Then the drawing windows below the lowest of the overlays and panels.
    if (const auto lowest = stack_.lowestTopLevelAbove(PanelStack::annotationCanvasLevel))
      model_.presentationOverlay().stackDrawingWindowsBelow(*lowest);
  });
  // New canvases: they take their level, and the capture must keep the new
  // windows in the picture instead of the old ones.
  connect(&overlay, &PresentationOverlayController::capturableCanvasWindowIDsChanged, this, [this] {
    for (QWindow* canvas : model_.presentationOverlay().canvasWindows()) {
      stack_.setLevel(*canvas, PanelStack::annotationCanvasLevel);
    }
    model_.live().syncLiveVisualOptions();
  });
}

void WorkspacePanels::bringToFront() {
  overlays_.orderFrontRegardless();
  controlBar_.orderFrontRegardless();
}

void WorkspacePanels::hideControlBarAndBadge() {
  controlBar_.orderOut();
  if (FloatingPanel* badge = statusPanels_.statusBadgePanel()) badge->orderOut();
}

void WorkspacePanels::rebuildPresentationCanvases() { model_.presentationOverlay().rebuildCanvasesForCurrentScreens(); }
