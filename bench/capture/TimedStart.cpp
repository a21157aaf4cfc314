/*
 * StartTimeline keeps named moments as milliseconds after begin, only the first mark of each
 * stage, under one mutex so marks and reads may come from different threads. The timed wrappers
 * forward each call to the real service and mark a StartStage. The content query and stream
 * creation are marked before the real call; the stream start and the writer calls are marked after
 * it.
 */
#include "TimedStart.h"

#include <algorithm>

void StartTimeline::begin() {
  std::lock_guard lock(mutex_);
  begun_ = true;
  start_ = Clock::now();
  stages_.clear();
}

void StartTimeline::mark(const std::string& stage) { markAt(stage, Clock::now()); }

void StartTimeline::markAt(const std::string& stage, Clock::time_point when) {
  std::lock_guard lock(mutex_);
  // Marks before the first begin are dropped.
  if (!begun_) return;
  if (std::any_of(stages_.begin(), stages_.end(), [&](const auto& seen) { return seen.first == stage; })) return;
  // A moment earlier than begin, possible through markAt, gives a negative count.
  stages_.emplace_back(stage, std::chrono::duration<double, std::milli>(when - start_).count());
}

std::vector<std::pair<std::string, double>> StartTimeline::stages() const {
  std::lock_guard lock(mutex_);
  // Returned as a copy taken under the lock.
  return stages_;
}

bool StartTimeline::reached(const std::string& stage) const {
  std::lock_guard lock(mutex_);
  return std::any_of(stages_.begin(), stages_.end(), [&](const auto& seen) { return seen.first == stage; });
}

namespace {

class TimedStream : public VideoCaptureStream {
 public:
  TimedStream(std::unique_ptr<VideoCaptureStream> real, StartTimeline& timeline)
      : real_(std::move(real)), timeline_(timeline) {}

  bool start(QString& error) override {
    const bool started = real_->start(error);
    // Marked once the real start returns, whether it succeeded or not.
    timeline_.mark(StartStage::captureStarted);
    return started;
  }
  void stop() override { real_->stop(); }

 private:
  std::unique_ptr<VideoCaptureStream> real_;
  StartTimeline& timeline_;
};

class TimedWriter : public ForwardingWriter {
 public:
  TimedWriter(std::unique_ptr<MediaFileWriter> real, StartTimeline& timeline)
      : ForwardingWriter(std::move(real)), timeline_(timeline) {}

  bool addVideoInput(const VideoTrackSettings& settings) override {
    const bool added = real_->addVideoInput(settings);
    timeline_.mark(StartStage::videoEncoderOpen);
    return added;
  }
  bool addAudioInput(const AudioTrackSettings& settings) override {
    const bool added = real_->addAudioInput(settings);
    timeline_.mark(StartStage::audioEncoderOpen);
    return added;
  }
  bool startWriting() override {
    const bool started = real_->startWriting();
    timeline_.mark(StartStage::headerWritten);
    return started;
  }
  bool appendVideo(const PixelBufferRef& frame, MediaTime pts) override {
    const bool appended = real_->appendVideo(frame, pts);
    // Only an accepted picture marks the stage timeEngineStarts waits for.
    if (appended) timeline_.mark(StartStage::firstPictureWritten);
    return appended;
  }

 private:
  StartTimeline& timeline_;
};

}  // namespace

std::optional<ShareableContent> TimedScreenCapture::shareableContent(QString& error) {
  // The first thing the engine does with a start request.
  timeline_.mark(StartStage::queueTook);
  return real_.shareableContent(error);
}

std::unique_ptr<VideoCaptureStream> TimedScreenCapture::createStream(const CaptureFilter& filter,
                                                                     const CaptureConfiguration& configuration,
                                                                     SerialQueue& queue, FrameHandler onFrame,
                                                                     StopHandler onStop) {
  timeline_.mark(StartStage::soundRunning);
  // Every complete frame marks both frame stages; the timeline keeps only the first of each.
  auto timedFrame = [this, onFrame = std::move(onFrame)](const VideoFrame& frame) {
    if (frame.status == VideoFrame::Status::complete && frame.presentationTime.isValid()) {
      // Capture times are on CLOCK_MONOTONIC, as the steady clock is.
      const auto grabbed = std::chrono::nanoseconds(frame.presentationTime.convertedTo(1'000'000'000).value());
      timeline_.markAt(StartStage::firstFrameGrabbed, StartTimeline::Clock::time_point(grabbed));
      timeline_.mark(StartStage::firstFrameAtWriter);
    }
    onFrame(frame);
  };
  auto stream = real_.createStream(filter, configuration, queue, std::move(timedFrame), std::move(onStop));
  // A null stream from the real service is returned unwrapped.
  if (!stream) return nullptr;
  return std::make_unique<TimedStream>(std::move(stream), timeline_);
}

void TimedWriterFactory::created() { timeline_.mark(StartStage::fileReserved); }

std::unique_ptr<MediaFileWriter> TimedWriterFactory::wrap(std::unique_ptr<MediaFileWriter> writer) {
  return std::make_unique<TimedWriter>(std::move(writer), timeline_);
}
