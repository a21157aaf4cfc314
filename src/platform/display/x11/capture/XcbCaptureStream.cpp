#include "platform/display/x11/capture/XcbCaptureStream.h"

#include "platform/display/x11/capture/CaptureSession.h"
#include "platform/display/x11/capture/CaptureTexts.h"
#include "platform/display/x11/capture/FrameDelivery.h"
#include "platform/display/x11/capture/FrameTicker.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <utility>

#include <pthread.h>

XcbCaptureStream::XcbCaptureStream(const CaptureFilter& filter, const CaptureConfiguration& configuration,
                                   SerialQueue& queue, ScreenCaptureService::FrameHandler onFrame,
                                   ScreenCaptureService::StopHandler onStop,
                                   std::shared_ptr<SharedMemoryStock> stock)
    : filter_(filter),
      configuration_(configuration),
      queueDepth_(static_cast<size_t>(std::max(configuration.queueDepth, 1))),
      stock_(std::move(stock)),
      delivery_(FrameDelivery::create(queue, std::move(onFrame), std::move(onStop))) {}

XcbCaptureStream::~XcbCaptureStream() { stop(); }

bool XcbCaptureStream::start(QString& error) {
  if (started_) {
    error = CaptureTexts::startedTwice();
    return false;
  }
  const double interval = configuration_.minimumFrameInterval;
  if (!std::isfinite(interval) || interval <= 0) {
    error = CaptureTexts::badFrameInterval();
    return false;
  }
  session_ = CaptureSession::open(filter_, configuration_, error, stock_.get());
  if (!session_) return false;
  // Frames the server writes into: a picture of the frame's size needs no copy.
  pool_ = PixelBufferPool::create(configuration_.width, configuration_.height, queueDepth_ + extraBuffers,
                                  [session = session_.get()] { return session->makeFrame(); });
  // A fresh frame costs tens of milliseconds of page faults, in the server
  // at its first grab and here at its first reading. Paid before the first
  // tick, the first second of a recording loses no frames to them.
  pool_->prepare(extraBuffers, [this](PixelBuffer& frame) {
    session_->render(frame);
    frame.touchPages();
  });
  ticker_ = std::make_unique<FrameTicker>(interval);
  if (!ticker_->isValid()) {
    error = CaptureTexts::noTimerLeft();
    return false;
  }
  started_ = true;
  thread_ = std::thread([this] { run(); });
  return true;
}

void XcbCaptureStream::stop() {
  if (thread_.joinable()) {
    ticker_->interrupt();
    thread_.join();
    // Closes the X connection, which also ends any redirection it made.
    session_.reset();
    if (skippedTicks_ > 0) {
      qInfo("Screen capture skipped %llu frames: the consumer or the capture fell behind.",
            static_cast<unsigned long long>(skippedTicks_));
    }
  }
  delivery_->close();
}

void XcbCaptureStream::run() {
  pthread_setname_np(pthread_self(), "screen capture");
  while (const uint64_t ticks = ticker_->wait()) {
    skippedTicks_ += ticks - 1;
    if (const std::optional<QString> reason = session_->processEvents()) {
      delivery_->deliverStop(*reason);
      return;
    }
    if (!session_->isReady()) continue;
    // A tick passed over loses a picture only when there was a newer one
    // than the last delivered: a still screen loses nothing.
    const bool changed = !last_ || session_->hasChanged();
    if (changed) droppedSinceLastFrame_.late += static_cast<uint32_t>(ticks - 1);
    if (delivery_->pending() >= queueDepth_) {
      skipTick(changed ? &droppedSinceLastFrame_.queueFull : nullptr);
      continue;
    }
    if (!changed) {
      delivery_->deliverFrame(
          {last_, MediaTime::hostTimeNow(), VideoFrame::Status::idle, std::exchange(droppedSinceLastFrame_, {})});
      continue;
    }
    PixelBufferRef buffer = pool_->take();
    if (!buffer) {
      skipTick(&droppedSinceLastFrame_.noBuffer);
      continue;
    }
    const MediaTime grabTime = MediaTime::hostTimeNow();
    if (!session_->render(*buffer)) continue;
    last_ = buffer;
    delivery_->deliverFrame(
        {std::move(buffer), grabTime, VideoFrame::Status::complete, std::exchange(droppedSinceLastFrame_, {})});
  }
}

void XcbCaptureStream::skipTick(uint32_t* lostPictures) {
  ++skippedTicks_;
  if (lostPictures) ++*lostPictures;
}
