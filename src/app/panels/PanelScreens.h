#pragma once

#include <QRectF>

class ScreenList;

// The screens' visible frames as the panels' placement uses them, in root
// coordinates. Without any screen: origin 0, 0 and size 1440 × 900.
namespace PanelScreens {

QRectF mainVisibleFrame(ScreenList& screens);
// The visible frame of the screen that holds most of `frame`, else the main
// screen's.
QRectF visibleFrameHolding(ScreenList& screens, const QRectF& frame);

}  // namespace PanelScreens
