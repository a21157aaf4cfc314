#pragma once

#include "app/panels/CaptureOverlays.h"
#include "app/panels/ControlBarHost.h"
#include "app/panels/ModelBindings.h"
#include "app/panels/PanelStack.h"
#include "app/panels/StatusPanels.h"
#include "platform/display/x11/XcbCompositingWatch.h"
#include "platform/display/x11/XcbScreenList.h"
#include "platform/display/x11/XcbWindowStacking.h"

#include <QObject>
#include <QQmlEngine>

class AppViewModel;
class SecondaryWindows;

// The workspace's floating windows over the model: the control bar, the
// status badge and quick-preview toast, the capture overlays with their grab
// handles, and the presentation overlay's canvases and palette, all kept in
// the order of their levels by one panel stack. Built at launch; the panels
// and overlays themselves appear at the first unlock. Main thread only; must
// go before the model and the secondary windows.
class WorkspacePanels : public QObject {
  Q_OBJECT
 public:
  // Above the floating panels, since the palette is opened from the bar.
  static constexpr int drawingPaletteLevel = 31;

  WorkspacePanels(AppViewModel& model, SecondaryWindows& windows, QObject* parent = nullptr);
  ~WorkspacePanels() override;

  // Makes the model's subscriptions; once.
  void bindReactiveState();

  void setupOverlayWindowsForAllScreens() { overlays_.setupOverlayWindowsForAllScreens(); }
  void syncOverlayInteractivity() { overlays_.syncOverlayInteractivity(); }
  void resizeControlBarToFit() { controlBar_.resizeControlBarToFit(); }
  void repositionStatusBadge() { statusPanels_.repositionStatusBadge(); }
  void relabelOverlays() { overlays_.relabelOverlays(); }
  void hideCaptureOverlays() { overlays_.orderOut(); }
  // The capture overlays, then the control bar, to the front.
  void bringToFront();
  void hideControlBarAndBadge();
  void rebuildPresentationCanvases();

 private:
  void connectPresentationOverlay();

  AppViewModel& model_;
  QQmlEngine engine_;
  XcbCompositingWatch compositing_;
  XcbWindowStacking stacking_;
  XcbScreenList screens_;
  PanelStack stack_;
  ControlBarHost controlBar_;
  StatusPanels statusPanels_;
  CaptureOverlays overlays_;
  ModelBindings bindings_;
};
