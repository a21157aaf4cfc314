#pragma once

#include "platform/display/ScreenCapture.h"
#include "platform/display/x11/capture/SharedMemoryStock.h"

#include <memory>

// Screen capture on an X11 display through xcb: RandR for the displays,
// MIT-SHM for fast grabs, XComposite for windows' own pictures, XDamage to
// tell a still screen, XFixes for the pointer. Every call and stream opens an
// X connection of its own to $DISPLAY, so it may be used from any thread.
class XcbScreenCaptureService final : public ScreenCaptureService {
 public:
  std::optional<ShareableContent> shareableContent(QString& error) override;
  std::unique_ptr<VideoCaptureStream> createStream(const CaptureFilter& filter,
                                                   const CaptureConfiguration& configuration, SerialQueue& queue,
                                                   FrameHandler onFrame, StopHandler onStop) override;
  PixelBufferRef captureImage(const CaptureFilter& filter, const CaptureConfiguration& configuration,
                              QString& error) override;
  void prepareFrames(int width, int height) override;

 private:
  // Shared with the streams it made, which may outlive it.
  const std::shared_ptr<SharedMemoryStock> stock_ = std::make_shared<SharedMemoryStock>();
};
