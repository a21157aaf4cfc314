#include "app/panels/ModelBindings.h"

#include "app/panels/CaptureOverlays.h"
#include "app/panels/ControlBarHost.h"
#include "app/panels/FloatingPanel.h"
#include "app/panels/StatusPanels.h"
#include "core/MainQueue.h"
#include "model/AppViewModel.h"
#include "model/live/LiveModel.h"
#include "model/shortcuts/ShortcutManager.h"
#include "model/startup/StartupGateModel.h"

namespace {

bool isBusy(RecordingState state) { return state == RecordingState::recording || state == RecordingState::paused; }

void call(const std::function<void()>& handler) {
  if (handler) handler();
}

}  // namespace

ModelBindings::ModelBindings(AppViewModel& model, ControlBarHost& controlBar, StatusPanels& statusPanels,
                             CaptureOverlays& overlays, Handlers handlers, QObject* parent)
    : QObject(parent),
      model_(model),
      controlBar_(controlBar),
      statusPanels_(statusPanels),
      overlays_(overlays),
      handlers_(std::move(handlers)) {}

void ModelBindings::deliverLater(const std::function<std::function<void()>()>& snapshot) {
  MainQueue::post(this, snapshot());
}

void ModelBindings::bindReactiveState() {
  bindOverlaySubscriptions();
  bindPanelSubscriptions();
  bindWindowSubscriptions();
}

void ModelBindings::bindOverlaySubscriptions() {
  subscribe(model_.startupGate(), {&StartupGateModel::isWorkspaceUnlockedChanged}, [this] {
    const bool unlocked = model_.startupGate().isWorkspaceUnlocked();
    return [this, unlocked] {
      if (unlocked) handleUnlock();
    };
  });
  subscribe(model_, {&AppViewModel::targetModeChanged, &AppViewModel::areaRectChanged,
                     &AppViewModel::recordingStateChanged, &AppViewModel::isPickingWindowActivelyChanged},
            [this] {
              const CaptureTargetMode mode = model_.targetMode();
              const QRectF area = model_.areaRect();
              const RecordingState state = model_.recordingState();
              const bool picking = model_.isPickingWindowActively();
              return [=, this] { overlays_.applyStateFeed(mode, area, state, picking); };
            });
  subscribe(model_, {&AppViewModel::hoveredWindowChanged, &AppViewModel::selectedWindowChanged,
                     &AppViewModel::selectedAreaPresetChanged, &AppViewModel::selectedDisplayIDChanged},
            [this] {
              const std::optional<WindowCandidate> hovered = model_.hoveredWindow();
              const std::optional<WindowCandidate> selected = model_.selectedWindow();
              const AreaPreset preset = model_.selectedAreaPreset();
              const uint32_t display = CaptureOverlays::activeDisplayID(model_);
              return [=, this] { overlays_.applyWindowFeed(hovered, selected, preset, display); };
            });
}

void ModelBindings::bindPanelSubscriptions() {
  subscribe(model_, {&AppViewModel::recordingStateChanged, &AppViewModel::statusToastMessageChanged,
                     &AppViewModel::blackScreenWarningChanged, &AppViewModel::activeDrawerChanged},
            [this] {
              const RecordingState state = model_.recordingState();
              return [this, state] {
                controlBar_.resizeControlBarToFit();
                if (handlers_.updateTrayBadge) handlers_.updateTrayBadge(state);
                statusPanels_.updateTopRightBadgeVisibility();
              };
            });
  subscribe(model_.live(), {&LiveModel::isLiveStreamingChanged, &LiveModel::isPrivacyShieldActiveChanged,
                            &LiveModel::liveSignalQualityChanged, &LiveModel::isWebcamPIPEnabledChanged},
            [this] {
              return [this] {
                controlBar_.resizeControlBarToFit();
                statusPanels_.updateTopRightBadgeVisibility();
              };
            });
  subscribe(model_, {&AppViewModel::isMicEnabledChanged, &AppViewModel::targetModeChanged,
                     &AppViewModel::selectedWindowChanged},
            [this] { return [this] { controlBar_.resizeControlBarToFit(); }; });
  subscribe(model_, {&AppViewModel::isScheduleArmedChanged, &AppViewModel::nextScheduleStatusTextChanged,
                     &AppViewModel::isAISoundAutoArmedChanged, &AppViewModel::aiSilentSecondsChanged},
            [this] { return [this] { statusPanels_.updateTopRightBadgeVisibility(); }; });
  connect(&model_.shortcutManager(), &ShortcutManager::bindingsChanged, this,
          [this] { MainQueue::post(this, [this] { call(handlers_.refreshMenuShortcutTitles); }); });
  MainQueue::post(this, [this] { call(handlers_.refreshMenuShortcutTitles); });
  subscribe(model_, {&AppViewModel::isRecordingBarCollapsedChanged}, [this] {
    return [this] {
      controlBar_.resizeControlBarToFit();
      // The badge follows one turn later, when it shows.
      MainQueue::post(this, [this] {
        const FloatingPanel* badge = statusPanels_.statusBadgePanel();
        if (badge && badge->isVisible()) statusPanels_.repositionStatusBadge();
      });
    };
  });
  subscribe(model_, {&AppViewModel::elapsedSecondsChanged}, [this] {
    return [this] {
      if (isBusy(model_.recordingState())) call(handlers_.updateElapsedTitle);
    };
  });
  subscribe(model_, {&AppViewModel::latestSavedItemChanged}, [this] {
    const std::optional<SavedMediaItem> item = model_.latestSavedItem();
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
      if (!shown) call(handlers_.closeTermsWindow);
    };
  });
}

void ModelBindings::handleUnlock() {
  if (!model_.startupGate().isWorkspaceUnlocked()) return;
  if (overlays_.isEmpty()) overlays_.setupOverlayWindowsForAllScreens();
  if (!controlBar_.exists()) controlBar_.setupControlBarPanel();
  if (!statusPanels_.hasStatusBadge()) statusPanels_.createStatusBadge();
  overlays_.orderFrontRegardless();
  controlBar_.orderFrontRegardless();
  overlays_.syncOverlayInteractivity();
  statusPanels_.updateTopRightBadgeVisibility();
}
