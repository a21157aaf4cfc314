/*
 * Keeps the overlays, control bar, status panels and shell handlers in step with the model. Each
 * subscription runs its snapshot when a signal fires, reading the values it needs at that moment.
 * It then posts the closure the snapshot returns to the main queue through deliverLater, so the
 * handling runs on a later turn with those values. Each subscription also delivers once at binding
 * time. handleUnlock creates the panels lazily and is reached through the unlock subscription.
 */
#include "app/panels/ModelBindings.h"

#include "app/panels/CaptureOverlays.h"
#include "app/panels/ControlBarHost.h"
#include "app/panels/FloatingPanel.h"
#include "app/panels/StatusPanels.h"
#include "core/MainQueue.h"
#include "model/AppViewModel.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/audio/AudioInputsModel.h"
#include "model/automation/AutomationModel.h"
#include "model/live/LiveModel.h"
#include "model/session/SessionModel.h"
#include "model/shortcuts/ShortcutManager.h"
#include "model/startup/StartupGateModel.h"

namespace {

// Only recording and paused count as busy; every other state, idle included, counts as not busy.
bool isBusy(RecordingState state) { return state == RecordingState::recording || state == RecordingState::paused; }

// Handlers left empty in Handlers are skipped, so a shell that does not set one gets no action for
// it.
void call(const std::function<void()>& handler) {
  if (handler) handler();
}

}  // namespace

// The four collaborators are held by reference and used from posted closures, so each must outlive
// this object.
ModelBindings::ModelBindings(AppViewModel& model, ControlBarHost& controlBar, StatusPanels& statusPanels,
                             CaptureOverlays& overlays, Handlers handlers, QObject* parent)
    : QObject(parent),
      model_(model),
      controlBar_(controlBar),
      statusPanels_(statusPanels),
      overlays_(overlays),
      handlers_(std::move(handlers)) {}

// The snapshot runs now, at signal time, and only its result is posted. Values read inside the
// snapshot are those at the change; values read inside the returned closure are those at delivery.
void ModelBindings::deliverLater(const std::function<std::function<void()>()>& snapshot) {
  MainQueue::post(this, snapshot());
}

// Each group delivers its initial state as it binds, so the first posted updates run in this
// order. Calling this twice would connect every signal a second time.
void ModelBindings::bindReactiveState() {
  bindOverlaySubscriptions();
  bindPanelSubscriptions();
  bindWindowSubscriptions();
}

void ModelBindings::bindOverlaySubscriptions() {
  subscribe(model_.startupGate(), {&StartupGateModel::isWorkspaceUnlockedChanged}, [this] {
    const bool unlocked = model_.startupGate().isWorkspaceUnlocked();
    return [this, unlocked] {
      // handleUnlock checks the flag again at delivery, so a workspace locked again before this
      // turn does nothing.
      if (unlocked) handleUnlock();
    };
  });
  CaptureTargetModel& target = model_.captureTarget();
  // The overlay state feed depends on both the capture target and the session's recording state,
  // so it uses the two-sender form.
  subscribe(target,
            {&CaptureTargetModel::targetModeChanged, &CaptureTargetModel::areaRectChanged,
             &CaptureTargetModel::isPickingWindowActivelyChanged},
            model_.session(), {&SessionModel::recordingStateChanged}, [this, &target] {
              const CaptureTargetMode mode = target.targetMode();
              const QRectF area = target.areaRect();
              const RecordingState state = model_.session().recordingState();
              const bool picking = target.isPickingWindowActively();
              // The by-value capture copies mode, area, state and picking, so the overlays get the
              // values as they were at the change.
              return [=, this] { overlays_.applyStateFeed(mode, area, state, picking); };
            });
  subscribe(target, {&CaptureTargetModel::hoveredWindowChanged, &CaptureTargetModel::selectedWindowChanged,
                     &CaptureTargetModel::selectedAreaPresetChanged, &CaptureTargetModel::selectedDisplayIDChanged},
            [this, &target] {
              const std::optional<WindowCandidate> hovered = target.hoveredWindow();
              const std::optional<WindowCandidate> selected = target.selectedWindow();
              const AreaPreset preset = target.selectedAreaPreset();
              // The display is resolved through CaptureOverlays at snapshot time, together with
              // the window and preset values.
              const uint32_t display = CaptureOverlays::activeDisplayID(model_);
              return [=, this] { overlays_.applyWindowFeed(hovered, selected, preset, display); };
            });
}

void ModelBindings::bindPanelSubscriptions() {
  subscribe(model_.session(), {&SessionModel::recordingStateChanged, &SessionModel::statusToastMessageChanged,
                              &SessionModel::blackScreenWarningChanged, &SessionModel::activeDrawerChanged},
            [this] {
              // Only the recording state is captured. The toast, warning and drawer signals cause
              // the same resize and badge refresh.
              const RecordingState state = model_.session().recordingState();
              return [this, state] {
                controlBar_.resizeControlBarToFit();
                if (handlers_.updateTrayBadge) handlers_.updateTrayBadge(state);
                statusPanels_.updateTopRightBadgeVisibility();
              };
            });
  subscribe(model_.live(), {&LiveModel::isLiveStreamingChanged, &LiveModel::isPrivacyShieldActiveChanged,
                            &LiveModel::liveSignalQualityChanged, &LiveModel::isWebcamPIPEnabledChanged},
            [this] {
              // Nothing is read in the snapshot; the resize and badge refresh read current state
              // when they run.
              return [this] {
                controlBar_.resizeControlBarToFit();
                statusPanels_.updateTopRightBadgeVisibility();
              };
            });
  subscribe(model_.audio(), {&AudioInputsModel::isMicEnabledChanged}, model_.captureTarget(),
            {&CaptureTargetModel::targetModeChanged, &CaptureTargetModel::selectedWindowChanged},
            [this] { return [this] { controlBar_.resizeControlBarToFit(); }; });
  subscribe(model_.automation(),
            {&AutomationModel::isScheduleArmedChanged, &AutomationModel::nextScheduleStatusTextChanged,
             &AutomationModel::isAISoundAutoArmedChanged, &AutomationModel::aiSilentSecondsChanged},
            [this] { return [this] { statusPanels_.updateTopRightBadgeVisibility(); }; });
  // Uses a plain connect instead of subscribe, with its own posting, because there is no value to
  // snapshot.
  connect(&model_.shortcutManager(), &ShortcutManager::bindingsChanged, this,
          [this] { MainQueue::post(this, [this] { call(handlers_.refreshMenuShortcutTitles); }); });
  // Matches subscribe's immediate delivery, so the menu titles are set once at binding time.
  MainQueue::post(this, [this] { call(handlers_.refreshMenuShortcutTitles); });
  subscribe(model_.session(), {&SessionModel::isRecordingBarCollapsedChanged}, [this] {
    return [this] {
      controlBar_.resizeControlBarToFit();
      // The badge follows one turn later, when it shows.
      MainQueue::post(this, [this] {
        const FloatingPanel* badge = statusPanels_.statusBadgePanel();
        if (badge && badge->isVisible()) statusPanels_.repositionStatusBadge();
      });
    };
  });
  subscribe(model_.session(), {&SessionModel::elapsedSecondsChanged}, [this] {
    return [this] {
      // The state is read at delivery, not at the tick, so a tick posted just before recording
      // ends does not update the title.
      if (isBusy(model_.session().recordingState())) call(handlers_.updateElapsedTitle);
    };
  });
  subscribe(model_.session(), {&SessionModel::latestSavedItemChanged}, [this] {
    // The item is copied at the change. An empty optional hides the toast.
    const std::optional<SavedMediaItem> item = model_.session().latestSavedItem();
    return [this, item] { statusPanels_.presentOrHideQuickPreview(item); };
  });
}

void ModelBindings::bindWindowSubscriptions() {
  subscribe(model_.startupGate(), {&StartupGateModel::showPermissionGuideChanged}, [this] {
    const bool shown = model_.startupGate().showPermissionGuide();
    return [this, shown] {
      if (handlers_.setPermissionWindowVisible) handlers_.setPermissionWindowVisible(shown);
    };
  });
  subscribe(model_.startupGate(), {&StartupGateModel::showLegalConsentModalChanged}, [this] {
    const bool shown = model_.startupGate().showLegalConsentModal();
    return [this, shown] {
      // Only a change to hidden acts, by closing the terms window; a shown modal is not opened
      // here.
      if (!shown) call(handlers_.closeTermsWindow);
    };
  });
}

void ModelBindings::handleUnlock() {
  // Every creation step below is skipped if it is already done, so repeated unlock deliveries
  // create each panel once.
  if (!model_.startupGate().isWorkspaceUnlocked()) return;
  if (overlays_.isEmpty()) overlays_.setupOverlayWindowsForAllScreens();
  if (!controlBar_.exists()) controlBar_.setupControlBarPanel();
  if (!statusPanels_.hasStatusBadge()) statusPanels_.createStatusBadge();
  overlays_.orderFrontRegardless();
  controlBar_.orderFrontRegardless();
  // Interactivity and badge visibility are applied only after every panel exists and has been
  // ordered front.
  overlays_.syncOverlayInteractivity();
  statusPanels_.updateTopRightBadgeVisibility();
}
