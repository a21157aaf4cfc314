/*
 * Plays the screen capture service: shareableContent returns the configured content, or an error
 * and nothing when contentAvailable is false, while createStream and captureImage record what they
 * were asked. Each stream's filter, configuration, queue and handlers go into a VideoStreamState
 * shared by the FakeVideoStream and streams, so a test can later see whether it started or stopped
 * and call its handlers itself. captureImage returns a buffer of the requested width and height
 * with every byte 0x80, or null with an error when imageAvailable is false.
 */
#pragma once

// The display server as a test sets it up: its displays and windows, streams
// that record what they were given, and pictures on request.
#include "core/SerialQueue.h"
#include "platform/display/ScreenCapture.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

// What a video stream was given and did; outlives the stream, which the
// engine owns and destroys at stop.
struct VideoStreamState {
  CaptureFilter filter;
  CaptureConfiguration configuration;
  SerialQueue* queue = nullptr;
  ScreenCaptureService::FrameHandler onFrame;
  ScreenCaptureService::StopHandler onStop;
  // Copied from nextStreamStartSucceeds when the stream is created, so changing that flag later
  // leaves existing streams as they were.
  bool startSucceeds = true;
  bool started = false;
  bool stopped = false;
};

struct FakeVideoStream : VideoCaptureStream {
  std::shared_ptr<VideoStreamState> state;

  bool start(QString& error) override {
    if (!state->startSucceeds) error = QStringLiteral("capture refused");
    // Follows the outcome, so a refused start leaves started false while the error is set.
    state->started = state->startSucceeds;
    return state->startSucceeds;
  }
  void stop() override { state->stopped = true; }
};

struct FakeScreenCapture : ScreenCaptureService {
  ShareableContent content{{{1, QRectF(0, 0, 1920, 1080), 1.0}}, {}};
  bool contentAvailable = true;
  bool nextStreamStartSucceeds = true;
  std::vector<std::shared_ptr<VideoStreamState>> streams;

  std::optional<ShareableContent> shareableContent(QString& error) override {
    if (!contentAvailable) {
      error = QStringLiteral("no X server");
      return std::nullopt;
    }
    return content;
  }
  std::unique_ptr<VideoCaptureStream> createStream(const CaptureFilter& filter, const CaptureConfiguration& configuration,
                                                   SerialQueue& queue, FrameHandler onFrame, StopHandler onStop) override {
    auto stream = std::make_unique<FakeVideoStream>();
    stream->state = std::make_shared<VideoStreamState>(
        VideoStreamState{filter, configuration, &queue, std::move(onFrame), std::move(onStop), nextStreamStartSucceeds});
    streams.push_back(stream->state);
    return stream;
  }
  PixelBufferRef captureImage(const CaptureFilter& filter, const CaptureConfiguration& configuration,
                              QString& error) override {
    // Recorded before the availability check, so refused requests appear too.
    imageFilters.push_back(filter);
    imageConfigurations.push_back(configuration);
    if (!imageAvailable) {
      error = QStringLiteral("screenshot refused");
      return nullptr;
    }
    auto image = std::make_shared<PixelBuffer>(configuration.width, configuration.height);
    std::fill(image->data(), image->data() + image->byteCount(), uint8_t{0x80});
    return image;
  }

  bool imageAvailable = true;
  std::vector<CaptureFilter> imageFilters;
  std::vector<CaptureConfiguration> imageConfigurations;
};
