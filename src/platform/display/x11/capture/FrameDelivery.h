#pragma once

#include "platform/display/ScreenCapture.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

class SerialQueue;

// Posts a stream's frames and its end to the stream's queue, and closes that
// way for good: once close() has returned no handler runs any more, not even
// for posts still waiting in the queue. The posted tasks share it, so it
// outlives the stream while any of them waits.
class FrameDelivery : public std::enable_shared_from_this<FrameDelivery> {
 public:
  static std::shared_ptr<FrameDelivery> create(SerialQueue& queue, ScreenCaptureService::FrameHandler onFrame,
                                               ScreenCaptureService::StopHandler onStop);

  // Frames posted whose handler has not run yet.
  size_t pending() const { return pending_.load(); }
  void deliverFrame(VideoFrame frame);
  // Runs the stop handler once, after which no frame handler runs.
  void deliverStop(QString reason);
  // Waits for a handler that is running to return, unless called from
  // inside that handler; a handler therefore must not wait for the thread
  // that closes.
  void close();

 private:
  FrameDelivery(SerialQueue& queue, ScreenCaptureService::FrameHandler onFrame,
                ScreenCaptureService::StopHandler onStop);

  SerialQueue& queue_;
  const ScreenCaptureService::FrameHandler onFrame_;
  const ScreenCaptureService::StopHandler onStop_;
  // Held while a handler runs; recursive so that a handler may close.
  std::recursive_mutex mutex_;
  // Set before close() waits for the mutex: the posts still waiting are
  // dropped at once instead of running their handlers ahead of it.
  std::atomic<bool> closed_ = false;
  std::atomic<size_t> pending_{0};
};
