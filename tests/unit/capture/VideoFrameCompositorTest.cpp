/*
 * Tests VideoFrameCompositor::processFrameIfNeeded. When nothing is to be drawn it returns the
 * very source ref, and under the shield it returns null for frames under 64 px. Otherwise it
 * returns a pool buffer that holds the shield card or the screen, with the annotation, webcam
 * inset and watermark drawn over it. The tests compare output pixels with images built from the
 * same helpers the compositor uses: ShieldCard through shieldCard, WatermarkBadge and WebcamInset
 * geometry. Further tests cover card and badge caching, running out of pool buffers, a change of
 * frame size and non-finite watermark settings.
 */
#include "CompositorTestFrames.h"

#include "capture/compositor/CardCanvas.h"
#include "capture/compositor/VideoFrameCompositor.h"
#include "capture/compositor/WebcamInset.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QRgb grey = qRgb(128, 128, 128);
const QRgb red = qRgb(255, 0, 0);

WatermarkConfig textWatermark(WatermarkCorner corner = WatermarkCorner::topRight) {
  WatermarkConfig config;
  config.isEnabled = true;
  config.customText = u"Brivora"_s;
  config.corner = corner;
  config.opacity = 1;
  return config;
}

QImage redImage(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(red);
  return image;
}

// The && stops the byte compare unless the sizes match, and byteCount is taken from a alone.
bool sameBytes(const PixelBuffer& a, const PixelBuffer& b) {
  return a.width() == b.width() && a.height() == b.height() && std::memcmp(a.data(), b.data(), a.byteCount()) == 0;
}

// A point inside the watermark box, in its right padding, clear of the text
// and its shadow.
QPoint insideWatermarkBox(int width, int height, const WatermarkConfig& config) {
  // Rebuilds the badge layout as rendering does: 21 pt bold times the scale but not under 13,
  // trimmed text, no logo.
  const double s = WatermarkBadge::scale(width, height, config.scalePercent);
  const QFont font = CardCanvas::systemFont(std::max(21 * s, 13.0), QFont::Bold);
  const QSizeF text = CardCanvas::textSize(font, config.customText.trimmed());
  const QRectF box = WatermarkBadge::layout(width, height, config.corner, s, text, QSize()).box;
  // 3 px in from the box's right edge lies inside the 12 × scale right padding at scale 1, so the
  // sample sees only the box's darkening.
  return {int(box.right()) - 3, int(box.center().y())};
}

TEST(VideoFrameCompositor, nothingToDrawReturnsTheSourceItself) {
  WatermarkConfig disabled = textWatermark();
  disabled.isEnabled = false;
  WatermarkConfig blank = textWatermark();
  blank.customText = u" \n "_s;
  blank.logoImagePath = u"\t"_s;
  VideoFrameCompositor compositor;
  const PixelBufferRef source = filledFrame(1280, 720, grey);
  // A default config, a disabled one and one whose text and logo are whitespace only all count as
  // nothing to draw.
  for (const WatermarkConfig& config : {WatermarkConfig(), disabled, blank}) {
    CompositionOptions options;
    options.watermarkConfig = config;
    // Pointer equality: the source ref itself comes back, not a copy.
    EXPECT_EQ(compositor.processFrameIfNeeded(source, options), source);
  }
}

struct SmallFrameRow {
  int width, height;
  bool composed;
};
// A frame with 63 px on either side is passed through; 64x64 is the smallest one composed.
const SmallFrameRow smallFrameRows[] = {{63, 720, false}, {1280, 63, false}, {63, 63, false}, {64, 64, true}};

TEST(VideoFrameCompositor, framesUnder64PixelsPassUnchangedWithoutTheShield) {
  VideoFrameCompositor compositor;
  CompositionOptions options;
  options.watermarkConfig = textWatermark();
  for (const SmallFrameRow& row : smallFrameRows) {
    SCOPED_TRACE(testing::Message() << row.width << 'x' << row.height);
    const PixelBufferRef source = filledFrame(row.width, row.height, grey);
    const PixelBufferRef output = compositor.processFrameIfNeeded(source, options);
    ASSERT_TRUE(output);
    // A composed frame comes back as a new buffer, never as the source.
    EXPECT_EQ(output == source, !row.composed);
  }
}

// A frame the shield cannot cover must never go out: the engine drops it.
TEST(VideoFrameCompositor, underTheShieldFramesUnder64PixelsAreWithheld) {
  VideoFrameCompositor compositor;
  CompositionOptions options;
  options.isPrivacyShieldOn = true;
  for (const SmallFrameRow& row : smallFrameRows) {
    SCOPED_TRACE(testing::Message() << row.width << 'x' << row.height);
    const PixelBufferRef source = filledFrame(row.width, row.height, grey);
    const PixelBufferRef output = compositor.processFrameIfNeeded(source, options);
    if (row.composed) {
      ASSERT_TRUE(output);
      EXPECT_NE(output, source);
    } else {
      // A null ref tells the caller to drop the frame.
      EXPECT_FALSE(output);
    }
  }
}

TEST(VideoFrameCompositor, shieldReplacesTheScreen) {
  VideoFrameCompositor compositor;
  CompositionOptions options;
  options.isPrivacyShieldOn = true;
  options.shieldTitle = u"곧 돌아옵니다"_s;
  const PixelBufferRef source = filledFrame(1280, 720, grey);
  const PixelBufferRef output = compositor.processFrameIfNeeded(source, options);
  ASSERT_TRUE(output && output != source);
  const QImage card = compositor.shieldCard(1280, 720, options.shieldTitle, {});
  for (const QPoint p : {QPoint(0, 0), QPoint(640, 360), QPoint(300, 360), QPoint(1279, 719)}) {
    // Every sampled pixel matches the cached card exactly, corners and centre alike.
    EXPECT_EQ(pixelAt(*output, p.x(), p.y()), pixelAt(card, p.x(), p.y()));
  }
  // The compositor must not write into the source frame.
  EXPECT_EQ(std::memcmp(source->data(), filledFrame(1280, 720, grey)->data(), source->byteCount()), 0);
}

TEST(VideoFrameCompositor, shieldWithWatermarkDrawsTheWatermarkOverTheCardAndNothingElse) {
  VideoFrameCompositor compositor;
  CompositionOptions options;
  options.isPrivacyShieldOn = true;
  options.watermarkConfig = textWatermark(WatermarkCorner::bottomRight);
  options.webcamImage = redImage({640, 480});
  options.windowAnnotationImage = redImage({1280, 720});
  const PixelBufferRef output = compositor.processFrameIfNeeded(filledFrame(1280, 720, grey), options);
  ASSERT_TRUE(output);
  const QImage card = compositor.shieldCard(1280, 720, {}, {});
  const QPoint inBox = insideWatermarkBox(1280, 720, options.watermarkConfig);
  EXPECT_TRUE(
      colorNear(pixelAt(*output, inBox.x(), inBox.y()), blended(pixelAt(card, inBox.x(), inBox.y()), 0, 0.32), 2));
  const QPointF camera = WebcamInset::centre(1280, 720, 144, WebcamCorner::bottomRight);
  // The webcam inset and the annotation are not drawn under the shield, so the card shows through
  // at the camera centre and at (640, 100), where the red annotation would otherwise be.
  EXPECT_EQ(pixelAt(*output, int(camera.x()), int(camera.y())), pixelAt(card, int(camera.x()), int(camera.y())));
  EXPECT_EQ(pixelAt(*output, 640, 100), pixelAt(card, 640, 100));
}

TEST(VideoFrameCompositor, watermarkDarkensItsOwnCornerOnly) {
  const WatermarkCorner corners[] = {WatermarkCorner::bottomRight, WatermarkCorner::bottomLeft,
                                     WatermarkCorner::topRight, WatermarkCorner::topLeft};
  VideoFrameCompositor compositor;
  for (const WatermarkCorner corner : corners) {
    SCOPED_TRACE(rawValue(corner).toStdString());
    CompositionOptions options;
    options.watermarkConfig = textWatermark(corner);
    const PixelBufferRef output = compositor.processFrameIfNeeded(filledFrame(1280, 720, grey), options);
    ASSERT_TRUE(output);
    for (const WatermarkCorner other : corners) {
      const QPoint p = insideWatermarkBox(1280, 720, textWatermark(other));
      // Black at 0.32 over the grey inside the box.
      EXPECT_TRUE(colorNear(pixelAt(*output, p.x(), p.y()), other == corner ? qRgb(87, 87, 87) : grey, 1))
          << "sampled in the " << rawValue(other).toStdString() << " box";
    }
  }
}

TEST(VideoFrameCompositor, annotationIsDrawnOverTheScreen) {
  QImage annotation(1280, 720, QImage::Format_ARGB32_Premultiplied);
  annotation.fill(Qt::transparent);
  // A 50x50 red square at alpha 128 from (100, 100), the rest transparent.
  QPainter(&annotation).fillRect(100, 100, 50, 50, QColor(255, 0, 0, 128));
  VideoFrameCompositor compositor;
  CompositionOptions options;
  options.windowAnnotationImage = annotation;
  const PixelBufferRef output = compositor.processFrameIfNeeded(filledFrame(1280, 720, grey), options);
  ASSERT_TRUE(output);
  // (120, 120) is inside the square, blended at 128/255; (200, 120) is outside and must stay
  // exactly grey.
  EXPECT_TRUE(colorNear(pixelAt(*output, 120, 120), blended(grey, red, 128 / 255.0), 1));
  EXPECT_EQ(pixelAt(*output, 200, 120), grey);
}

TEST(VideoFrameCompositor, webcamInsetUnderTheWatermark) {
  VideoFrameCompositor compositor;
  CompositionOptions options;
  options.webcamImage = redImage({640, 480});
  options.webcamCorner = WebcamCorner::topLeft;
  options.watermarkConfig = textWatermark(WatermarkCorner::topLeft);
  const PixelBufferRef output = compositor.processFrameIfNeeded(filledFrame(1280, 720, grey), options);
  ASSERT_TRUE(output);
  // The watermark box crosses the inset: the camera under it is darkened.
  const QPoint p = insideWatermarkBox(1280, 720, options.watermarkConfig);
  const QPointF centre = WebcamInset::centre(1280, 720, 144, WebcamCorner::topLeft);
  // Asserts that the watermark sample falls within 65 px of the inset centre, so the sample lands
  // on the camera.
  ASSERT_LT(QLineF(p, centre).length(), 65);
  // The camera is drawn first and the watermark box then darkens it: 255 × 0.68 ≈ 173 red.
  EXPECT_TRUE(colorNear(pixelAt(*output, p.x(), p.y()), blended(red, 0, 0.32), 2));
  // 40 px below the centre lies below the watermark box, where the camera shows undarkened.
  EXPECT_EQ(pixelAt(*output, int(centre.x()), int(centre.y()) + 40), red);
}

TEST(VideoFrameCompositor, aTinyCameraImageLeavesTheScreenAsItIs) {
  VideoFrameCompositor compositor;
  CompositionOptions options;
  // A 640x8 camera image is not drawn as an inset: the output is a new buffer whose bytes equal
  // the source's.
  options.webcamImage = redImage({640, 8});
  const PixelBufferRef source = filledFrame(1280, 720, grey);
  const PixelBufferRef output = compositor.processFrameIfNeeded(source, options);
  ASSERT_TRUE(output && output != source);
  EXPECT_TRUE(sameBytes(*output, *source));
}

TEST(VideoFrameCompositor, cardsAreDrawnOncePerKey) {
  VideoFrameCompositor compositor;
  // QImage::cacheKey matches only for the same image data, so an equal key shows the card was
  // reused rather than drawn again.
  const qint64 card = compositor.shieldCard(1280, 720, u"A"_s, u"B"_s).cacheKey();
  EXPECT_EQ(compositor.shieldCard(1280, 720, u"A"_s, u"B"_s).cacheKey(), card);
  EXPECT_NE(compositor.shieldCard(1280, 720, u"A2"_s, u"B"_s).cacheKey(), card);
  // Going back to A/B after A2 draws a new card, because the cache keeps a single entry.
  EXPECT_NE(compositor.shieldCard(1280, 720, u"A"_s, u"B"_s).cacheKey(), card);  // only the last card is kept

  WatermarkConfig config = textWatermark();
  const qint64 badge = compositor.watermark(1280, 720, config)->image.cacheKey();
  EXPECT_EQ(compositor.watermark(1280, 720, config)->image.cacheKey(), badge);
  // 1.009 × 100 = 100.9, truncated to 100 as with opacity 1, so the badge cache key is unchanged.
  config.opacity = 1.009;  // the same integer percent: the same key
  EXPECT_EQ(compositor.watermark(1280, 720, config)->image.cacheKey(), badge);
  config.opacity = 0.5;
  EXPECT_NE(compositor.watermark(1280, 720, config)->image.cacheKey(), badge);
}

TEST(VideoFrameCompositor, composingTwiceGivesTheSamePicture) {
  VideoFrameCompositor compositor;
  CompositionOptions options;
  options.watermarkConfig = textWatermark();
  // Two separate buffers from the pool holding identical bytes show that composing does not depend
  // on what a pool buffer held before.
  const PixelBufferRef first = compositor.processFrameIfNeeded(filledFrame(1280, 720, grey), options);
  const PixelBufferRef second = compositor.processFrameIfNeeded(filledFrame(1280, 720, grey), options);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_TRUE(sameBytes(*first, *second));
}

TEST(VideoFrameCompositor, noFreeBufferGivesNone) {
  VideoFrameCompositor compositor;
  CompositionOptions options;
  options.isPrivacyShieldOn = true;
  const PixelBufferRef source = filledFrame(128, 72, grey);
  std::vector<PixelBufferRef> held;
  // Holding every output keeps its buffer in use, so the loop ends when the pool has none free;
  // the 64 cap stops a pool that never runs out.
  while (PixelBufferRef output = compositor.processFrameIfNeeded(source, options)) {
    held.push_back(output);
    ASSERT_LE(held.size(), 64u);
  }
  EXPECT_GE(held.size(), 4u);
  held.pop_back();
  // Dropping one held ref frees its buffer for the next frame.
  EXPECT_TRUE(compositor.processFrameIfNeeded(source, options));  // a buffer came back to the pool
}

TEST(VideoFrameCompositor, aNewFrameSizeGetsBuffersOfThatSize) {
  VideoFrameCompositor compositor;
  CompositionOptions options;
  options.isPrivacyShieldOn = true;
  const PixelBufferRef small = compositor.processFrameIfNeeded(filledFrame(128, 72, grey), options);
  // After the size changes, the pool's buffers take the new dimensions.
  const PixelBufferRef large = compositor.processFrameIfNeeded(filledFrame(640, 360, grey), options);
  ASSERT_TRUE(small && large);
  EXPECT_EQ(QSize(small->width(), small->height()), QSize(128, 72));
  EXPECT_EQ(QSize(large->width(), large->height()), QSize(640, 360));
}

TEST(VideoFrameCompositor, nonFiniteWatermarkSettingsDoNotFail) {
  VideoFrameCompositor compositor;
  CompositionOptions options;
  options.watermarkConfig = textWatermark();
  // NaN opacity and infinite scale go through the clamps in WatermarkBadge::alpha and scale, so
  // composition still gives a frame.
  options.watermarkConfig.opacity = std::numeric_limits<double>::quiet_NaN();
  options.watermarkConfig.scalePercent = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(compositor.processFrameIfNeeded(filledFrame(1280, 720, grey), options));
}

}  // namespace
