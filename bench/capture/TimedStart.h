#pragma once

#include "ForwardingServices.h"

#include <chrono>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The moments a recording's start passes through, from the start call on,
// each the first time it comes.
class StartTimeline {
 public:
  using Clock = std::chrono::steady_clock;

  // The start call: the moments before it are not counted.
  void begin();
  void mark(const std::string& stage);
  // A moment that came before it was seen, on the same (monotonic) clock.
  void markAt(const std::string& stage, Clock::time_point when);
  // Milliseconds after the start call, in the order they came.
  std::vector<std::pair<std::string, double>> stages() const;
  bool reached(const std::string& stage) const;

 private:
  mutable std::mutex mutex_;
  bool begun_ = false;
  Clock::time_point start_;
  std::vector<std::pair<std::string, double>> stages_;
};

// Stage names the wrappers below mark.
namespace StartStage {
inline const std::string queueTook = "control queue took the start";
inline const std::string fileReserved = "file created";
inline const std::string videoEncoderOpen = "video encoder open";
inline const std::string audioEncoderOpen = "audio encoder open";
inline const std::string headerWritten = "file header written";
inline const std::string soundRunning = "sound running, capture asked for";
inline const std::string captureStarted = "capture stream started";
inline const std::string firstFrameGrabbed = "first picture grabbed";
inline const std::string firstFrameAtWriter = "first picture at the writer queue";
inline const std::string firstPictureWritten = "first picture given to the encoder";
}  // namespace StartStage

// The real screen capture, with the start's moments marked on the way.
class TimedScreenCapture : public ForwardingScreenCapture {
 public:
  TimedScreenCapture(ScreenCaptureService& real, StartTimeline& timeline)
      : ForwardingScreenCapture(real), timeline_(timeline) {}

  std::optional<ShareableContent> shareableContent(QString& error) override;
  std::unique_ptr<VideoCaptureStream> createStream(const CaptureFilter& filter,
                                                   const CaptureConfiguration& configuration, SerialQueue& queue,
                                                   FrameHandler onFrame, StopHandler onStop) override;

 private:
  StartTimeline& timeline_;
};

// The real file writers, with the start's moments marked on the way.
class TimedWriterFactory : public WrappingWriterFactory {
 public:
  TimedWriterFactory(MediaFileWriterFactory& real, StartTimeline& timeline)
      : WrappingWriterFactory(real), timeline_(timeline) {}

 private:
  std::unique_ptr<MediaFileWriter> wrap(std::unique_ptr<MediaFileWriter> writer) override;
  void created() override;

  StartTimeline& timeline_;
};
