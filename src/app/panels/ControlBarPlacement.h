#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>

// Where the control bar panel goes when it is created and each time it is
// fitted to its content, and what it remembers of the user's placement of
// its two layouts (the full bar and the collapsed pill). All rectangles are
// in root coordinates.
class ControlBarPlacement {
 public:
  // The centre of the full bar's fold button, from its right and top edges:
  // the pill appears centred there, and the full bar comes back with its
  // fold button on the pill's centre.
  static constexpr double foldButtonInsetFromRight = 48;
  static constexpr double foldButtonInsetFromTop = 39;

  // The width that tells the two layouts apart in a measurement: a full bar
  // is wider, a pill narrower. A measurement on the wrong side is retried.
  static constexpr double layoutWidthBoundary = 560;
  static constexpr int maximumRetries = 2;

  // The frame of a new bar: centred, 26 above the bottom of the visible
  // frame, at least the full layout's minimum size. Remembered as the full
  // bar's frame.
  QRectF creationFrame(const QSizeF& fittingSize, const QRectF& visibleFrame);

  // Whether a fit should measure again on a later turn instead of using
  // this width (attempt counts from 0).
  static bool needsRetry(bool collapsed, double fittingWidth, int attempt);

  // The frame after fitting the bar to content of `fittingSize` in the given
  // layout; `currentFrame` is where the panel is now. Remembers the result.
  QRectF fit(bool collapsed, const QSizeF& fittingSize, const QRectF& currentFrame, const QRectF& visibleFrame);

  // The user (or a fit) has moved the panel to `frame`. Moves before the
  // first fit are not remembered.
  void panelMoved(const QRectF& frame);

  const std::optional<QRectF>& lastExpandedBarFrame() const { return lastExpandedBarFrame_; }
  const std::optional<QRectF>& lastCollapsedBarFrame() const { return lastCollapsedBarFrame_; }
  const std::optional<bool>& lastLayoutCollapsed() const { return lastLayoutCollapsed_; }

 private:
  QRectF collapsedOrigin(const QSizeF& size, const QRectF& currentFrame) const;
  QRectF fullOrigin(const QSizeF& size, const QRectF& currentFrame, const QRectF& visibleFrame) const;

  std::optional<QRectF> lastExpandedBarFrame_;
  std::optional<QRectF> lastCollapsedBarFrame_;
  std::optional<bool> lastLayoutCollapsed_;
};
