#pragma once

#include "core/WatermarkConfig.h"
#include "live/LiveSettings.h"
#include "platform/media/PixelBuffer.h"

#include <QImage>
#include <QString>

#include <optional>

// Tells whether recorded frames are all black (a protected or sleeping screen).
class BlackFrameDetection {
 public:
  virtual ~BlackFrameDetection() = default;
  virtual bool inspect(const PixelBuffer& frame) = 0;
  virtual void reset() = 0;
};

// What the compositor draws into one frame.
struct CompositionOptions {
  bool isPrivacyShieldOn = false;
  QString shieldTitle;
  QString shieldSubtitle;
  std::optional<QImage> webcamImage;
  WebcamCorner webcamCorner = WebcamCorner::bottomRight;
  double webcamSizeFraction = 0.2;
  WatermarkConfig watermarkConfig;
  std::optional<QImage> windowAnnotationImage;
};

// Draws the privacy shield, annotations, webcam inset and watermark.
class FrameCompositing {
 public:
  virtual ~FrameCompositing() = default;
  // A new buffer with everything drawn; the source itself when there is
  // nothing to draw, or when the frame is too small to draw on; none when
  // drawing was needed but not possible (the caller then decides what to do
  // with the source frame), and always none for a frame the privacy shield
  // cannot cover.
  virtual PixelBufferRef processFrameIfNeeded(const PixelBufferRef& source, const CompositionOptions& options) = 0;
};

// The camera of the webcam inset.
class WebcamFrameSource {
 public:
  virtual ~WebcamFrameSource() = default;
  virtual void start() = 0;
  virtual void stop() = 0;
  // The newest mirrored camera picture; readable from the writer queue.
  virtual std::optional<QImage> latestCameraImage() = 0;
};
