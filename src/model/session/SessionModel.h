#pragma once

#include "core/CaptureTypes.h"
#include "core/SavedMediaItem.h"
#include "model/ControlDrawerMode.h"
#include "model/Publish.h"

#include <QObject>
#include <QString>

#include <optional>

class SettingsStore;

class QTimer;

// What the control bar shows of the recording session: its state and
// elapsed time, the black-screen warning, the toast, the latest saved file
// and a GIF conversion under way, the open drawer and whether the bar is
// collapsed (kept in the settings). The flows that start and stop a session
// are not the part's: they write it. Every write notifies, also of an equal
// value. Main thread only.
class SessionModel : public QObject {
  Q_OBJECT
  // What the recording feeds (its state and time, the black-screen warning,
  // the toast, the saved item, the GIF conversion) is read-only to the views.
  Q_PROPERTY(ControlDrawerMode activeDrawer READ activeDrawer WRITE setActiveDrawer NOTIFY activeDrawerChanged)
  Q_PROPERTY(RecordingState recordingState READ recordingState NOTIFY recordingStateChanged)
  Q_PROPERTY(bool isRecordingBarCollapsed READ isRecordingBarCollapsed WRITE setIsRecordingBarCollapsed NOTIFY isRecordingBarCollapsedChanged)
  Q_PROPERTY(int elapsedSeconds READ elapsedSeconds NOTIFY elapsedSecondsChanged)
  Q_PROPERTY(bool blackScreenWarning READ blackScreenWarning NOTIFY blackScreenWarningChanged)
  Q_PROPERTY(std::optional<QString> statusToastMessage READ statusToastMessage NOTIFY statusToastMessageChanged)
  Q_PROPERTY(std::optional<SavedMediaItem> latestSavedItem READ latestSavedItem NOTIFY latestSavedItemChanged)
  Q_PROPERTY(bool isConvertingGIF READ isConvertingGIF NOTIFY isConvertingGIFChanged)

 public:
  // Whether the bar is collapsed is read from the settings at once.
  explicit SessionModel(SettingsStore& settings, QObject* parent = nullptr);

  ControlDrawerMode activeDrawer() const { return activeDrawer_; }
  void setActiveDrawer(ControlDrawerMode value) {
    publish(this, activeDrawer_, value, &SessionModel::activeDrawerChanged);
  }
  RecordingState recordingState() const { return recordingState_; }
  void setRecordingState(RecordingState value) {
    publish(this, recordingState_, value, &SessionModel::recordingStateChanged);
  }
  bool isRecordingBarCollapsed() const { return isRecordingBarCollapsed_; }
  void setIsRecordingBarCollapsed(bool value) {
    publish(this, isRecordingBarCollapsed_, value, &SessionModel::isRecordingBarCollapsedChanged);
  }
  int elapsedSeconds() const { return elapsedSeconds_; }
  void setElapsedSeconds(int value) { publish(this, elapsedSeconds_, value, &SessionModel::elapsedSecondsChanged); }
  bool blackScreenWarning() const { return blackScreenWarning_; }
  void setBlackScreenWarning(bool value) {
    publish(this, blackScreenWarning_, value, &SessionModel::blackScreenWarningChanged);
  }
  const std::optional<QString>& statusToastMessage() const { return statusToastMessage_; }
  void setStatusToastMessage(const std::optional<QString>& value) {
    publish(this, statusToastMessage_, value, &SessionModel::statusToastMessageChanged);
  }
  const std::optional<SavedMediaItem>& latestSavedItem() const { return latestSavedItem_; }
  void setLatestSavedItem(const std::optional<SavedMediaItem>& value) {
    publish(this, latestSavedItem_, value, &SessionModel::latestSavedItemChanged);
  }
  bool isConvertingGIF() const { return isConvertingGIF_; }
  void setIsConvertingGIF(bool value) { publish(this, isConvertingGIF_, value, &SessionModel::isConvertingGIFChanged); }

  // Derived state.
  bool isAudioBarExpanded() const { return activeDrawer_ != ControlDrawerMode::none; }
  void setAudioBarExpanded(bool expanded);
  QString formattedElapsed() const;

  // Shows `message` and clears it after `duration` seconds unless another
  // text took its place meanwhile.
  void showToast(const QString& message, double duration = 3.4);
  // Stores the collapse only when it changes; collapsing closes any drawer.
  void setRecordingBarCollapsed(bool collapsed);

 signals:
  void activeDrawerChanged();
  void recordingStateChanged();
  void isRecordingBarCollapsedChanged();
  void elapsedSecondsChanged();
  void blackScreenWarningChanged();
  void statusToastMessageChanged();
  void latestSavedItemChanged();
  void isConvertingGIFChanged();

 private:
  SettingsStore& settings_;
  ControlDrawerMode activeDrawer_{ControlDrawerMode::none};
  RecordingState recordingState_{RecordingState::idle};
  bool isRecordingBarCollapsed_{false};
  int elapsedSeconds_{0};
  bool blackScreenWarning_{false};
  std::optional<QString> statusToastMessage_;
  std::optional<SavedMediaItem> latestSavedItem_;
  bool isConvertingGIF_{false};
  // The pending clearing of the toast and the text it clears.
  QTimer* toastClearTimer_ = nullptr;
  QString toastClearMessage_;
};
