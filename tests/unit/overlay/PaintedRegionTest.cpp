// The region an overlay shows of itself: every pixel that is not fully
// transparent, and nothing else.
#include "overlay/area/PaintedRegion.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(PaintedRegion, holdsExactlyThePixelsWithAnyCover) {
  QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.fillRect(QRect(2, 3, 10, 4), QColor(0, 255, 0, 255));
  // Alpha 1 of 255 still counts: any alpha above zero puts a pixel in the region.
  painter.fillRect(QRect(20, 3, 5, 20), QColor(0, 0, 0, 1));
  painter.end();

  const QRegion region = paintedRegion(picture);
  EXPECT_EQ(region, QRegion(2, 3, 10, 4) + QRegion(20, 3, 5, 20));
}

TEST(PaintedRegion, ofAnEmptyPictureIsEmpty) {
  // A non-premultiplied image filled with transparency has no painted pixels.
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  EXPECT_TRUE(paintedRegion(picture).isEmpty());
}

TEST(PaintedRegion, ofAFullPictureIsTheWholePicture) {
  QImage picture(16, 9, QImage::Format_ARGB32_Premultiplied);
  // A uniform alpha of 56 puts every pixel of the 16 by 9 image in the region.
  picture.fill(QColor(0, 0, 0, 56));
  EXPECT_EQ(paintedRegion(picture), QRegion(0, 0, 16, 9));
}

}  // namespace
