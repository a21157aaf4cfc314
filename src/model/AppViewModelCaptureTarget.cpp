// What a recording captures: the mode, the display, the area's size preset
// and the interactive picking of a window.
#include "model/AppViewModel.h"

#include "capture/engine/RecordingEngine.h"
#include "core/MainQueue.h"
#include "model/WindowUnderPointer.h"
#include "model/audio/AudioInputsModel.h"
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

// Builds the screen list in the shape that AreaGrabHandlesController::clampedSafeBounds takes, one
// entry per screen in the order ScreenList gives, each keeping its frame and whether it is the
// main screen.
std::vector<AreaGrabHandlesController::Screen> screenFrames(ScreenList& screens) {
  std::vector<AreaGrabHandlesController::Screen> frames;
  for (const ScreenDescription& screen : screens.screens()) frames.push_back({screen.frame, screen.isMain});
  return frames;
}

}  // namespace

// Ignored while a session is busy or recording. Window mode hands over to beginWindowPicking.
// Every other mode ends any picking and hover, resyncs the audio, and restarts the idle
// system-audio monitor with no window ID.
void AppViewModel::selectMode(CaptureTargetMode mode) {
  if (isBusyOrRecording(recordingState_)) return;
  setTargetMode(mode);
  if (mode == CaptureTargetMode::window) {
    beginWindowPicking();
    return;
  }
  setIsPickingWindowActively(false);
  setHoveredWindow(std::nullopt);
  audio_->syncAudioVolumesAndIsolation();
  // Posted, so the monitor restarts on a later turn of the main queue, after this call and its
  // toast have finished.
  MainQueue::post(this, [this, mode] { engine_.startIdleSystemAudioMonitorIfPossible(mode, std::nullopt, true); });
  if (mode == CaptureTargetMode::fullScreen) showToast(::tr(u"전체화면 녹화 모드입니다."_s, u"Full-screen recording mode."_s));
}

// Sets window mode and turns picking on before the hover is looked up, because updateHoveredWindow
// does nothing unless picking is active.
void AppViewModel::beginWindowPicking() {
  if (isBusyOrRecording(recordingState_)) return;
  setTargetMode(CaptureTargetMode::window);
  setIsPickingWindowActively(true);
  // Without an answer the hover starts with the first mouse move instead.
  if (const auto pointer = pointer_.currentLocation()) updateHoveredWindow(*pointer);
  showToast(::tr(u"녹화할 창 위에 마우스를 올리고 클릭하세요 (ESC 취소)"_s,
                 u"Hover over the window to record and click it (ESC to cancel)"_s));
}

// Does nothing outside picking. If the shareable content cannot be read, the error is dropped and
// the current hover stays as it is.
void AppViewModel::updateHoveredWindow(const QPointF& atScreenPoint) {
  if (!isPickingWindowActively_) return;
  QString error;
  const std::optional<ShareableContent> content = screenCapture_.shareableContent(error);
  if (!content) return;
  const std::optional<WindowCandidate> candidate =
      pickableWindowAt(content->windows, atScreenPoint, static_cast<int32_t>(QCoreApplication::applicationPid()),
                       OwnWindowRegistry::shared().windows());
  // Moving within one window must not republish it.
  if (candidate && hoveredWindow_ == candidate) return;
  // An empty candidate is always published, so a pointer that leaves every pickable window clears
  // the hover.
  setHoveredWindow(candidate);
}

void AppViewModel::confirmHoveredWindowSelection() {
  if (!isPickingWindowActively_) return;
  if (!hoveredWindow_) {
    showToast(::tr(u"선택할 창 위에서 다시 클릭해 주세요."_s, u"Click again on the window to select."_s));
    return;
  }
  // Copied first, because setHoveredWindow(std::nullopt) below empties hoveredWindow_.
  const WindowCandidate picked = *hoveredWindow_;
  setSelectedWindow(picked);
  setIsPickingWindowActively(false);
  setHoveredWindow(std::nullopt);
  audio_->syncAudioVolumesAndIsolation();
  const QString label = picked.displayLabel();
  showToast(::tr(u"선택됨: "_s + label + u" (이 창의 사운드와 화면을 추적합니다)"_s,
                 u"Selected: "_s + label + u" (its sound and picture are followed)"_s));
  // Only the ID goes into the posted task, so the task does not depend on the local copy of the
  // picked window.
  const uint32_t windowID = picked.windowID;
  MainQueue::post(this, [this, windowID] {
    engine_.startIdleSystemAudioMonitorIfPossible(CaptureTargetMode::window, windowID, true);
  });
}

// A window chosen earlier keeps window mode after a cancel. Without one, the mode falls back to
// area.
void AppViewModel::cancelWindowPicking() {
  setIsPickingWindowActively(false);
  setHoveredWindow(std::nullopt);
  if (!selectedWindow_) setTargetMode(CaptureTargetMode::area);
}

// The ID is stored even when it is not in availableDisplays_. In that case no toast is shown.
void AppViewModel::selectDisplay(uint32_t id) {
  setSelectedDisplayID(id);
  const auto entry = std::find_if(availableDisplays_.begin(), availableDisplays_.end(),
                                  [id](const DisplayEntry& display) { return display.id == id; });
  if (entry == availableDisplays_.end()) return;
  showToast(::tr(QStringLiteral("전체화면 대상 모니터 변경: ") + entry->name,
                 QStringLiteral("Full Screen target: ") + entry->name));
}

// Gives the 1-based position of the selected display in availableDisplays_. With no selection, or
// an ID that is not listed, it falls back to 1. Example: a selected display at index 2 gives "Disp
// 3".
QString AppViewModel::currentDisplayShortBadge() const {
  int position = 0;
  if (selectedDisplayID_) {
    const auto entry =
        std::find_if(availableDisplays_.begin(), availableDisplays_.end(),
                     [id = *selectedDisplayID_](const DisplayEntry& display) { return display.id == id; });
    if (entry != availableDisplays_.end()) position = static_cast<int>(entry - availableDisplays_.begin());
  }
  const QString number = QString::number(position + 1);
  return ::tr(QStringLiteral("모니터 ") + number, QStringLiteral("Disp ") + number);
}

void AppViewModel::refreshAvailableDisplays() {
  std::vector<DisplayEntry> displays;
  // n counts every screen, including screens skipped for having no display ID, so names follow the
  // screen list. Example: if screen 2 has no ID, the next entry is named "3: …".
  int n = 0;
  for (const ScreenDescription& screen : screens_.screens()) {
    ++n;
    if (!screen.displayID) continue;
    const QString number = QString::number(n);
    const QString name = screen.localizedName.isEmpty()
                             ? ::tr(QStringLiteral("모니터 ") + number, QStringLiteral("Display ") + number)
                             : number + QStringLiteral(": ") + screen.localizedName;
    displays.push_back({*screen.displayID, name, screen.frame});
  }
  setAvailableDisplays(displays);

  const bool stillListed =
      selectedDisplayID_ && std::any_of(displays.begin(), displays.end(), [id = *selectedDisplayID_](const auto& d) {
        return d.id == id;
      });
  // A selection that is still listed is kept. Otherwise the first listed display is selected, or
  // none when the list is empty.
  if (stillListed) return;
  setSelectedDisplayID(displays.empty() ? std::nullopt : std::optional<uint32_t>(displays.front().id));
}

// The preset is stored even when targetSize gives no size. In that case the area itself is left
// unchanged.
void AppViewModel::applyAreaPreset(AreaPreset preset) {
  setSelectedAreaPreset(preset);
  const std::optional<QSizeF> target = targetSize(preset);
  if (!target) return;

  const QRectF bounds =
      AreaGrabHandlesController::clampedSafeBounds(areaRect_, std::nullopt, screenFrames(screens_));
  // A preset never grows beyond its own size.
  const double scale =
      std::min({bounds.height() / target->height(), bounds.width() / target->width(), 1.0});
  const double width = std::round(scale * target->width());
  const double height = std::round(scale * target->height());
  const QPointF centre = areaRect_.center();
  // The old centre stays where the new size fits; otherwise the area is
  // pushed inside the screen.
  const double x = std::round(
      std::min(bounds.x() + bounds.width() - width, std::max(bounds.x(), centre.x() - width / 2)));
  const double y = std::round(
      std::min(bounds.y() + bounds.height() - height, std::max(bounds.y(), centre.y() - height / 2)));
  setAreaRect(QRectF(x, y, width, height));
}
