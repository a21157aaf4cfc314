#pragma once

#include "app/panels/CaptureOverlaySurface.h"
#include "app/panels/OverlayInteractivity.h"
#include "platform/display/ScreenList.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class AppViewModel;
class AreaGrabHandlesController;
class PanelStack;

// The capture overlays, one per screen, and the area grab handles: built
// from the model's state, fed its changes, and kept to the overlay rule.
class CaptureOverlays : public QObject {
  Q_OBJECT

 public:
  // Makes one screen's overlay over its whole frame (root coordinates).
  using SurfaceFactory = std::function<std::unique_ptr<CaptureOverlaySurface>(const ScreenDescription& screen)>;
  using GrabHandlesFactory = std::function<std::unique_ptr<AreaGrabHandlesController>()>;
  // Whether one of the program's secondary windows is shown and has the
  // keyboard.
  using SecondaryWindowKeyProbe = std::function<bool()>;

  CaptureOverlays(AppViewModel& model, ScreenList& screens, PanelStack& stack, SurfaceFactory makeSurface,
                  GrabHandlesFactory makeGrabHandles, SecondaryWindowKeyProbe secondaryWindowKey,
                  QObject* parent = nullptr);
  ~CaptureOverlays() override;

  bool isEmpty() const { return entries_.empty(); }
  // Drops every overlay and builds one per current screen. Does not apply
  // the overlay rule.
  void setupOverlayWindowsForAllScreens();
  // The overlay rule.
  void syncOverlayInteractivity();
  void orderFrontRegardless();
  // Puts the floating overlays and the area's grab strips back below the
  // panels after the panel stack raised them: they bypass the window
  // manager. The strips end up above the overlays.
  void keepBelowPanels();
  // Every overlay lets the mouse through and leaves the screen, until the
  // overlay rule brings them back.
  void orderOut();
  // The display badges and ratio labels again, in the current language.
  void relabelOverlays();

  // The model's mode, area, state or picking flag changed.
  void applyStateFeed(CaptureTargetMode mode, const QRectF& areaRect, RecordingState state, bool picking);
  // The model's hovered or selected window, preset or display changed.
  void applyWindowFeed(const std::optional<WindowCandidate>& hovered, const std::optional<WindowCandidate>& selected,
                       AreaPreset preset, uint32_t activeDisplayID);

  // The display recorded in full screen: the chosen one, else the first
  // available, else 0.
  static uint32_t activeDisplayID(const AppViewModel& model);

  const AreaGrabHandlesController* grabHandles() const { return grabHandles_.get(); }

 private:
  struct Entry {
    uint32_t displayID;
    QString badge;
    std::unique_ptr<CaptureOverlaySurface> surface;
    CaptureOverlayState state;
  };
  void createGrabHandles();
  void draggingChanged(bool dragging);
  void pushStates();

  AppViewModel& model_;
  ScreenList& screens_;
  PanelStack& stack_;
  SurfaceFactory makeSurface_;
  GrabHandlesFactory makeGrabHandles_;
  SecondaryWindowKeyProbe secondaryWindowKey_;
  std::vector<Entry> entries_;
  std::unique_ptr<AreaGrabHandlesController> grabHandles_;
  bool isDraggingAreaFrame_ = false;
  // The overlay rule last shown them above normal windows.
  bool overlaysFloat_ = false;
};
