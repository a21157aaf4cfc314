#include "platform/display/x11/capture/XcbScreenCaptureService.h"

#include "platform/display/x11/RandrDisplays.h"
#include "platform/display/x11/WindowList.h"
#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/capture/CaptureSession.h"
#include "platform/display/x11/capture/CaptureTexts.h"
#include "platform/display/x11/capture/XcbCaptureStream.h"

std::optional<ShareableContent> XcbScreenCaptureService::shareableContent(QString& error) {
  const std::unique_ptr<XcbConnection> connection = XcbConnection::open(error);
  if (!connection) return std::nullopt;
  ShareableContent content{listDisplays(*connection), listWindows(*connection)};
  if (connection->hasFailed()) {
    error = CaptureTexts::connectionLost();
    return std::nullopt;
  }
  return content;
}

std::unique_ptr<VideoCaptureStream> XcbScreenCaptureService::createStream(const CaptureFilter& filter,
                                                                          const CaptureConfiguration& configuration,
                                                                          SerialQueue& queue, FrameHandler onFrame,
                                                                          StopHandler onStop) {
  return std::make_unique<XcbCaptureStream>(filter, configuration, queue, std::move(onFrame), std::move(onStop),
                                            stock_);
}

void XcbScreenCaptureService::prepareFrames(int width, int height) {
  stock_->prepare(width, height, XcbCaptureStream::extraBuffers);
}

PixelBufferRef XcbScreenCaptureService::captureImage(const CaptureFilter& filter,
                                                     const CaptureConfiguration& configuration, QString& error) {
  const std::unique_ptr<CaptureSession> session = CaptureSession::open(filter, configuration, error);
  if (!session || !session->waitUntilReady(error)) return nullptr;
  auto image = std::make_shared<PixelBuffer>(configuration.width, configuration.height);
  if (!session->render(*image)) {
    error = CaptureTexts::pictureUnreadable();
    return nullptr;
  }
  return image;
}
