#pragma once

#include "platform/display/ScreenCapture.h"

#include <cstdint>
#include <memory>
#include <thread>

class CaptureSession;
class FrameDelivery;
class FrameTicker;
class SharedMemoryStock;

// A capture stream on a thread of its own: at every tick of the frame
// interval it delivers a fresh picture (`complete`) or, when neither the
// picture nor the pointer changed, the last one again as `idle`. A tick is
// skipped while `queueDepth` frames still wait in the queue or every pooled
// buffer is in use; the count is logged when the stream stops, and the next
// frame tells how many of the ticks passed over had a changed picture.
class XcbCaptureStream final : public VideoCaptureStream {
 public:
  // Beyond the frames waiting in the queue: the one the consumer holds, the
  // last picture kept for idle frames, and the one being drawn. These are
  // made before the first tick.
  static constexpr size_t extraBuffers = 3;

  // The frames take their memory from `stock` while it has some.
  XcbCaptureStream(const CaptureFilter& filter, const CaptureConfiguration& configuration, SerialQueue& queue,
                   ScreenCaptureService::FrameHandler onFrame, ScreenCaptureService::StopHandler onStop,
                   std::shared_ptr<SharedMemoryStock> stock = nullptr);
  ~XcbCaptureStream() override;

  bool start(QString& error) override;
  void stop() override;

 private:
  void run();
  // `lostPictures`: the count of why, when the tick had a changed picture.
  void skipTick(uint32_t* lostPictures);

  const CaptureFilter filter_;
  const CaptureConfiguration configuration_;
  const size_t queueDepth_;
  const std::shared_ptr<SharedMemoryStock> stock_;
  const std::shared_ptr<FrameDelivery> delivery_;
  std::unique_ptr<CaptureSession> session_;
  std::unique_ptr<FrameTicker> ticker_;
  std::shared_ptr<PixelBufferPool> pool_;
  PixelBufferRef last_;
  uint64_t skippedTicks_ = 0;
  SkippedPictures droppedSinceLastFrame_;
  bool started_ = false;
  std::thread thread_;
};
