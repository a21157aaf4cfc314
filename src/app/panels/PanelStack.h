#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <vector>

class QWindow;
class WindowStacking;

// Keeps our floating windows above every other window, in the order of
// their levels (higher above lower), with or without a window manager: after
// any window of the display is shown or raised, windows found out of order
// are raised again, lowest level first, and the requests flushed at once.
// A window at the normal level (0) is not kept above anything.
class PanelStack : public QObject {
  Q_OBJECT

 public:
  // Window levels of the floating windows.
  static constexpr int normalLevel = 0;
  static constexpr int annotationCanvasLevel = 25;
  static constexpr int captureOverlayLevel = 26;
  static constexpr int floatingPanelLevel = 30;

  struct Placed {
    uint32_t topLevel;  // the window, or the window manager's frame around it
    int level;
  };

  explicit PanelStack(WindowStacking& stacking, QObject* parent = nullptr);

  // Adds the window at a level, or changes its level. Floating windows are
  // kept above normal windows (a window manager is asked through "stays on
  // top"); a window put to the normal level is sent below the others.
  void setLevel(QWindow& window, int level);
  void remove(QWindow& window);
  // Raises the shown floating windows in level order; call after showing one.
  void restack();
  // The top-level window (or frame) of the shown floating window above
  // `level` that the display stacks lowest; none when no such window is
  // shown.
  std::optional<uint32_t> lowestTopLevelAbove(int level) const;

  // Whether the floating windows (shown ones, by their top-level window)
  // lie above every other shown window, in the order of their levels.
  static bool isInOrder(const std::vector<uint32_t>& bottomToTop, const std::vector<Placed>& floating);

 signals:
  // restack() has raised the floating windows. Windows that bypass the
  // window manager end up above them all; who keeps such windows lower puts
  // them back now.
  void restacked();

 private:
  struct Entry {
    QPointer<QWindow> window;
    int level;
  };
  void restackIfOutOfOrder();
  void raiseInOrder();
  std::vector<Entry> floatingByLevel() const;

  WindowStacking& stacking_;
  std::vector<Entry> entries_;
  // Raises since the display was last seen in order, without being asked.
  static constexpr int maxRaisesWithoutOrder = 3;
  int raisesWithoutOrder_ = 0;
};
