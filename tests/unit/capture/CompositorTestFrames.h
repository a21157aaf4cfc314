/*
 * Builds solid-colour frames and reads their pixels back, so compositor tests can check output
 * colours within a tolerance. filledFrame paints a PixelBuffer through a QImage that views its
 * memory. pixelAt reads a PixelBuffer or a QImage as an opaque QRgb. colorNear compares each
 * channel, and blended predicts the colour an alpha mix should give.
 */
#pragma once

// Frames and pixel checks shared by the compositor's tests.
#include "platform/media/PixelBuffer.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

inline PixelBufferRef filledFrame(int width, int height, QRgb color) {
  auto frame = std::make_shared<PixelBuffer>(width, height);
  // The temporary QImage paints the buffer's own bytes. Passing bytesPerRow keeps padded rows
  // aligned.
  QImage(frame->data(), width, height, frame->bytesPerRow(), QImage::Format_RGB32).fill(color);
  return frame;
}

inline QRgb pixelAt(const PixelBuffer& frame, int x, int y) {
  // Each pixel takes four bytes, with blue, green and red at offsets 0, 1 and 2; the fourth byte
  // is ignored.
  const uint8_t* bytes = frame.data() + y * frame.bytesPerRow() + x * 4;
  return qRgb(bytes[2], bytes[1], bytes[0]);
}

// Alpha is forced to opaque so the result compares equal to qRgb values.
inline QRgb pixelAt(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xff000000; }

inline ::testing::AssertionResult colorNear(QRgb actual, QRgb expected, int tolerance) {
  const bool near = std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
                    std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
                    std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
  if (near) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "colour (" << qRed(actual) << ", " << qGreen(actual) << ", " << qBlue(actual)
                                       << "), expected (" << qRed(expected) << ", " << qGreen(expected) << ", "
                                       << qBlue(expected) << ") within " << tolerance;
}

// `over` blended onto `under` at `amount`, as 8-bit colours.
inline QRgb blended(QRgb under, QRgb over, double amount) {
  // Adding 0.5 before truncating rounds to the nearest value: 0 under 255 at 0.5 gives 127.5 +
  // 0.5, which is 128.
  const auto mix = [amount](int a, int b) { return static_cast<int>(a + (b - a) * amount + 0.5); };
  return qRgb(mix(qRed(under), qRed(over)), mix(qGreen(under), qGreen(over)), mix(qBlue(under), qBlue(over)));
}
