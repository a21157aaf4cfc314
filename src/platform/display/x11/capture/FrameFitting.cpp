/*
 * Letterboxes a BGRX picture into a frame. fittedRect finds the largest centred rectangle with the
 * picture's aspect ratio, and drawFitted blackens the bars around it, then copies rows or scales
 * with libyuv, making alpha opaque either way.
 */
#include "platform/display/x11/capture/FrameFitting.h"

#include "platform/media/PixelBuffer.h"

#include <libyuv.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int bytesPerPixel = 4;
// On a little-endian word the high byte is the fourth byte, the alpha. OR-ing this sets it, and
// stored alone it is opaque black.
constexpr uint32_t opaqueBlack = 0xff000000;

uint8_t* pixelAt(PixelBuffer& frame, int x, int y) {
  return frame.data() + static_cast<size_t>(y) * frame.bytesPerRow() + static_cast<size_t>(x) * bytesPerPixel;
}

// Copies pixels with their alpha set: the X byte of captured pixels is
// undefined, and whoever reads the frame as BGRA must see it opaque. The
// source may be the target. Whole words, so that the compiler vectorises it.
void copyOpaque(uint8_t* target, const uint8_t* source, int count) {
  for (int x = 0; x < count; ++x) {
    uint32_t pixel;
    std::memcpy(&pixel, source + x * bytesPerPixel, sizeof pixel);
    pixel |= opaqueBlack;
    std::memcpy(target + x * bytesPerPixel, &pixel, sizeof pixel);
  }
}

void fillBlack(PixelBuffer& frame, const QRect& rect) {
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    uint8_t* row = pixelAt(frame, rect.x(), y);
    for (int x = 0; x < rect.width(); ++x) std::memcpy(row + x * bytesPerPixel, &opaqueBlack, sizeof opaqueBlack);
  }
}

}  // namespace

QRect fittedRect(const QSize& source, const QSize& frame) {
  if (source.isEmpty() || frame.isEmpty()) return {};
  // For example, 1920x1080 into 1280x1024 takes scale min(0.667, 0.948) = 0.667, giving 1280x720
  // at (0, 152). The clamps keep each side between one pixel and the frame's size despite
  // rounding.
  const double scale = std::min(static_cast<double>(frame.width()) / source.width(),
                                static_cast<double>(frame.height()) / source.height());
  const int width = std::clamp(static_cast<int>(std::lround(source.width() * scale)), 1, frame.width());
  const int height = std::clamp(static_cast<int>(std::lround(source.height() * scale)), 1, frame.height());
  return {(frame.width() - width) / 2, (frame.height() - height) / 2, width, height};
}

void drawFitted(const uint8_t* pixels, const QSize& size, PixelBuffer& frame) {
  const QRect whole(0, 0, frame.width(), frame.height());
  const QRect target = fittedRect(size, whole.size());
  // An empty source or frame leaves no place for the picture, so the whole frame goes black.
  if (target.isEmpty()) {
    fillBlack(frame, whole);
    return;
  }
  // The bars: above, below, left and right of the picture.
  fillBlack(frame, QRect(0, 0, whole.width(), target.top()));
  // Bars of zero height or width, like the side bars in the example above, fill nothing.
  fillBlack(frame, QRect(0, target.bottom() + 1, whole.width(), whole.bottom() - target.bottom()));
  fillBlack(frame, QRect(0, target.top(), target.left(), target.height()));
  fillBlack(frame, QRect(target.right() + 1, target.top(), whole.right() - target.right(), target.height()));

  const int sourceStride = size.width() * bytesPerPixel;
  if (target.size() == size) {
    for (int y = 0; y < size.height(); ++y) {
      copyOpaque(pixelAt(frame, target.x(), target.y() + y), pixels + static_cast<size_t>(y) * sourceStride,
                 size.width());
    }
    return;
  }
  // The scale writes straight into the frame at the target's top left with the frame's stride. Its
  // alpha comes from the undefined X byte, so the rows are made opaque in place afterwards.
  libyuv::ARGBScale(pixels, sourceStride, size.width(), size.height(), pixelAt(frame, target.x(), target.y()),
                    frame.bytesPerRow(), target.width(), target.height(), libyuv::kFilterBox);
  for (int y = 0; y < target.height(); ++y) {
    uint8_t* row = pixelAt(frame, target.x(), target.y() + y);
    copyOpaque(row, row, target.width());
  }
}
