/*
 * Owns the status badge and quick-preview panels, created lazily as FloatingPanels from the shared
 * environment. The badge's visibility follows the unlock state, the recording state and the
 * automation arming. The toast shows the latest saved item, described as a QVariantMap for its
 * view. Both panels are placed on the main screen's visible frame through StatusPanelPlacement.
 */
#include "app/panels/StatusPanels.h"

#include "app/panels/FloatingPanel.h"
#include "app/panels/PanelScreens.h"
#include "app/panels/StatusPanelPlacement.h"
#include "core/MainQueue.h"
#include "model/AppViewModel.h"
#include "model/automation/AutomationModel.h"
#include "model/session/SessionModel.h"
#include "model/startup/StartupGateModel.h"

namespace {

// The saved file as the toast's view reads it. Its picture is read from the
// model's item: an image inside a map does not reach QML.
QVariantMap describedItem(const SavedMediaItem& item) {
  // The view reads these keys. A missing durationText becomes a null QVariant rather than an empty
  // string.
  return {{QStringLiteral("id"), item.id.toString()},
          {QStringLiteral("url"), item.url},
          {QStringLiteral("filename"), item.filename()},
          {QStringLiteral("kind"), static_cast<int>(item.kind)},
          {QStringLiteral("durationText"), item.durationText ? QVariant(*item.durationText) : QVariant()}};
}

}  // namespace

// The environment struct holds only references, so copying it shares the engine, the stack and the
// screens.
StatusPanels::StatusPanels(AppViewModel& model, PanelEnvironment environment, Sources sources,
                           std::function<void(RecordingState)> updateTrayBadge, QObject* parent)
    : QObject(parent),
      model_(model),
      environment_(environment),
      sources_(std::move(sources)),
      updateTrayBadge_(std::move(updateTrayBadge)) {}

StatusPanels::~StatusPanels() = default;

void StatusPanels::createStatusBadge() {
  // The 380×44 frame only lasts until repositionStatusBadge below replaces it.
  badge_ = std::make_unique<FloatingPanel>(environment_.engine, environment_.compositing, environment_.stack,
                                              QRectF(0, 0, 380, 44), true);
  badge_->setContent(sources_.statusBadge, {{QStringLiteral("vm"), QVariant::fromValue<QObject*>(&model_)}});
  badge_->setIgnoresMouseEvents(true);
  // The badge is placed but not shown; updateTopRightBadgeVisibility decides when it shows.
  repositionStatusBadge();
}

void StatusPanels::repositionStatusBadge() {
  // Does nothing until the badge exists and its content has a root object.
  if (!badge_ || !badge_->rootObject()) return;
  badge_->setFrame(StatusPanelPlacement::statusBadgeFrame(badge_->fittingSize(),
                                                          PanelScreens::mainVisibleFrame(environment_.screens)));
}

void StatusPanels::updateTopRightBadgeVisibility() {
  if (!badge_) return;
  // While locked, the badge hides whatever the recording state, and the tray is not updated.
  if (!model_.startupGate().isWorkspaceUnlocked()) {
    badge_->orderOut();
    return;
  }
  const RecordingState state = model_.session().recordingState();
  const bool busy = state == RecordingState::recording || state == RecordingState::paused;
  // Any one of the three conditions is enough to show the badge: recording or paused, a schedule
  // armed, or AI sound auto armed.
  if (busy || model_.automation().isScheduleArmed() || model_.automation().isAISoundAutoArmed()) {
    // Shown at once where it was; its new size and place follow a turn later.
    MainQueue::post(this, [this] { repositionStatusBadge(); });
    badge_->orderFrontRegardless();
  } else {
    badge_->orderOut();
  }
  // Reached only while unlocked with a badge present, whether the badge was shown or hidden.
  if (updateTrayBadge_) updateTrayBadge_(state);
}

void StatusPanels::presentOrHideQuickPreview(const std::optional<SavedMediaItem>& item) {
  // With no item or a locked workspace, an existing toast hides and none is created.
  if (!item || !model_.startupGate().isWorkspaceUnlocked()) {
    if (quickPreview_) quickPreview_->orderOut();
    return;
  }
  const QVariantMap properties{{QStringLiteral("vm"), QVariant::fromValue<QObject*>(&model_)},
                               {QStringLiteral("item"), describedItem(*item)}};
  if (!quickPreview_) {
    // Created once and reused; each new item replaces the content.
    quickPreview_ = std::make_unique<FloatingPanel>(environment_.engine, environment_.compositing,
                                                       environment_.stack, QRectF(0, 0, 264, 210), true);
  }
  quickPreview_->setContent(sources_.quickPreview, properties);
  // The frame is computed after setContent, from the panel's fitting size at that point.
  quickPreview_->setFrame(StatusPanelPlacement::quickPreviewFrame(quickPreview_->fittingSize(),
                                                                  PanelScreens::mainVisibleFrame(environment_.screens)));
  quickPreview_->orderFrontRegardless();
}
