/*
 * Draws the webcam as a round inset with a coloured ring in one corner of the picture. diameter,
 * ringWidth and centre size and place the circle from the picture and a clamped size fraction.
 * draw renders the camera's centred square onto a layer that covers only the inset's area, then
 * blendThroughMasks mixes the ring and the camera into each picture pixel through two soft
 * circular masks. Pixels beyond the ring's soft edge keep their value, and every pixel written is
 * made opaque.
 */
#include "capture/compositor/WebcamInset.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double smallestFraction = 0.14;
constexpr double largestFraction = 0.32;
constexpr double smallestDiameter = 96;
constexpr double largestDiameter = 420;
// A camera image whose shorter side is 8 pixels or less is not drawn.
constexpr int largestSkippedCameraSide = 8;

// A soft edge runs from fully inside at `radius - 1.2` to fully outside at
// `radius + 0.8`, so circles look smooth in the encoded video.
constexpr double edgeInside = 1.2;
// Over these 2 px the mask falls linearly; exactly at the radius it is 0.4.
constexpr double edgeOutside = 0.8;

// 0.95 opaque, kept premultiplied: the ring replaces what lies under it.
const QRgb ringColor = qPremultiply(QColor::fromRgbF(0.22f, 0.90f, 0.50f, 0.95f).rgba());

double softMask(double distance, double radius) {
  // Example: radius 50 and distance 50.5 give (50.8 - 50.5) / 2 = 0.15.
  return std::clamp((radius + edgeOutside - distance) / (edgeInside + edgeOutside), 0.0, 1.0);
}

QRectF centredSquare(const QImage& camera) {
  const double side = std::min(camera.width(), camera.height());
  // The longer side is cropped equally at both ends: a 1280 x 720 camera gives the square starting
  // at x = 280.
  return {(camera.width() - side) / 2, (camera.height() - side) / 2, side, side};
}

void drawSquare(QPainter& painter, const QImage& camera, QPointF centre, double diameter) {
  const double radius = diameter / 2;
  // Smooth transformation filters the camera square as it is scaled to the diameter.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(centre.x() - radius, centre.y() - radius, diameter, diameter), camera,
                    centredSquare(camera));
}

// The camera square scaled to the inset, on a transparent layer over `area`.
QImage positionedCamera(const QImage& camera, const QRect& area, QPointF centre, double diameter) {
  QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
  // A null layer is handed back so that draw can fall back to a plain square.
  if (layer.isNull()) return layer;
  layer.fill(Qt::transparent);
  QPainter painter(&layer);
  painter.translate(-area.topLeft());
  drawSquare(painter, camera, centre, diameter);
  return layer;
}

QRgb mix(QRgb under, QRgb over, double amount) {
  // The end cases return a pixel unchanged, so mask values of exactly 0 or 1 copy it without
  // rounding.
  if (amount >= 1) return over;
  if (amount <= 0) return under;
  // Channels stay within 0 ... 255, so adding a half and truncating rounds.
  const auto channel = [amount](int a, int b) { return static_cast<int>(a + (b - a) * amount + 0.5); };
  // qRgb sets alpha to 255, keeping the picture opaque.
  return qRgb(channel(qRed(under), qRed(over)), channel(qGreen(under), qGreen(over)),
              channel(qBlue(under), qBlue(over)));
}

// The ring through the outer mask, then the camera through the inner one.
void blendThroughMasks(QImage& picture, const QImage& cameraLayer, const QRect& area, QPointF centre, double radius,
                       double ring) {
  const double outerRadius = radius + ring;
  const double reach = outerRadius + edgeOutside;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    // The layer covers exactly `area`, so its rows and columns are offset by the area's top-left
    // corner.
    const auto* camera = reinterpret_cast<const QRgb*>(cameraLayer.constScanLine(y - area.top()));
    // Distances are measured from pixel centres, hence the 0.5.
    const double dy = y + 0.5 - centre.y();
    for (int x = area.left(); x <= area.right(); ++x) {
      const double dx = x + 0.5 - centre.x();
      const double distance = std::sqrt(dx * dx + dy * dy);
      // Beyond the outer soft edge both masks are 0, so the pixel is left alone.
      if (distance >= reach) continue;
      const QRgb ringed = mix(row[x], ringColor, softMask(distance, outerRadius));
      // Inside radius - 1.2 only the camera shows; between radius + 0.8 and outerRadius - 1.2 only
      // the ring; the OR forces the result opaque.
      row[x] = mix(ringed, camera[x - area.left()], softMask(distance, radius)) | 0xff000000;
    }
  }
}

}  // namespace

namespace WebcamInset {

double clampedFraction(double fraction) {
  // NaN gives the largest inset rather than being handed to clamp.
  if (std::isnan(fraction)) return largestFraction;
  return std::clamp(fraction, smallestFraction, largestFraction);
}

double diameter(int width, int height, double fraction) {
  // At 1920 x 1080 with a fraction of 0.25 this gives 270; at 640 x 360 with 0.14, 50.4 is raised
  // to 96.
  return std::clamp(clampedFraction(fraction) * std::min(width, height), smallestDiameter, largestDiameter);
}

double margin(int width, int height) { return std::max(0.032 * std::min(width, height), 20.0); }

// 2.4 % of the diameter, at least 3 px: a diameter of 270 gives 6.48.
double ringWidth(double diameter) { return std::max(0.024 * diameter, 3.0); }

QPointF centre(int width, int height, double diameter, WebcamCorner corner) {
  // The circle itself stops at the margin; the ring and its soft edge reach into it.
  const double inset = margin(width, height) + diameter / 2;
  const double left = inset;
  const double right = width - inset;
  const double top = inset;
  const double bottom = height - inset;
  switch (corner) {
    case WebcamCorner::bottomRight: return {right, bottom};
    case WebcamCorner::bottomLeft: return {left, bottom};
    case WebcamCorner::topRight: return {right, top};
    case WebcamCorner::topLeft: return {left, top};
  }
  return {right, bottom};
}

bool isDrawable(const QImage& camera) { return std::min(camera.width(), camera.height()) > largestSkippedCameraSide; }

void draw(QImage& picture, const QImage& camera, WebcamCorner corner, double fraction) {
  if (!isDrawable(camera)) return;
  const double d = diameter(picture.width(), picture.height(), fraction);
  const double ring = ringWidth(d);
  const QPointF c = centre(picture.width(), picture.height(), d, corner);
  const double reach = d / 2 + ring + edgeOutside;
  // Clipped to the picture so that the blending loop only touches pixels that exist.
  const QRect area = QRectF(c.x() - reach, c.y() - reach, 2 * reach, 2 * reach).toAlignedRect() & picture.rect();
  const QImage cameraLayer = positionedCamera(camera, area, c, d);
  if (cameraLayer.isNull()) {
    // Without a layer there are no masks: a square inset without a ring.
    QPainter painter(&picture);
    drawSquare(painter, camera, c, d);
    return;
  }
  // The radius is half the diameter, and the ring lies outside it.
  blendThroughMasks(picture, cameraLayer, area, c, d / 2, ring);
}

}  // namespace WebcamInset
