/*
 * Keeps one overlay surface per screen and one set of area grab handles in step with the model.
 * setupOverlayWindowsForAllScreens drops the old surfaces, builds a fresh entry per screen whose
 * view state is read from the capture target and session, routes each surface's pointer callbacks
 * back into the target model, and creates the grab handles only once. After that, the two feed
 * methods patch each entry's cached state and pushStates sends it to every surface.
 * syncOverlayInteractivity applies the overlay rule to visibility, mouse handling and level, and
 * keepBelowPanels restacks them after the panel stack has raised them. Callbacks hold a QPointer,
 * so they do nothing once this object is gone.
 */
#include "app/panels/CaptureOverlays.h"

#include "app/panels/PanelStack.h"
#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/session/SessionModel.h"
#include "model/startup/StartupGateModel.h"
#include "overlay/area/AreaGrabHandlesController.h"

#include <QPointer>

namespace {

// Paused counts as busy for the view's isRecording flag; isPaused is set on its own, so a paused
// session sets both flags.
bool isBusy(RecordingState state) { return state == RecordingState::recording || state == RecordingState::paused; }

// "Display n" of the screen at `index`, in the current language.
QString displayBadge(size_t index) {
  // The badge number is 1-based: the screen at index 0 gets number 1.
  const QString number = QString::number(index + 1);
  return ::tr(QStringLiteral("모니터 ") + number, QStringLiteral("Display ") + number);
}

}  // namespace

CaptureOverlays::CaptureOverlays(AppViewModel& model, ScreenList& screens, PanelStack& stack,
                                 SurfaceFactory makeSurface, GrabHandlesFactory makeGrabHandles,
                                 SecondaryWindowKeyProbe secondaryWindowKey, QObject* parent)
    : QObject(parent),
      model_(model),
      screens_(screens),
      stack_(stack),
      makeSurface_(std::move(makeSurface)),
      makeGrabHandles_(std::move(makeGrabHandles)),
      secondaryWindowKey_(std::move(secondaryWindowKey)) {}

// Each window leaves the panel stack before entries_ is destroyed along with its surfaces.
CaptureOverlays::~CaptureOverlays() {
  for (Entry& entry : entries_) stack_.remove(entry.surface->window());
}

// Example: with no chosen display and available displays {5, 7} the result is 5; with no chosen
// display and none available it is 0.
uint32_t CaptureOverlays::activeDisplayID(const AppViewModel& model) {
  const CaptureTargetModel& target = model.captureTarget();
  if (target.selectedDisplayID()) return *target.selectedDisplayID();
  const std::vector<DisplayEntry>& displays = target.availableDisplays();
  return displays.empty() ? 0 : displays.front().id;
}

// Old surfaces are hidden and removed from the stack before clear() destroys them.
void CaptureOverlays::setupOverlayWindowsForAllScreens() {
  for (Entry& entry : entries_) {
    entry.surface->orderOut();
    stack_.remove(entry.surface->window());
  }
  entries_.clear();
  CaptureTargetModel& target = model_.captureTarget();
  // Refreshed first, so activeDisplayID below reads the current display list.
  target.refreshAvailableDisplays();

  const std::vector<ScreenDescription> screens = screens_.screens();
  const RecordingState state = model_.session().recordingState();
  QPointer<CaptureOverlays> weak(this);
  for (size_t index = 0; index < screens.size(); ++index) {
    const ScreenDescription& screen = screens[index];
    // A screen without a display ID takes its 1-based position, e.g. the third screen gets 3.
    Entry entry{screen.displayID.value_or(static_cast<uint32_t>(index + 1)), displayBadge(index), makeSurface_(screen),
                {}};
    CaptureOverlayState& view = entry.state;
    view.screenDisplayID = entry.displayID;
    view.activeFullScreenDisplayID = activeDisplayID(model_);
    // The badge shows only when two or more screens exist; a single screen gets an empty badge.
    view.displayIndexBadge = screens.size() >= 2 ? entry.badge : QString();
    view.selectionScreenRect = target.areaRect();
    view.mode = target.targetMode();
    view.isRecording = isBusy(state);
    view.isPaused = state == RecordingState::paused;
    view.isPickingWindow = target.isPickingWindowActively();
    // Carries the current drag flag, so a rebuild during a drag keeps it in every new view.
    view.isActivelyDraggingArea = isDraggingAreaFrame_;
    view.hoveredWindow = target.hoveredWindow();
    view.selectedWindow = target.selectedWindow();
    view.presetRatioLabel = ratioLabel(target.selectedAreaPreset());

    CaptureOverlaySurface& surface = *entry.surface;
    surface.setViewState(view);
    surface.onWindowHoverPoint = [weak](const QPointF& point) {
      if (weak) weak->model_.captureTarget().updateHoveredWindow(point);
    };
    surface.onWindowClicked = [weak] {
      if (weak) weak->model_.captureTarget().confirmHoveredWindowSelection();
    };
    surface.onCancelWindowPick = [weak] {
      if (weak) weak->model_.captureTarget().cancelWindowPicking();
    };
    // Every new surface starts click-through at the capture overlay level; the real interactivity
    // waits for syncOverlayInteractivity, which this method does not call.
    surface.setIgnoresMouseEvents(true);
    stack_.setLevel(surface.window(), PanelStack::captureOverlayLevel);
    surface.orderFrontRegardless();
    entries_.push_back(std::move(entry));
  }
  // The grab handles outlive rebuilds: they are made on the first setup only.
  if (!grabHandles_) createGrabHandles();
}

void CaptureOverlays::createGrabHandles() {
  grabHandles_ = makeGrabHandles_();
  QPointer<CaptureOverlays> weak(this);
  grabHandles_->onAreaRectChanged = [weak](const QRectF& rect) {
    if (!weak) return;
    // A dragged area is always free-form: the preset goes first.
    CaptureTargetModel& target = weak->model_.captureTarget();
    target.setSelectedAreaPreset(AreaPreset::free);
    target.setAreaRect(rect);
  };
  grabHandles_->onDraggingStateChanged = [weak](bool dragging) {
    if (weak) weak->draggingChanged(dragging);
  };
  // Raised strips end up above the panels, so the whole stack is put back in order.
  grabHandles_->onStripsRaised = [weak] {
    if (weak) weak->stack_.restack();
  };
}

// Stores the flag for the overlay rule and updates only the views; it does not apply the rule
// itself.
void CaptureOverlays::draggingChanged(bool dragging) {
  isDraggingAreaFrame_ = dragging;
  for (Entry& entry : entries_) entry.state.isActivelyDraggingArea = dragging;
  pushStates();
}

void CaptureOverlays::pushStates() {
  for (Entry& entry : entries_) entry.surface->setViewState(entry.state);
}

void CaptureOverlays::syncOverlayInteractivity() {
  // With no overlays the rule is skipped entirely, grab handles included.
  if (entries_.empty()) return;
  const CaptureTargetModel& target = model_.captureTarget();
  const StartupGateModel& gate = model_.startupGate();
  const OverlayRuleOutcome rule = overlayInteractivity({gate.isWorkspaceUnlocked(), gate.showPermissionGuide(),
                                                        model_.session().recordingState(), target.targetMode(),
                                                        target.isPickingWindowActively(),
                                                        secondaryWindowKey_ && secondaryWindowKey_(),
                                                        isDraggingAreaFrame_});
  // Read by keepBelowPanels: overlays that are hidden or at the normal level are not restacked.
  overlaysFloat_ = rule.overlaysShown && rule.level > PanelStack::normalLevel;
  for (Entry& entry : entries_) {
    CaptureOverlaySurface& surface = *entry.surface;
    // Hidden overlays are also made click-through, so they take no clicks if shown again before
    // the next rule pass.
    if (!rule.overlaysShown) {
      surface.setIgnoresMouseEvents(true);
      surface.orderOut();
      continue;
    }
    surface.orderFrontRegardless();
    surface.setPickingWindowMode(rule.picking);
    surface.setIgnoresMouseEvents(rule.ignoresMouse);
    stack_.setLevel(surface.window(), rule.level);
  }
  // The handles are updated even when the overlays are hidden; the rule's handlesVisible decides
  // whether they show.
  if (grabHandles_) {
    grabHandles_->update(target.areaRect(), rule.handlesVisible, rule.handlesDropBehindNormalWindows,
                         rule.handlesDragging);
  }
}

void CaptureOverlays::keepBelowPanels() {
  // The lowest top-level window whose level is above floatingPanelLevel - 1; with none there is
  // nothing to stay below and nothing moves.
  const auto lowest = stack_.lowestTopLevelAbove(PanelStack::floatingPanelLevel - 1);
  if (!lowest) return;
  if (overlaysFloat_) {
    for (Entry& entry : entries_) entry.surface->stackBelow(*lowest);
  }
  // The strips are placed after the overlays, each right below the same window, so they land
  // between the overlays and that window.
  if (grabHandles_) grabHandles_->stackRaisedStripsBelow(*lowest);
}

void CaptureOverlays::orderFrontRegardless() {
  for (Entry& entry : entries_) entry.surface->orderFrontRegardless();
}

// Made click-through before hiding, so nothing catches the mouse while the rule has them out.
void CaptureOverlays::orderOut() {
  for (Entry& entry : entries_) {
    entry.surface->setIgnoresMouseEvents(true);
    entry.surface->orderOut();
  }
}

void CaptureOverlays::relabelOverlays() {
  // Numbering depends on the current count of overlays, not on the count when they were built.
  const bool numbered = entries_.size() >= 2;
  for (size_t index = 0; index < entries_.size(); ++index) {
    Entry& entry = entries_[index];
    // The entry keeps the badge of its creation; the view shows the new one.
    entry.state.displayIndexBadge = numbered ? displayBadge(index) : QString();
    entry.state.presetRatioLabel = ratioLabel(model_.captureTarget().selectedAreaPreset());
  }
  pushStates();
}

void CaptureOverlays::applyStateFeed(CaptureTargetMode mode, const QRectF& areaRect, RecordingState state,
                                     bool picking) {
  // Feeds that arrive before the first setup are dropped, and the rule is not run.
  if (entries_.empty()) return;
  for (Entry& entry : entries_) {
    entry.state.mode = mode;
    entry.state.selectionScreenRect = areaRect;
    entry.state.isRecording = isBusy(state);
    entry.state.isPaused = state == RecordingState::paused;
    entry.state.isPickingWindow = picking;
  }
  pushStates();
  // Run after the views are updated; the rule reads the mode, state and picking flag from the
  // model itself, not from these arguments.
  syncOverlayInteractivity();
  // The first overlay takes the keyboard, so Escape cancels the picking.
  if (picking) entries_.front().surface->makeKeyAndOrderFront();
}

void CaptureOverlays::applyWindowFeed(const std::optional<WindowCandidate>& hovered,
                                      const std::optional<WindowCandidate>& selected, AreaPreset preset,
                                      uint32_t activeDisplayID) {
  // Only the views change here; the overlay rule does not depend on these values and is not run.
  for (Entry& entry : entries_) {
    entry.state.hoveredWindow = hovered;
    entry.state.selectedWindow = selected;
    entry.state.presetRatioLabel = ratioLabel(preset);
    entry.state.activeFullScreenDisplayID = activeDisplayID;
  }
  pushStates();
}
