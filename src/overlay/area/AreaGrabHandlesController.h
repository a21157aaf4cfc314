#pragma once

#include "overlay/area/AreaDragRole.h"
#include "platform/display/PointerCatchWindow.h"

#include <QPointF>
#include <QRectF>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GrabStripView;

// The nine invisible strips around the capture area that move and resize it
// with the mouse, and the geometry rules they share with the overlays and
// the model. All rectangles are in root coordinates. Main thread only.
class AreaGrabHandlesController {
 public:
  // A screen as the geometry rules see it: its whole frame, panels and docks
  // included.
  struct Screen {
    QRectF frame;
    bool isMain = false;
  };
  using ScreenSource = std::function<std::vector<Screen>()>;
  using StripWindowFactory = std::function<std::unique_ptr<PointerCatchWindow>()>;

  enum class StripKind {
    leftEdge, rightEdge, topEdge, bottomEdge,
    topLeftCorner, topRightCorner, bottomLeftCorner, bottomRightCorner,
    moveBadge
  };
  friend constexpr std::array<StripKind, 9> allCases(StripKind) {
    using enum StripKind;
    return {leftEdge, rightEdge, topEdge, bottomEdge, topLeftCorner, topRightCorner, bottomLeftCorner,
            bottomRightCorner, moveBadge};
  }

  // The application's screens.
  static std::vector<Screen> applicationScreens();

  // The union of all screen frames; 1920 × 1080 at the origin without screens.
  static QRectF allDisplaysUnionBounds(const std::vector<Screen>& screens);

  // The frame of the screen that holds `rect`: the given screen's frame;
  // else the listed screen that overlaps the rectangle most (the earlier one
  // on a tie); else the main screen, the first screen, or 1920 × 1080 at the
  // origin when there is none.
  static QRectF clampedSafeBounds(const std::optional<QRectF>& rect, const std::optional<Screen>& screen,
                                  const std::vector<Screen>& screens);

  // The move pill over the area and the strip under it: above the area when
  // its screen leaves room, else inside near its top; centred, 180 to 280
  // wide, 30 high.
  static QRectF computeMoveBadgeScreenRect(const QRectF& rect, const std::optional<Screen>& screen,
                                           const std::vector<Screen>& screens);

  // Where each strip lies around an area.
  static QRectF stripFrame(StripKind kind, const QRectF& area, const std::vector<Screen>& screens);

  // What a press on a strip at `point` changes; an edge strip within 36
  // points of a corner of the area takes that corner.
  static AreaDragRole resolveRole(StripKind kind, const QPointF& point, const QRectF& area);

  // The area after a drag by `delta` from `start`, kept within the union of
  // the screens and at least 160 × 120; a moved area also stays within the
  // height of the screen that holds most of it when it fits there.
  static QRectF draggedAreaRect(AreaDragRole role, const QRectF& start, const QPointF& delta,
                                const std::vector<Screen>& screens);

  // The stacking level of a strip above normal windows.
  static int normalLevel(StripKind kind);

  // The strips come from `makeStrip` (the program's are input-only X
  // windows), over `screens`, created hidden.
  AreaGrabHandlesController(ScreenSource screens, StripWindowFactory makeStrip);
  ~AreaGrabHandlesController();
  AreaGrabHandlesController(const AreaGrabHandlesController&) = delete;
  AreaGrabHandlesController& operator=(const AreaGrabHandlesController&) = delete;

  // Takes the area; shows the strips around it (unless a drag holds them
  // where they are), at normal windows' level when `dropBehindNormalWindows`;
  // or hides them.
  void update(const QRectF& areaRect, bool visible, bool dropBehindNormalWindows, bool currentlyDragging);

  const QRectF& currentAreaRect() const { return currentAreaRect_; }
  bool isVisibleState() const { return isVisibleState_; }
  const PointerCatchWindow& stripPanel(StripKind kind) const;
  int stripLevel(StripKind kind) const;
  // Puts the shown strips that stay above normal windows just below the
  // top-level window `sibling`, keeping their order among themselves: the
  // windows that must stay above them (the panels) start there.
  void stackRaisedStripsBelow(uint32_t sibling);

  // Every drag step's new area.
  std::function<void(const QRectF&)> onAreaRectChanged;
  // True when a press starts a drag, false at its release.
  std::function<void(bool)> onDraggingStateChanged;
  // Strips were put on top of every window (they bypass the window manager).
  std::function<void()> onStripsRaised;

 private:
  friend class GrabStripView;
  struct Strip {
    StripKind kind;
    std::unique_ptr<PointerCatchWindow> panel;
    std::unique_ptr<GrabStripView> view;
    int level;
  };

  const Strip& strip(StripKind kind) const;
  void repositionStrips(const QRectF& area);
  // True when it raised the strip.
  bool applyLevel(Strip& strip, int level);
  void dragStepped(const QRectF& area);
  void draggingChanged(bool dragging);
  std::vector<Screen> screens() const { return screens_(); }

  ScreenSource screens_;
  std::vector<Strip> strips_;
  QRectF currentAreaRect_{200, 200, 1280, 720};
  bool isVisibleState_ = false;
};
