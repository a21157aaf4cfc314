#pragma once

#include "platform/display/ScreenCapture.h"

#include <cstdint>
#include <memory>
#include <thread>

class CaptureSession;
class FrameDelivery;
class FrameTicker;

// A capture stream on a thread of its own: at every tick of the frame
// interval it delivers a fresh picture (`complete`) or, when neither the
// picture nor the pointer changed, the last one again as `idle`. A tick is
// skipped while `queueDepth` frames still wait in the queue or every pooled
// buffer is in use; the count is logged when the stream stops, and the next
// frame tells how many of the ticks passed over had a changed picture.
class XcbCaptureStream final : public VideoCaptureStream {
 public:
  XcbCaptureStream(const CaptureFilter& filter, const CaptureConfiguration& configuration, SerialQueue& queue,
                   ScreenCaptureService::FrameHandler onFrame, ScreenCaptureService::StopHandler onStop);
  ~XcbCaptureStream() override;

  bool start(QString& error) override;
  void stop() override;

 private:
  void run();
  void skipTick(bool changed);

  const CaptureFilter filter_;
  const CaptureConfiguration configuration_;
  const size_t queueDepth_;
  const std::shared_ptr<FrameDelivery> delivery_;
  std::unique_ptr<CaptureSession> session_;
  std::unique_ptr<FrameTicker> ticker_;
  std::shared_ptr<PixelBufferPool> pool_;
  PixelBufferRef last_;
  uint64_t skippedTicks_ = 0;
  uint32_t droppedSinceLastFrame_ = 0;
  bool started_ = false;
  std::thread thread_;
};
