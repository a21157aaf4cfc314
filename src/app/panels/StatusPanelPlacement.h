#pragma once

#include <QRectF>
#include <QSizeF>

// Where the status badge and the quick-preview toast go on the main screen,
// in root coordinates.
namespace StatusPanelPlacement {

// The visible frame used when there is no screen at all.
QRectF fallbackVisibleFrame();

// The badge hangs 18 from the right and 12 below the top of the visible
// frame; at least 230 × 38.
QRectF statusBadgeFrame(const QSizeF& fittingSize, const QRectF& visibleFrame);

// The toast sits 20 from the right and 24 above the bottom of the visible
// frame; at least 264 × 210.
QRectF quickPreviewFrame(const QSizeF& fittingSize, const QRectF& visibleFrame);

}  // namespace StatusPanelPlacement
