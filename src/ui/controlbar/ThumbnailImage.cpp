/*
 * Paints a QImage into the item's rectangle, cropped to the item's shape and clipped to a rounded
 * rectangle. Both setters store the value, notify and schedule a repaint.
 */
#include "ui/controlbar/ThumbnailImage.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// The centred part of a picture of `size` that has the shape of `box`.
QRectF filledPart(QSizeF size, QSizeF box) {
  // The larger ratio makes the cropped part cover the whole box. For a 400×200 image in a 100×100
  // box, the scale is max(0.25, 0.5) = 0.5, giving a 200×200 part starting at x = 100.
  const double scale = std::max(box.width() / size.width(), box.height() / size.height());
  const QSizeF part(box.width() / scale, box.height() / scale);
  return {(size.width() - part.width()) / 2, (size.height() - part.height()) / 2, part.width(), part.height()};
}

}  // namespace

ThumbnailImage::ThumbnailImage(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void ThumbnailImage::setImage(const QImage& image) {
  image_ = image;
  emit imageChanged();
  update();
}

void ThumbnailImage::setCornerRadius(qreal radius) {
  cornerRadius_ = radius;
  emit cornerRadiusChanged();
  update();
}

void ThumbnailImage::paint(QPainter* painter) {
  const QRectF bounds = boundingRect();
  // A zero-size item would also leave the division in filledPart meaningless, so nothing is drawn.
  if (image_.isNull() || bounds.isEmpty()) return;
  painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  QPainterPath rounded;
  rounded.addRoundedRect(bounds, cornerRadius_, cornerRadius_);
  painter->setClipPath(rounded);
  painter->drawImage(bounds, image_, filledPart(image_.size(), bounds.size()));
}
