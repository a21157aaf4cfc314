#pragma once

#include "live/LiveSettings.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Where the webcam bubble sits and how the camera fills it.
namespace WebcamBubbleGeometry {

constexpr int side = 138;

// The bubble's top-left corner in a visible screen frame: 26 from the left
// or right edge, 96 above the bottom or 54 below the top.
QPointF origin(const QRectF& visibleFrame, WebcamCorner corner);

// The bubble's window rectangle, placed on the main screen's visible area,
// or on a 1440 × 900 frame at the root origin when there is no screen.
QRect windowRect(const std::optional<QRectF>& visibleScreenArea, WebcamCorner corner);

// The part of an image of `imageSize` that fills `target` without
// distortion: the centred crop with the target's aspect.
QRectF aspectFillSource(const QSizeF& imageSize, const QSizeF& target);

}  // namespace WebcamBubbleGeometry
