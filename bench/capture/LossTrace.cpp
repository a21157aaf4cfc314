#include "LossTrace.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr size_t arrivalsKept = 64;

double nowSeconds() { return MediaTime::hostTimeNow().seconds(); }

class TracedWriter : public ForwardingWriter {
 public:
  TracedWriter(std::unique_ptr<MediaFileWriter> real, LossTrace& trace)
      : ForwardingWriter(std::move(real)), trace_(trace) {}

  // The writer queue asks this before each changed picture, and drops the
  // picture when the answer is no.
  bool isVideoReadyForMoreData() const override {
    const bool ready = real_->isVideoReadyForMoreData();
    if (!ready) trace_.encoderRefused();
    return ready;
  }

 private:
  LossTrace& trace_;
};

}  // namespace

// The capture skips a tick when it wakes after it, or when `queueDepth`
// frames still wait for their handler; which of the two it was shows in how
// many had been grabbed and not yet handled at about that tick.
void LossTrace::frameArrived(const VideoFrame& frame, size_t queueDepth) {
  const double handled = nowSeconds();
  const double grabbed = frame.presentationTime.isValid() ? frame.presentationTime.seconds() : handled;
  const std::lock_guard lock(mutex_);
  if (frame.droppedBefore > 0 && !recent_.empty()) {
    const double previous = recent_.back().grabbed;
    for (uint32_t skipped = 1; skipped <= frame.droppedBefore; ++skipped) {
      const double tick = std::min(previous + skipped * interval_, grabbed);
      const auto waiting = std::count_if(recent_.begin(), recent_.end(), [tick](const Arrival& arrival) {
        return arrival.grabbed <= tick && arrival.handled > tick;
      });
      const Cause cause = static_cast<size_t>(waiting) >= queueDepth ? Cause::writerQueueBehind : Cause::captureLate;
      losses_.push_back({tick, cause});
    }
  }
  recent_.push_back({grabbed, handled});
  if (recent_.size() > arrivalsKept) recent_.pop_front();
}

void LossTrace::encoderRefused() {
  const double now = nowSeconds();
  const std::lock_guard lock(mutex_);
  losses_.push_back({now, Cause::encoderBehind});
}

std::vector<LossTrace::Loss> LossTrace::losses() const {
  const std::lock_guard lock(mutex_);
  return losses_;
}

const char* nameOf(LossTrace::Cause cause) {
  switch (cause) {
    case LossTrace::Cause::captureLate: return "capture";
    case LossTrace::Cause::writerQueueBehind: return "writer";
    case LossTrace::Cause::encoderBehind: return "encoder";
  }
  return "?";
}

std::vector<LossBurst> burstsOf(std::vector<LossTrace::Loss> losses, double gapSeconds) {
  std::sort(losses.begin(), losses.end(), [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
  std::vector<LossBurst> bursts;
  for (const LossTrace::Loss& loss : losses) {
    if (bursts.empty() || loss.seconds - bursts.back().to > gapSeconds) bursts.push_back({loss.seconds, loss.seconds, {}});
    bursts.back().to = loss.seconds;
    bursts.back().counts.add(loss.cause);
  }
  return bursts;
}

std::string LossCounts::text() const {
  std::string text;
  for (int cause = 0; cause < 3; ++cause) {
    text += (text.empty() ? "" : ", ") + std::string(nameOf(static_cast<LossTrace::Cause>(cause))) + " " +
            std::to_string(byCause[cause]);
  }
  return text;
}

std::string describe(const LossBurst& burst) {
  char text[128];
  std::snprintf(text, sizeof text, "%.2f-%.2f s: %d (%s)", burst.from, burst.to, burst.counts.total(),
                burst.counts.text().c_str());
  return text;
}

std::unique_ptr<VideoCaptureStream> TracedScreenCapture::createStream(const CaptureFilter& filter,
                                                                      const CaptureConfiguration& configuration,
                                                                      SerialQueue& queue, FrameHandler onFrame,
                                                                      StopHandler onStop) {
  const auto queueDepth = static_cast<size_t>(std::max(configuration.queueDepth, 1));
  auto traced = [this, queueDepth, onFrame = std::move(onFrame)](const VideoFrame& frame) {
    trace_.frameArrived(frame, queueDepth);
    onFrame(frame);
  };
  return real_.createStream(filter, configuration, queue, std::move(traced), std::move(onStop));
}

std::unique_ptr<MediaFileWriter> TracedWriterFactory::wrap(std::unique_ptr<MediaFileWriter> writer) {
  return std::make_unique<TracedWriter>(std::move(writer), trace_);
}
