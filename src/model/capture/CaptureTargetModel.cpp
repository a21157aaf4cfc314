/*
 * Holds the capture target and changes it in response to user actions. selectMode and
 * beginWindowPicking set the mode. While picking, updateHoveredWindow tracks the window under the
 * pointer, and confirmHoveredWindowSelection turns that hover into the selected window, while
 * cancelWindowPicking drops it. refreshAvailableDisplays rebuilds the display list and keeps the
 * selected display only while it is still listed, and followSelectedWindow replaces the selected
 * window with its moved frame. While isBusy returns true, mode changes and the start of picking
 * are refused.
 */
#include "model/capture/CaptureTargetModel.h"

#include "core/Localization.h"
#include "model/MasterClockRules.h"
#include "model/ModelDefaults.h"
#include "model/capture/WindowUnderPointer.h"
#include "overlay/area/AreaGrabHandlesController.h"
#include "platform/display/OwnWindowRegistry.h"
#include "platform/display/PointerLocation.h"
#include "platform/display/ScreenCapture.h"
#include "platform/display/ScreenList.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double noticeSeconds = 3.4;

// Prefers the screen flagged as main, else the first listed screen. With no screens the area
// default receives nullopt.
std::optional<QRectF> mainScreenVisibleFrame(ScreenList& screens) {
  const auto all = screens.screens();
  for (const auto& screen : all) {
    if (screen.isMain) return screen.visibleFrame;
  }
  if (!all.empty()) return all.front().visibleFrame;
  return std::nullopt;
}

// The full frames and main flags of all screens, in the form that the clamp of area bounds takes.
std::vector<AreaGrabHandlesController::Screen> screenFrames(ScreenList& screens) {
  std::vector<AreaGrabHandlesController::Screen> frames;
  for (const ScreenDescription& screen : screens.screens()) frames.push_back({screen.frame, screen.isMain});
  return frames;
}

}  // namespace

CaptureTargetModel::CaptureTargetModel(ScreenList& screens, ScreenCaptureService& screenCapture,
                                       PointerLocation& pointer, std::function<bool()> isBusy, QObject* parent)
    : QObject(parent),
      screens_(screens),
      screenCapture_(screenCapture),
      pointer_(pointer),
      isBusy_(std::move(isBusy)),
      areaRect_(ModelDefaults::captureArea(mainScreenVisibleFrame(screens))) {
  // Runs in the constructor, so the display list and the selected display are set before anything
  // reads them.
  refreshAvailableDisplays();
}

std::optional<uint32_t> CaptureTargetModel::selectedWindowID() const {
  if (!selectedWindow_) return std::nullopt;
  return selectedWindow_->windowID;
}

void CaptureTargetModel::selectMode(CaptureTargetMode mode) {
  // A busy model ignores the call entirely, leaving the mode, the hover and the picking state as
  // they were.
  if (isBusy_()) return;
  setTargetMode(mode);
  if (mode == CaptureTargetMode::window) {
    beginWindowPicking();
    return;
  }
  // Leaving window mode ends any picking and clears the hover. The selected window is kept for a
  // later return to window mode.
  setIsPickingWindowActively(false);
  setHoveredWindow(std::nullopt);
  emit targetChosen(mode, std::nullopt);
  if (mode == CaptureTargetMode::fullScreen)
    emit notice(::tr(u"전체화면 녹화 모드입니다."_s, u"Full-screen recording mode."_s), noticeSeconds);
}

void CaptureTargetModel::beginWindowPicking() {
  if (isBusy_()) return;
  setTargetMode(CaptureTargetMode::window);
  setIsPickingWindowActively(true);
  // Without an answer the hover starts with the first mouse move instead.
  if (const auto pointer = pointer_.currentLocation()) updateHoveredWindow(*pointer);
  emit notice(::tr(u"녹화할 창 위에 마우스를 올리고 클릭하세요 (ESC 취소)"_s,
                   u"Hover over the window to record and click it (ESC to cancel)"_s),
              noticeSeconds);
}

void CaptureTargetModel::updateHoveredWindow(const QPointF& atScreenPoint) {
  if (!isPickingWindowActively_) return;
  QString error;
  // The window list is fetched again on every hover update. When it cannot be fetched, the hover
  // stays as it was and the error text is dropped.
  const std::optional<ShareableContent> content = screenCapture_.shareableContent(error);
  if (!content) return;
  const std::optional<WindowCandidate> candidate =
      pickableWindowAt(content->windows, atScreenPoint, static_cast<int32_t>(QCoreApplication::applicationPid()),
                       OwnWindowRegistry::shared().windows());
  // Moving within one window must not republish it.
  if (candidate && hoveredWindow_ == candidate) return;
  // An empty candidate is always published, even over an empty hover, because the equality check
  // above covers only a found candidate.
  setHoveredWindow(candidate);
}

void CaptureTargetModel::confirmHoveredWindowSelection() {
  if (!isPickingWindowActively_) return;
  // A click with nothing under the pointer leaves picking on and only asks the user to click
  // again.
  if (!hoveredWindow_) {
    emit notice(::tr(u"선택할 창 위에서 다시 클릭해 주세요."_s, u"Click again on the window to select."_s),
                noticeSeconds);
    return;
  }
  // Copied first, because setHoveredWindow below clears the hover that it came from.
  const WindowCandidate picked = *hoveredWindow_;
  setSelectedWindow(picked);
  setIsPickingWindowActively(false);
  setHoveredWindow(std::nullopt);
  emit targetChosen(CaptureTargetMode::window, picked.windowID);
  const QString label = picked.displayLabel();
  emit notice(::tr(u"선택됨: "_s + label + u" (이 창의 사운드와 화면을 추적합니다)"_s,
                   u"Selected: "_s + label + u" (its sound and picture are followed)"_s),
              noticeSeconds);
}

void CaptureTargetModel::cancelWindowPicking() {
  setIsPickingWindowActively(false);
  setHoveredWindow(std::nullopt);
  // Cancelling with no window ever picked falls back to area mode. If a window was picked before,
  // window mode and that window stay.
  if (!selectedWindow_) setTargetMode(CaptureTargetMode::area);
}

void CaptureTargetModel::selectDisplay(uint32_t id) {
  // The id is stored even when it is not in the list; only the notice needs a matching entry.
  setSelectedDisplayID(id);
  const auto entry = std::find_if(availableDisplays_.begin(), availableDisplays_.end(),
                                  [id](const DisplayEntry& display) { return display.id == id; });
  if (entry == availableDisplays_.end()) return;
  emit notice(::tr(u"전체화면 대상 모니터 변경: "_s + entry->name, u"Full Screen target: "_s + entry->name),
              noticeSeconds);
}

QString CaptureTargetModel::currentDisplayShortBadge() const {
  // An unset or unlisted display shows as number 1. Otherwise the badge shows the 1-based position
  // in the list, so the third entry gives 3.
  int position = 0;
  if (selectedDisplayID_) {
    const auto entry =
        std::find_if(availableDisplays_.begin(), availableDisplays_.end(),
                     [id = *selectedDisplayID_](const DisplayEntry& display) { return display.id == id; });
    if (entry != availableDisplays_.end()) position = static_cast<int>(entry - availableDisplays_.begin());
  }
  const QString number = QString::number(position + 1);
  return ::tr(u"모니터 "_s + number, u"Disp "_s + number);
}

void CaptureTargetModel::refreshAvailableDisplays() {
  std::vector<DisplayEntry> displays;
  // n counts every screen, including those without a display id. If the second screen has no id,
  // the third is still named 3.
  int n = 0;
  for (const ScreenDescription& screen : screens_.screens()) {
    ++n;
    if (!screen.displayID) continue;
    const QString number = QString::number(n);
    const QString name = screen.localizedName.isEmpty() ? ::tr(u"모니터 "_s + number, u"Display "_s + number)
                                                        : number + u": "_s + screen.localizedName;
    displays.push_back({*screen.displayID, name, screen.frame});
  }
  setAvailableDisplays(displays);

  const bool stillListed =
      selectedDisplayID_ && std::any_of(displays.begin(), displays.end(), [id = *selectedDisplayID_](const auto& d) {
        return d.id == id;
      });
  // A selection that is still listed is kept. Otherwise the first display is chosen, or none when
  // the list is empty.
  if (stillListed) return;
  setSelectedDisplayID(displays.empty() ? std::nullopt : std::optional<uint32_t>(displays.front().id));
}

void CaptureTargetModel::applyAreaPreset(AreaPreset preset) {
  setSelectedAreaPreset(preset);
  const std::optional<QSizeF> target = targetSize(preset);
  // A preset without a target size only records the preset and leaves the area as it is.
  if (!target) return;

  const QRectF bounds =
      AreaGrabHandlesController::clampedSafeBounds(areaRect_, std::nullopt, screenFrames(screens_));
  // A preset never grows beyond its own size.
  const double scale =
      std::min({bounds.height() / target->height(), bounds.width() / target->width(), 1.0});
  // With bounds of 960×800 and a 1920×1080 target, the scale is min(0.74, 0.5, 1) = 0.5, giving
  // 960×540.
  const double width = std::round(scale * target->width());
  const double height = std::round(scale * target->height());
  const QPointF centre = areaRect_.center();
  // The old centre stays where the new size fits; otherwise the area is
  // pushed inside the screen.
  const double x = std::round(
      std::min(bounds.x() + bounds.width() - width, std::max(bounds.x(), centre.x() - width / 2)));
  // The same clamp applies vertically. A centre y of 100 with a height of 540 and bounds starting
  // at 0 would give -170, so y becomes 0.
  const double y = std::round(
      std::min(bounds.y() + bounds.height() - height, std::max(bounds.y(), centre.y() - height / 2)));
  setAreaRect(QRectF(x, y, width, height));
}

QRectF CaptureTargetModel::activeCaptureFocusRect() const {
  switch (targetMode_) {
    // Full screen uses the selected display's frame, then the main screen's frame, and falls back
    // to the area when neither is found.
    case CaptureTargetMode::fullScreen: {
      if (selectedDisplayID_) {
        for (const auto& display : availableDisplays_) {
          if (display.id == *selectedDisplayID_) return display.frame;
        }
      }
      for (const auto& screen : screens_.screens()) {
        if (screen.isMain) return screen.frame;
      }
      return areaRect_;
    }
    case CaptureTargetMode::window:
      return selectedWindow_ ? selectedWindow_->frame : areaRect_;
    case CaptureTargetMode::area:
      return areaRect_;
  }
  // Reached only when targetMode_ holds a value outside the listed cases.
  return areaRect_;
}

void CaptureTargetModel::followSelectedWindow() {
  // Only window mode with a picked window is followed, and never while picking is active.
  if (!recordsPickedWindow() || isPickingWindowActively_) return;
  QString error;
  const auto content = screenCapture_.shareableContent(error);
  if (!content) return;
  const uint32_t id = selectedWindow_->windowID;
  const auto listed = std::find_if(content->windows.begin(), content->windows.end(),
                                   [id](const WindowInfo& window) { return window.windowID == id; });
  // A selected window that is missing from the current list leaves the selection unchanged.
  if (listed == content->windows.end()) return;
  const auto moved = MasterClockRules::followedWindow(*selectedWindow_, *listed);
  // An empty result from followedWindow leaves the selection as it is and emits no move.
  if (!moved) return;
  setSelectedWindow(moved);
  emit selectedWindowMoved(moved->frame);
}
