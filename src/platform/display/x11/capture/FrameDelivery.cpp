/*
 * Posts frames and the stop to the stream's serial queue, and each task keeps the delivery alive.
 * A recursive mutex is held around every handler call and an atomic closed flag is checked under
 * it, which lets close() drop waiting tasks and wait out a running one.
 */
#include "platform/display/x11/capture/FrameDelivery.h"

#include "core/SerialQueue.h"

std::shared_ptr<FrameDelivery> FrameDelivery::create(SerialQueue& queue, ScreenCaptureService::FrameHandler onFrame,
                                                     ScreenCaptureService::StopHandler onStop) {
  return std::shared_ptr<FrameDelivery>(new FrameDelivery(queue, std::move(onFrame), std::move(onStop)));
}

FrameDelivery::FrameDelivery(SerialQueue& queue, ScreenCaptureService::FrameHandler onFrame,
                             ScreenCaptureService::StopHandler onStop)
    : queue_(queue), onFrame_(std::move(onFrame)), onStop_(std::move(onStop)) {}

void FrameDelivery::deliverFrame(VideoFrame frame) {
  // Counted before the post and uncounted as soon as the task runs, even when closed, so pending()
  // is the number of frames still queued.
  ++pending_;
  queue_.async([self = shared_from_this(), frame = std::move(frame)] {
    --self->pending_;
    std::lock_guard lock(self->mutex_);
    if (!self->closed_ && self->onFrame_) self->onFrame_(frame);
  });
}

void FrameDelivery::deliverStop(QString reason) {
  queue_.async([self = shared_from_this(), reason = std::move(reason)] {
    std::lock_guard lock(self->mutex_);
    // Only the first stop to run calls its handler, because exchange(true) also closes, and later
    // frames are dropped.
    if (!self->closed_.exchange(true) && self->onStop_) self->onStop_(reason);
  });
}

void FrameDelivery::close() {
  closed_ = true;
  // A handler that saw the delivery open holds the mutex until it returns.
  std::lock_guard lock(mutex_);
}
