/*
 * Records when and why changed pictures were lost during a recording, from hooks around the real
 * services, and sums those losses by cause and into bursts of time. TracedScreenCapture wraps each
 * frame handler so that the trace hears frameArriving before it and frameHandled after it. In
 * between, the TracedWriter that TracedWriterFactory puts around each writer reports a picture the
 * real writer was not ready for or refused. The trace keeps its state under one mutex, and
 * losses() hands out a copy taken under it.
 */
#include "LossTrace.h"

#include <algorithm>
#include <cstdio>

namespace {

class TracedWriter : public ForwardingWriter {
 public:
  TracedWriter(std::unique_ptr<MediaFileWriter> real, LossTrace& trace)
      : ForwardingWriter(std::move(real)), trace_(trace) {}

  // The writer queue asks this before each picture, and drops the picture
  // when the answer is no.
  bool isVideoReadyForMoreData() const override {
    // The real writer's answer is passed up unchanged; only a no is told to the trace, which files
    // it as encoderBehind.
    const bool ready = real_->isVideoReadyForMoreData();
    if (!ready) trace_.writerNotReady();
    return ready;
  }
  bool appendVideo(const PixelBufferRef& frame, MediaTime pts) override {
    const bool taken = real_->appendVideo(frame, pts);
    // A refused append is filed by the trace as noFreePicture, and the refusal is still returned
    // to the caller.
    if (!taken) trace_.writerRefused();
    return taken;
  }

 private:
  LossTrace& trace_;
};

}  // namespace

// The skipped ticks lie between the frame before and this one; in what order
// their reasons came the capture does not say.
void LossTrace::frameArriving(const VideoFrame& frame) {
  const double grabbed = frame.presentationTime.seconds();
  const std::lock_guard lock(mutex_);
  // Stays set through the whole handler until frameHandled; writer losses count only while it is
  // true.
  handlingChanged_ = frame.status != VideoFrame::Status::idle;
  const std::pair<uint32_t, Cause> skipped[] = {{frame.droppedBefore.late, Cause::captureLate},
                                                {frame.droppedBefore.queueFull, Cause::writerQueueBehind},
                                                {frame.droppedBefore.noBuffer, Cause::noFreePicture}};
  // One tick counter runs across all three causes, so the skipped ticks fill successive interval
  // slots after the previous grab: late ones first, then queue-full ones, then no-buffer ones.
  int tick = 0;
  for (const auto& [count, cause] : skipped) {
    for (uint32_t i = 0; i < count; ++i) {
      // At 60 fps with the previous grab at 1.000 s, this grab at 1.045 s and three skips, the
      // losses sit at 1.0167, 1.0333 and 1.045 s, the last one held back to the grab's time.
      // Before any grab, every skipped tick is put at this grab's time.
      const double at = previousGrab_ < 0 ? grabbed : std::min(previousGrab_ + ++tick * interval_, grabbed);
      losses_.push_back({at, cause});
    }
  }
  // The base for placing the next frame's skipped ticks.
  previousGrab_ = grabbed;
}

void LossTrace::frameHandled() {
  const std::lock_guard lock(mutex_);
  handlingChanged_ = false;
}

void LossTrace::writerLost(Cause cause) {
  // Read before the lock is taken, so waiting for the lock does not shift the time.
  const double now = MediaTime::hostTimeNow().seconds();
  const std::lock_guard lock(mutex_);
  // A writer's no during a frame without a new picture loses nothing changed, so it is dropped.
  if (handlingChanged_) losses_.push_back({now, cause});
}

std::vector<LossTrace::Loss> LossTrace::losses() const {
  const std::lock_guard lock(mutex_);
  // A copy made under the lock, so the caller can go through it while recording goes on.
  return losses_;
}

const char* nameOf(LossTrace::Cause cause) {
  switch (cause) {
    case LossTrace::Cause::captureLate: return "capture";
    case LossTrace::Cause::writerQueueBehind: return "writer";
    case LossTrace::Cause::noFreePicture: return "buffers";
    case LossTrace::Cause::encoderBehind: return "encoder";
  }
  // Reached only for a value outside the four enumerators.
  return "?";
}

int LossCounts::total() const {
  int sum = 0;
  for (const int count : byCause) sum += count;
  return sum;
}

std::string LossCounts::text() const {
  std::string text;
  // Walks the causes by their values 0 to causeCount - 1, so the text follows the enum's order:
  // capture, writer, buffers, encoder.
  for (int cause = 0; cause < LossTrace::causeCount; ++cause) {
    text += (text.empty() ? "" : ", ") + std::string(nameOf(static_cast<LossTrace::Cause>(cause))) + " " +
            std::to_string(byCause[cause]);
  }
  return text;
}

LossCounts countsOf(const std::vector<LossTrace::Loss>& losses) {
  LossCounts counts;
  for (const LossTrace::Loss& loss : losses) counts.add(loss.cause);
  return counts;
}

std::vector<LossBurst> burstsOf(std::vector<LossTrace::Loss> losses, double gapSeconds) {
  // The list is in the order things were reported, and skipped ticks placed back between two grabs
  // can come after writer losses that happened later, so it is sorted by time first.
  std::sort(losses.begin(), losses.end(), [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
  std::vector<LossBurst> bursts;
  for (const LossTrace::Loss& loss : losses) {
    // The gap is measured from the end of the current burst, not its start: with a gap of 0.1 s,
    // losses at 1.00, 1.08 and 1.16 form one burst, and one at 1.30 starts another.
    if (bursts.empty() || loss.seconds - bursts.back().to > gapSeconds) bursts.push_back({loss.seconds, loss.seconds, {}});
    bursts.back().to = loss.seconds;
    bursts.back().counts.add(loss.cause);
  }
  return bursts;
}

std::string describe(const LossBurst& burst) {
  // snprintf cuts any longer text to fit these 160 bytes.
  char text[160];
  std::snprintf(text, sizeof text, "%.2f-%.2f s: %d (%s)", burst.from, burst.to, burst.counts.total(),
                burst.counts.text().c_str());
  return text;
}

std::unique_ptr<VideoCaptureStream> TracedScreenCapture::createStream(const CaptureFilter& filter,
                                                                      const CaptureConfiguration& configuration,
                                                                      SerialQueue& queue, FrameHandler onFrame,
                                                                      StopHandler onStop) {
  // Captures this, so the wrapper must outlive the stream it makes; the trace hears each frame
  // before the caller's handler and closes its changed-frame window after it.
  auto traced = [this, onFrame = std::move(onFrame)](const VideoFrame& frame) {
    trace_.frameArriving(frame);
    onFrame(frame);
    trace_.frameHandled();
  };
  return real_.createStream(filter, configuration, queue, std::move(traced), std::move(onStop));
}

std::unique_ptr<MediaFileWriter> TracedWriterFactory::wrap(std::unique_ptr<MediaFileWriter> writer) {
  // Each writer made is wrapped in a TracedWriter that shares this factory's trace.
  return std::make_unique<TracedWriter>(std::move(writer), trace_);
}
