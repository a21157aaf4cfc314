#pragma once

#include "ForwardingServices.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Where and when a recording lost its changed pictures, told from around the
// real services: the ticks the capture skipped before each frame, by the
// reason it gives, and the changed pictures the writer was not ready for or
// refused. Unchanged pictures lose nothing, as the engine counts them.
class LossTrace {
 public:
  enum class Cause {
    captureLate,        // the capture's thread woke after the tick had passed
    writerQueueBehind,  // as many frames as the stream may queue still waited for the writer queue
    noFreePicture,      // every picture of the capture, or every converted one of the writer, was in use
    encoderBehind,      // the encoder's queue was full when the picture came
  };
  static constexpr int causeCount = 4;
  struct Loss {
    double seconds;  // on the capture's clock
    Cause cause;
  };

  explicit LossTrace(int fps) : interval_(1.0 / fps) {}

  // On the writer queue, around a frame's handler.
  void frameArriving(const VideoFrame& frame);
  void frameHandled();
  // The writer, asked by that handler, was not ready for its picture or
  // refused it.
  void writerNotReady() { writerLost(Cause::encoderBehind); }
  void writerRefused() { writerLost(Cause::noFreePicture); }

  std::vector<Loss> losses() const;

 private:
  void writerLost(Cause cause);

  const double interval_;
  mutable std::mutex mutex_;
  double previousGrab_ = -1;
  bool handlingChanged_ = false;  // the frame being handled has a new picture
  std::vector<Loss> losses_;
};

const char* nameOf(LossTrace::Cause cause);

// Losses counted by cause.
struct LossCounts {
  int byCause[LossTrace::causeCount] = {};

  void add(LossTrace::Cause cause) { ++byCause[static_cast<int>(cause)]; }
  int total() const;
  // "capture 2, writer 0, buffers 0, encoder 10"
  std::string text() const;
};
LossCounts countsOf(const std::vector<LossTrace::Loss>& losses);

// Losses that come within `gapSeconds` of each other, as one stretch.
struct LossBurst {
  double from = 0;
  double to = 0;
  LossCounts counts;
};
std::vector<LossBurst> burstsOf(std::vector<LossTrace::Loss> losses, double gapSeconds);
// "2.40-2.61 s: 12 (capture 2, writer 0, buffers 0, encoder 10)"
std::string describe(const LossBurst& burst);

// The real capture, its frames told to the trace on their way in.
class TracedScreenCapture : public ForwardingScreenCapture {
 public:
  TracedScreenCapture(ScreenCaptureService& real, LossTrace& trace) : ForwardingScreenCapture(real), trace_(trace) {}

  std::unique_ptr<VideoCaptureStream> createStream(const CaptureFilter& filter,
                                                   const CaptureConfiguration& configuration, SerialQueue& queue,
                                                   FrameHandler onFrame, StopHandler onStop) override;

 private:
  LossTrace& trace_;
};

// The real writers, each picture they were not ready for or refused told to
// the trace.
class TracedWriterFactory : public WrappingWriterFactory {
 public:
  TracedWriterFactory(MediaFileWriterFactory& real, LossTrace& trace) : WrappingWriterFactory(real), trace_(trace) {}

 private:
  std::unique_ptr<MediaFileWriter> wrap(std::unique_ptr<MediaFileWriter> writer) override;

  LossTrace& trace_;
};
