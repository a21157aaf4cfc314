#pragma once

#include "core/CaptureTypes.h"
#include "core/WindowCandidate.h"
#include "model/Publish.h"
#include "model/capture/DisplayEntry.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class PointerLocation;
class ScreenCaptureService;
class ScreenList;

// What a recording captures: the mode, the area and its size preset, the
// window picked under the pointer and followed while it moves, and the
// display of a full-screen recording. Every write notifies, also of an equal
// value. What the user is to be told goes out as `notice`; a newly chosen
// target goes out as `targetChosen`, and a move of the followed window as
// `selectedWindowMoved`, for the sound monitor, the isolation and the
// engine to follow. Main thread only.
class CaptureTargetModel : public QObject {
  Q_OBJECT
  // The screens are fed by the screen list: read-only to the views.
  Q_PROPERTY(CaptureTargetMode targetMode READ targetMode WRITE setTargetMode NOTIFY targetModeChanged)
  Q_PROPERTY(QRectF areaRect READ areaRect WRITE setAreaRect NOTIFY areaRectChanged)
  Q_PROPERTY(AreaPreset selectedAreaPreset READ selectedAreaPreset WRITE setSelectedAreaPreset NOTIFY selectedAreaPresetChanged)
  Q_PROPERTY(std::optional<WindowCandidate> selectedWindow READ selectedWindow WRITE setSelectedWindow NOTIFY selectedWindowChanged)
  Q_PROPERTY(std::optional<WindowCandidate> hoveredWindow READ hoveredWindow WRITE setHoveredWindow NOTIFY hoveredWindowChanged)
  Q_PROPERTY(bool isPickingWindowActively READ isPickingWindowActively WRITE setIsPickingWindowActively NOTIFY isPickingWindowActivelyChanged)
  Q_PROPERTY(std::optional<uint32_t> selectedDisplayID READ selectedDisplayID WRITE setSelectedDisplayID NOTIFY selectedDisplayIDChanged)
  Q_PROPERTY(std::vector<DisplayEntry> availableDisplays READ availableDisplays NOTIFY availableDisplaysChanged)

 public:
  // `isBusy` says whether a recording is under way, which keeps the mode
  // and the picking as they are. The area starts on the main screen and the
  // displays are listed at once.
  CaptureTargetModel(ScreenList& screens, ScreenCaptureService& screenCapture, PointerLocation& pointer,
                     std::function<bool()> isBusy, QObject* parent = nullptr);

  CaptureTargetMode targetMode() const { return targetMode_; }
  void setTargetMode(CaptureTargetMode value) { publish(this, targetMode_, value, &CaptureTargetModel::targetModeChanged); }
  const QRectF& areaRect() const { return areaRect_; }
  void setAreaRect(const QRectF& value) { publish(this, areaRect_, value, &CaptureTargetModel::areaRectChanged); }
  AreaPreset selectedAreaPreset() const { return selectedAreaPreset_; }
  void setSelectedAreaPreset(AreaPreset value) { publish(this, selectedAreaPreset_, value, &CaptureTargetModel::selectedAreaPresetChanged); }
  const std::optional<WindowCandidate>& selectedWindow() const { return selectedWindow_; }
  void setSelectedWindow(const std::optional<WindowCandidate>& value) { publish(this, selectedWindow_, value, &CaptureTargetModel::selectedWindowChanged); }
  const std::optional<WindowCandidate>& hoveredWindow() const { return hoveredWindow_; }
  void setHoveredWindow(const std::optional<WindowCandidate>& value) { publish(this, hoveredWindow_, value, &CaptureTargetModel::hoveredWindowChanged); }
  bool isPickingWindowActively() const { return isPickingWindowActively_; }
  void setIsPickingWindowActively(bool value) { publish(this, isPickingWindowActively_, value, &CaptureTargetModel::isPickingWindowActivelyChanged); }
  const std::optional<uint32_t>& selectedDisplayID() const { return selectedDisplayID_; }
  void setSelectedDisplayID(const std::optional<uint32_t>& value) { publish(this, selectedDisplayID_, value, &CaptureTargetModel::selectedDisplayIDChanged); }
  const std::vector<DisplayEntry>& availableDisplays() const { return availableDisplays_; }
  void setAvailableDisplays(const std::vector<DisplayEntry>& value) { publish(this, availableDisplays_, value, &CaptureTargetModel::availableDisplaysChanged); }

  // The picked window's id, whatever the mode.
  std::optional<uint32_t> selectedWindowID() const;
  // Window mode with a picked window: its picture and sound are recorded.
  bool recordsPickedWindow() const { return targetMode_ == CaptureTargetMode::window && selectedWindow_; }
  // Window mode without a picked window: a start must pick one first.
  bool awaitsWindowPick() const { return targetMode_ == CaptureTargetMode::window && !selectedWindow_; }
  // Writes the target into a request of the engine (a session's or a
  // screenshot's).
  template <typename Request>
  void describeTarget(Request& request) const {
    request.mode = targetMode_;
    request.areaRect = areaRect_;
    request.selectedWindowID = selectedWindowID();
    request.preferredDisplayID = selectedDisplayID_;
  }

  void selectMode(CaptureTargetMode mode);
  void beginWindowPicking();
  void updateHoveredWindow(const QPointF& atScreenPoint);
  void confirmHoveredWindowSelection();
  void cancelWindowPicking();
  void selectDisplay(uint32_t id);
  QString currentDisplayShortBadge() const;
  void refreshAvailableDisplays();
  void applyAreaPreset(AreaPreset preset);
  // Where the presenter's annotation focuses: the chosen display, the picked
  // window or the area.
  QRectF activeCaptureFocusRect() const;
  // Takes a move or resize of the picked window from the window list; once
  // a second, by the master clock.
  void followSelectedWindow();

 signals:
  void targetModeChanged();
  void areaRectChanged();
  void selectedAreaPresetChanged();
  void selectedWindowChanged();
  void hoveredWindowChanged();
  void isPickingWindowActivelyChanged();
  void selectedDisplayIDChanged();
  void availableDisplaysChanged();
  // Something to tell the user, for `seconds`.
  void notice(const QString& message, double seconds);
  // The user chose a full screen, an area or a picked window as the target.
  void targetChosen(CaptureTargetMode mode, std::optional<uint32_t> windowID);
  // The followed window has this frame now.
  void selectedWindowMoved(const QRectF& frame);

 private:
  ScreenList& screens_;
  ScreenCaptureService& screenCapture_;
  PointerLocation& pointer_;
  std::function<bool()> isBusy_;

  CaptureTargetMode targetMode_{CaptureTargetMode::area};
  QRectF areaRect_;
  AreaPreset selectedAreaPreset_{AreaPreset::free};
  std::optional<WindowCandidate> selectedWindow_;
  std::optional<WindowCandidate> hoveredWindow_;
  bool isPickingWindowActively_{false};
  std::optional<uint32_t> selectedDisplayID_;
  std::vector<DisplayEntry> availableDisplays_;
};
