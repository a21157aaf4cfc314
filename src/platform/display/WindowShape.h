#pragma once

#include <QRegion>

class QWindow;

// The visible outline of our own windows on an X display. Without a
// compositing manager a translucent window shows black wherever it is
// transparent, so a window that draws only here and there is cut to what it
// draws. Each does nothing on a platform other than X11 (offscreen tests).
namespace WindowShape {

// Shows only `region` (window coordinates, device-independent pixels) of
// the window; an empty region shows nothing at all.
void showOnly(QWindow& window, const QRegion& region);
// Shows the whole window again.
void showWhole(QWindow& window);

}  // namespace WindowShape
