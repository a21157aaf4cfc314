#pragma once

#include "app/panels/ControlBarPlacement.h"
#include "app/panels/PanelEnvironment.h"

#include <QObject>
#include <QUrl>

#include <memory>

class AppViewModel;
class FloatingPanel;

// The control bar's panel: created at the first unlock, fitted to its
// content whenever the bar changes between its pill and its full layout or
// grows with its drawers, and remembering where the user put each layout.
class ControlBarHost : public QObject {
  Q_OBJECT

 public:
  // `barSource`: the QML root of the bar, given `vm`.
  ControlBarHost(AppViewModel& model, PanelEnvironment environment, QUrl barSource, QObject* parent = nullptr);
  ~ControlBarHost() override;

  bool exists() const { return panel_ != nullptr; }
  // Creates the panel at the bottom centre of the main screen and shows it.
  void setupControlBarPanel();
  // Schedules one fit on a later turn of the main loop (attempt 0 from
  // every caller); measurements of the other layout's width are retried.
  void resizeControlBarToFit(int attempt = 0);
  void orderFrontRegardless();
  void orderOut();

  FloatingPanel* panel() const { return panel_.get(); }
  const ControlBarPlacement& placement() const { return placement_; }

 private:
  void fitNow(bool collapsed, int attempt);

  AppViewModel& model_;
  PanelEnvironment environment_;
  const QUrl barSource_;
  std::unique_ptr<FloatingPanel> panel_;
  ControlBarPlacement placement_;
};
