#pragma once

#include "app/panels/PanelEnvironment.h"
#include "core/CaptureTypes.h"
#include "core/SavedMediaItem.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class AppViewModel;
class FloatingPanel;

// The status badge at the top right of the main screen, shown while a
// recording runs or is paused or an automation is armed, and the
// quick-preview toast at the bottom right for each newly saved file.
class StatusPanels : public QObject {
  Q_OBJECT

 public:
  struct Sources {
    QUrl statusBadge;
    QUrl quickPreview;
  };
  // `updateTrayBadge` refreshes the tray icon for a recording state.
  StatusPanels(AppViewModel& model, PanelEnvironment environment, Sources sources,
               std::function<void(RecordingState)> updateTrayBadge, QObject* parent = nullptr);
  ~StatusPanels() override;

  bool hasStatusBadge() const { return badge_ != nullptr; }
  // Creates the badge panel (hidden, click-through) and places it.
  void createStatusBadge();
  void repositionStatusBadge();
  void updateTopRightBadgeVisibility();
  void presentOrHideQuickPreview(const std::optional<SavedMediaItem>& item);

  FloatingPanel* statusBadgePanel() const { return badge_.get(); }
  FloatingPanel* quickPreviewPanel() const { return quickPreview_.get(); }

 private:
  AppViewModel& model_;
  PanelEnvironment environment_;
  const Sources sources_;
  std::function<void(RecordingState)> updateTrayBadge_;
  std::unique_ptr<FloatingPanel> badge_;
  std::unique_ptr<FloatingPanel> quickPreview_;
};
