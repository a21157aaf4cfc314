#pragma once

#include "core/MediaTime.h"
#include "platform/display/ScreenContent.h"
#include "platform/media/PixelBuffer.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

class SerialQueue;

// What a stream or a screenshot captures.
struct CaptureFilter {
  enum class Kind { display, window };
  Kind kind = Kind::display;
  uint32_t displayID = 0;             // display kind
  uint32_t windowID = 0;              // window kind: that window's own content, covered or not
  std::set<uint32_t> excludedWindows; // display kind: left out of the picture
  // Display kind: also leave out every window registered as ours at the time
  // of each frame, so a window of ours that opens during a recording stays
  // out of it too, except these.
  bool excludesOwnWindows = false;
  std::set<uint32_t> keptOwnWindows;

  bool leavesWindowsOut() const { return !excludedWindows.empty() || excludesOwnWindows; }
  // The windows to leave out now.
  std::set<uint32_t> leftOutWindows() const;
};

// How a stream delivers.
struct CaptureConfiguration {
  // Output pixels; the source is scaled to fit inside, keeping its aspect
  // ratio, centred between black bars where the ratios differ.
  int width = 1280;
  int height = 720;
  double minimumFrameInterval = 1.0 / 30;  // seconds
  bool showsCursor = true;
  int queueDepth = 6;  // frames that may wait in the sample queue
  // Display kind: the part of the display to capture, in the display's own
  // points (origin at its top left); none for the whole display.
  std::optional<QRectF> sourceRect;
};

// Changed pictures a capture skipped, by why; the ticks of a still screen
// never count.
struct SkippedPictures {
  uint32_t late = 0;       // the capture woke after their tick
  uint32_t queueFull = 0;  // as many frames as the queue takes still waited
  uint32_t noBuffer = 0;   // every picture of the stream was still in use
  uint32_t total() const { return late + queueFull + noBuffer; }
};

// One captured picture. A frame whose content did not change since the last
// one may come as `idle` with the last picture, so a still screen costs
// nothing downstream. A stream's pictures may come straight from the X
// server, whose fourth byte of each pixel is undefined: read them as BGRX.
struct VideoFrame {
  enum class Status { complete, idle, blank, suspended, started, stopped };
  PixelBufferRef pixels;  // may be empty for statuses other than complete
  MediaTime presentationTime;  // on the monotonic clock the audio sources use too
  Status status = Status::complete;
  // Since the frame before.
  SkippedPictures droppedBefore{};
};

// A running capture of the picture.
class VideoCaptureStream {
 public:
  virtual ~VideoCaptureStream() = default;
  // Begins delivering frames on `queue`; false with a reason when the
  // capture cannot start.
  virtual bool start(QString& error) = 0;
  // Stops and waits until no frame is delivered any more.
  virtual void stop() = 0;
};

class ScreenCaptureService {
 public:
  using FrameHandler = std::function<void(const VideoFrame&)>;
  // Called once, on the stream's queue, when the stream ends by itself.
  using StopHandler = std::function<void(const QString& reason)>;

  virtual ~ScreenCaptureService() = default;

  // Displays and windows as they are now; none with a reason when the
  // display server cannot be reached.
  virtual std::optional<ShareableContent> shareableContent(QString& error) = 0;
  virtual std::unique_ptr<VideoCaptureStream> createStream(const CaptureFilter& filter,
                                                           const CaptureConfiguration& configuration,
                                                           SerialQueue& queue, FrameHandler onFrame,
                                                           StopHandler onStop) = 0;
  // One picture of the filter at the configuration's size; empty with a
  // reason on failure.
  virtual PixelBufferRef captureImage(const CaptureFilter& filter, const CaptureConfiguration& configuration,
                                      QString& error) = 0;
  // Makes ahead, while nothing records, the memory of the frames a stream
  // of width × height starts with, so that the next such stream's first
  // picture waits for none of it. Returns at once. A service whose frames
  // cost nothing to make makes nothing ahead.
  virtual void prepareFrames(int width, int height) {
    (void)width;
    (void)height;
  }
};
