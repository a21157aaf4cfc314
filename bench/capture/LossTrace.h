#pragma once

#include "ForwardingServices.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Where and when a recording lost its changed pictures, told from around the
// real services: the frames the capture hands the writer queue, with the
// ticks it skipped before each, and the pictures the writer queue found the
// encoder's queue full for.
class LossTrace {
 public:
  enum class Cause {
    captureLate,        // the capture's thread woke after the tick had passed
    writerQueueBehind,  // as many frames as the stream may queue still waited for the writer queue
    encoderBehind,      // the encoder's queue was full when the picture came
  };
  struct Loss {
    double seconds;  // on the capture's clock
    Cause cause;
  };

  explicit LossTrace(int fps) : interval_(1.0 / fps) {}

  // On the writer queue, as a frame's handler begins.
  void frameArrived(const VideoFrame& frame, size_t queueDepth);
  void encoderRefused();
  std::vector<Loss> losses() const;

 private:
  struct Arrival {
    double grabbed;
    double handled;
  };

  const double interval_;
  mutable std::mutex mutex_;
  std::deque<Arrival> recent_;  // enough to tell how many waited at a tick
  std::vector<Loss> losses_;
};

const char* nameOf(LossTrace::Cause cause);

// Losses counted by cause.
struct LossCounts {
  int byCause[3] = {0, 0, 0};

  void add(LossTrace::Cause cause) { ++byCause[static_cast<int>(cause)]; }
  int total() const { return byCause[0] + byCause[1] + byCause[2]; }
  // "capture 2, writer 0, encoder 10"
  std::string text() const;
};

// Losses that come within `gapSeconds` of each other, as one stretch.
struct LossBurst {
  double from = 0;
  double to = 0;
  LossCounts counts;
};
std::vector<LossBurst> burstsOf(std::vector<LossTrace::Loss> losses, double gapSeconds);
// "2.40-2.61 s: 12 (capture 2, writer 0, encoder 10)"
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

// The real writers, each refusal of a picture told to the trace.
class TracedWriterFactory : public WrappingWriterFactory {
 public:
  TracedWriterFactory(MediaFileWriterFactory& real, LossTrace& trace) : WrappingWriterFactory(real), trace_(trace) {}

 private:
  std::unique_ptr<MediaFileWriter> wrap(std::unique_ptr<MediaFileWriter> writer) override;

  LossTrace& trace_;
};
